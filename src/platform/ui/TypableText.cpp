#include "platform/ui/TypableText.h"

#include <utility>

namespace platform::ui {

namespace {

// The character at `i` and how many UTF-16 units it takes; half of a pair
// standing alone is itself, one unit.
std::pair<char32_t, qsizetype> characterAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    return {c.unicode(), 1};
}

} // namespace

bool TakesCharacter(char32_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    if (c >= 0x7F && c <= 0x9F)
        return false;  // DEL and the C1 controls
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;  // half of a surrogate pair
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE)
        return false;  // noncharacters
    return c <= 0x10FFFF;
}

bool IsTypable(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, units] = characterAt(text, i);
        if (!TakesCharacter(c))
            return false;
        i += units;
    }
    return true;
}

QString TypableText(const QString& text)
{
    if (IsTypable(text))
        return text;
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, units] = characterAt(text, i);
        if (TakesCharacter(c))
            kept.append(QStringView(text).mid(i, units));
        i += units;
    }
    return kept;
}

} // namespace platform::ui
