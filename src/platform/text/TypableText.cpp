#include "platform/text/TypableText.h"

#include <utility>

namespace platform::text {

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

// What ends a line in a box: a line feed, a carriage return, the line and
// paragraph separators. (The other breaks are control characters, which no
// box takes.)
bool breaksLine(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString normalised(QString text)
{
    return text.normalized(QString::NormalizationForm_C);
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

qsizetype UntypableAt(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u < 0x7F) {  // quick for the usual text
            ++i;
            continue;
        }
        const auto [c, units] = characterAt(text, i);
        if (!TakesCharacter(c))
            return i;
        i += units;
    }
    return -1;
}

QString TypableText(const QString& text)
{
    qsizetype i = UntypableAt(text);
    if (i < 0)
        return text;
    QString kept = text.left(i);
    kept.reserve(text.size());
    while (i < text.size()) {
        const auto [c, units] = characterAt(text, i);
        if (TakesCharacter(c))
            kept.append(QStringView(text).mid(i, units));
        i += units;
    }
    return kept;
}

QString OneLineText(const QString& text)
{
    QString line = TypableText(text);
    qsizetype at = 0;
    while (at < line.size() && line.at(at) != u'\t' && !breaksLine(line.at(at)))
        ++at;
    for (qsizetype i = at; i < line.size();) {
        if (line[i] != u'\t' && !breaksLine(line[i])) {
            line[at++] = line[i++];
            continue;
        }
        while (i < line.size() && (line[i] == u'\t' || breaksLine(line[i])))
            ++i;
        line[at++] = u' ';
    }
    line.truncate(at);
    return normalised(std::move(line));
}

QString MultiLineText(const QString& text)
{
    QString lines = TypableText(text);
    qsizetype at = 0;
    while (at < lines.size() && lines.at(at) != u'\r' && lines.at(at) != QChar::ParagraphSeparator)
        ++at;
    for (qsizetype i = at; i < lines.size(); ++i) {
        const QChar c = lines[i];
        if (c == u'\r' && i + 1 < lines.size() && lines[i + 1] == u'\n')
            continue;  // the line feed that follows ends the line
        lines[at++] = c == u'\r' || c == QChar::ParagraphSeparator ? QChar(u'\n') : c;
    }
    lines.truncate(at);
    return normalised(std::move(lines));
}

} // namespace platform::text
