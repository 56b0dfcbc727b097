/*
 * Writes a text for display with each control, format, separator or invisible character replaced
 * by a backslash code. EscapedLines escapes each line on its own, so the line feeds between lines
 * stay real.
 */
#include "platform/text/EscapedText.h"

#include <QStringList>

#include <unicode/uchar.h>

namespace platform::text {

bool ShowsNothing(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT); }

bool ShownByItsCode(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph || ShowsNothing(c);
}

QString Escaped(const QString& text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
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
    // Only line feeds split the text; a carriage return is escaped within its line as \x0D.
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = Escaped(line);
    return lines.join(u'\n');
}

} // namespace platform::text
