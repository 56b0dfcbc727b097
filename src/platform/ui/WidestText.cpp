#include "platform/ui/WidestText.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// How far a shaped advance may exceed the sum of its characters' advances:
// kerning that widens a pair, and rounding (measured at under two pixels for
// forty characters in the desktop's fonts from 7 to 14 points).
qreal slack(qreal guess) { return 2 + guess / 50; }

// The most texts shaped for one answer: beyond them (a column of dates, all
// of one width) the answer is the bound of the widest guess left.
constexpr size_t kMostShaped = 500;

bool widerGuess(const std::pair<qreal, QString>& a, const std::pair<qreal, QString>& b) { return a.first > b.first; }

// Whether a character takes its own advance inside a text: not a mark, a
// format or control character or half of a surrogate pair, and of a script
// whose letters do not change shape with their neighbours.
bool takesItsOwnAdvance(QChar c)
{
    if (c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
        return false;
    switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return true;
    default:
        return false;
    }
}

} // namespace

WidestText::WidestText(const QFont& font) : m_font(font)
{
    m_advance.fill(-1);
}

qreal WidestText::estimate(const QString& text)
{
    qreal sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x100) {
            if (u < 0x20)
                return -1;
            if (m_advance[u] < 0)
                m_advance[u] = QFontMetricsF(m_font).horizontalAdvance(c);
            sum += m_advance[u];
            continue;
        }
        auto known = m_wideAdvance.find(u);
        if (known == m_wideAdvance.end()) {
            // Measured as a text of its own, so that a character the font
            // lacks is measured in the font that draws it.
            const qreal advance = takesItsOwnAdvance(c) ? QFontMetricsF(m_font).horizontalAdvance(QString(c)) : -1;
            known = m_wideAdvance.emplace(u, advance).first;
        }
        if (known->second < 0)
            return -1;
        sum += known->second;
    }
    return sum;
}

void WidestText::add(const QString& text)
{
    if (text.isEmpty())
        return;
    const qreal guess = estimate(text);
    if (guess < 0) {
        // No guess holds for it: it is shaped now.
        m_widest = std::max(m_widest, QFontMetrics(m_font).horizontalAdvance(text));
        return;
    }
    if (guess + slack(guess) < m_widest)
        return;  // narrower than a text measured already
    if (guess > m_leading) {
        // The widest guess so far is shaped at once: most texts after it
        // then fall short of it by their guess alone.
        m_leading = guess;
        m_widest = std::max(m_widest, QFontMetrics(m_font).horizontalAdvance(text));
        return;
    }
    // The candidates with the widest guesses are kept, a heap with the
    // narrowest on top; the widest guess let go is remembered.
    if (m_candidates.size() == kMostShaped) {
        if (guess <= m_candidates.front().first) {
            m_letGo = std::max(m_letGo, guess);
            return;
        }
        std::pop_heap(m_candidates.begin(), m_candidates.end(), widerGuess);
        m_letGo = std::max(m_letGo, m_candidates.back().first);
        m_candidates.pop_back();
    }
    m_candidates.emplace_back(guess, text);
    std::push_heap(m_candidates.begin(), m_candidates.end(), widerGuess);
}

int WidestText::pixels()
{
    // The candidates shaped in the order of their guesses, widest first,
    // until none left can be wider than the widest shaped.
    std::sort(m_candidates.begin(), m_candidates.end(), widerGuess);
    const QFontMetrics metrics(m_font);
    for (const auto& [guess, text] : m_candidates) {
        if (guess + slack(guess) < m_widest)
            break;
        m_widest = std::max(m_widest, metrics.horizontalAdvance(text));
    }
    if (m_letGo >= 0 && m_letGo + slack(m_letGo) >= m_widest)
        m_widest = int(std::ceil(m_letGo + slack(m_letGo)));
    const int widest = m_widest;
    m_candidates.clear();
    m_widest = 0;
    m_leading = -1;
    m_letGo = -1;
    return widest;
}

} // namespace platform::ui
