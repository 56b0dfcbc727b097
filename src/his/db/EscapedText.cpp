#include "his/db/EscapedText.h"

#include <QStringList>

namespace his::db {

QString Escaped(const QString& text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\\')
            out += QStringLiteral("\\\\");
        else if (QChar::category(c) == QChar::Other_Control)
            out += QStringLiteral("\\x") + QString::number(uint(c), 16).toUpper().rightJustified(2, u'0');
        else if (QChar::category(c) == QChar::Other_Format)
            out += (c > 0xFFFF ? QStringLiteral("\\U") : QStringLiteral("\\u"))
                   + QString::number(uint(c), 16).toUpper().rightJustified(c > 0xFFFF ? 8 : 4, u'0');
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QString EscapedLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = Escaped(line);
    return lines.join(u'\n');
}

} // namespace his::db
