#include "his/db/procedures/password/Typing.h"
#include "platform/text/TypableText.h"

#include <QList>

namespace his::db::password {

namespace {

QString named(char32_t c)
{
    if (c == kDroppedByAccessCodeDialog)
        return QStringLiteral("an apostrophe");
    if (c == U'\t')
        return QStringLiteral("a tab (U+0009)");
    if (QChar::category(c) == QChar::Other_Control)
        return QStringLiteral("a control character (%1)").arg(CodePoint(c));
    if (c == QChar::LineSeparator)
        return QStringLiteral("a line separator (%1)").arg(CodePoint(c));
    if (c == QChar::ParagraphSeparator)
        return QStringLiteral("a paragraph separator (%1)").arg(CodePoint(c));
    return QStringLiteral("the character %1").arg(CodePoint(c));
}

} // namespace

QString CodePoint(char32_t c) { return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper(); }

bool BoxTakes(char32_t c, Box box)
{
    if (c > QChar::LastValidCodePoint)
        return false;
    if (box == Box::AccessCode && c == kDroppedByAccessCodeDialog)
        return false;
    // What a one-line box holds otherwise (a line break as a blank) or not
    // at all (a noncharacter), whatever route the text takes.
    if (!platform::text::TakesCharacter(c) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
        return false;
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Control || category == QChar::Other_Surrogate)
        return false;
    // Beyond 16 bits a key's text is a surrogate pair, taken whatever the
    // character; within them an unassigned code is not.
    return c > 0xFFFF || category != QChar::Other_NotAssigned;
}

QString FirstCharacterNotTaken(const QString& text, Box box)
{
    for (const char32_t c : text.toUcs4())
        if (!BoxTakes(c, box))
            return named(c);
    return {};
}

} // namespace his::db::password
