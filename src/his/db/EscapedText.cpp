/*
 * Turns outside text into a form that shows every character unambiguously. Escaped works per code
 * point, and ShownByItsCode decides which code points it writes by their code. EscapedLines and
 * ShownMessage apply Escaped to messages line by line.
 */
#include "his/db/EscapedText.h"
#include "his/db/procedures/password/LookAlikes.h"

#include <QStringList>

namespace his::db {

bool ShownByItsCode(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph || password::ShowsNothing(c);
}

QString Escaped(const QString& text)
{
    QString out;
    // Iterating UCS-4 treats a surrogate pair as one character, so characters above 16 bits are
    // escaped as \UHHHHHHHH.
    for (const char32_t c : text.toUcs4()) {
        // Doubling the backslash keeps a literal "\x41" in the text distinct from an escaped
        // character.
        if (c == U'\\')
            out += QStringLiteral("\\\\");
        else if (QChar::category(c) == QChar::Other_Control)
            out += QStringLiteral("\\x") + QString::number(uint(c), 16).toUpper().rightJustified(2, u'0');
        else if (ShownByItsCode(c))
            out += (c > 0xFFFF ? QStringLiteral("\\U") : QStringLiteral("\\u"))
                   + QString::number(uint(c), 16).toUpper().rightJustified(c > 0xFFFF ? 8 : 4, u'0');
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QString EscapedLines(const QString& text)
{
    // Splitting on the newline first keeps the line breaks, which would otherwise be escaped as
    // \x0A.
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = Escaped(line);
    return lines.join(u'\n');
}

QString ShownMessage(const DbError& error)
{
    return error.isShownAsWritten() ? error.message() : EscapedLines(error.message());
}

QString ShownMessage(const std::exception& error)
{
    // A DbError thrown as a std::exception still gets its own shown-as-written choice.
    if (const auto* db = dynamic_cast<const DbError*>(&error))
        return ShownMessage(*db);
    return EscapedLines(QString::fromUtf8(error.what()));
}

} // namespace his::db
