#include "platform/ui/WidestText.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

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
        if (u >= 0x100 || u < 0x20)
            return std::numeric_limits<qreal>::infinity();
        if (m_advance[u] < 0)
            m_advance[u] = QFontMetricsF(m_font).horizontalAdvance(c);
        sum += m_advance[u];
    }
    return sum;
}

void WidestText::add(const QString& text)
{
    if (text.isEmpty())
        return;
    const qreal guess = estimate(text);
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
