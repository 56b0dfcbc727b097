#include "UserTable.h"
#include "his/db/procedures/password/LookAlikes.h"

#include <QStringList>
#include <algorithm>
#include <cwchar>
#include <locale.h>

namespace {

bool isControl(char32_t c) { return QChar::category(c) == QChar::Other_Control; }

// A character shown by its code: one that shows nothing (a format
// character, a combining grapheme joiner …) or that breaks the line.
bool shownByCode(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Format || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph || his::db::password::ShowsNothing(c);
}

// The terminal's width of one character, by the C library's Unicode tables
// (any UTF-8 locale's are the same), or by its category where the library
// has none.
int widthOf(char32_t c)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    if (utf8) {
        const locale_t was = uselocale(utf8);
        const int width = wcwidth(wchar_t(c));
        uselocale(was);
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
    return text + QString(std::max(0, width - TerminalWidth(text)), u' ');
}

} // namespace

QString Escaped(const QString& text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\\')
            out += QStringLiteral("\\\\");
        else if (isControl(c))
            out += QStringLiteral("\\x") + QString::number(uint(c), 16).toUpper().rightJustified(2, u'0');
        else if (shownByCode(c))
            out += (c > 0xFFFF ? QStringLiteral("\\U") : QStringLiteral("\\u"))
                   + QString::number(uint(c), 16).toUpper().rightJustified(c > 0xFFFF ? 8 : 4, u'0');
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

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
