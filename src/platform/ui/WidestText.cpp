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
qreal slack(qreal estimate) { return 2 + estimate / 50; }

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
    if (!text.isEmpty())
        m_texts.emplace_back(estimate(text), text);
}

int WidestText::pixels()
{
    // The texts measured in the order of their estimates, widest first, until
    // no text left can be wider than the widest measured.
    std::sort(m_texts.begin(), m_texts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const QFontMetrics metrics(m_font);
    int widest = 0;
    for (const auto& [estimate, text] : m_texts) {
        if (estimate + slack(estimate) < widest)
            break;
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    m_texts.clear();
    return widest;
}

} // namespace platform::ui
