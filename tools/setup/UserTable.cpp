/*
 * Measures the terminal columns a text takes and uses that to line up the user rows in a table:
 * UserTable escapes each cell, finds each column's widest cell, and pads every cell but the last
 * to it plus two blanks.
 */
#include "UserTable.h"

#include <QStringList>
#include <algorithm>
#include <cwchar>
#include <locale.h>

using platform::text::Escaped;

namespace {

// The terminal's width of one character, by the C library's Unicode tables
// (any UTF-8 locale's are the same), or by its category where the library
// has none.
int widthOf(char32_t c)
{
    // Made once; without C.UTF-8 every character takes the category rule below.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    if (utf8) {
        // The thread's locale changes only around wcwidth, then is restored.
        const locale_t was = uselocale(utf8);
        const int width = wcwidth(wchar_t(c));
        uselocale(was);
        // wcwidth gives -1 for a character it cannot place, which then takes the category rule.
        if (width >= 0)
            return width;
    }
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return 0;
    default:
        return 1;
    }
}

QString padded(const QString& text, int width)
{
    // A text wider than the column gets no blanks.
    return text + QString(std::max(0, width - TerminalWidth(text)), u' ');
}

} // namespace

int TerminalWidth(const QString& text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += widthOf(c);
    return width;
}

QString UserTable(const platform::RowSet& users)
{
    const QStringList columns{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Status"),
                              QStringLiteral("Rights")};
    QList<QStringList> lines{columns};
    for (int r = 0; r < users.rowCount(); ++r) {
        QStringList line;
        for (const QString& column : columns)
            line << Escaped(users.text(r, column));
        lines << line;
    }
    // Measured on the escaped texts and the heading: "Ab" under "Name" pads to 4.
    QList<int> widths(columns.size(), 0);
    for (const QStringList& line : lines)
        for (int c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], TerminalWidth(line[c]));
    QString out;
    for (const QStringList& line : lines) {
        QString text;
        for (int c = 0; c < line.size(); ++c)
            text += c + 1 < line.size() ? padded(line[c], widths[c]) + QStringLiteral("  ") : line[c];
        // No blanks after an empty last column.
        while (text.endsWith(u' '))
            text.chop(1);
        out += text + u'\n';
    }
    return out;
}
