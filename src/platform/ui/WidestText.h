#pragma once
// The widest of many texts in one font, as QFontMetrics::horizontalAdvance
// measures it, without shaping every text: each is guessed by the sum of its
// characters' advances, and only those whose guess could make them the
// widest are shaped, a few hundred at the most. Past those (a column of
// dates, all of one width) the answer is the widest guess left with its
// margin, a few pixels over, never under.
#include <QFont>
#include <QString>

#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::ui {

class WidestText {
public:
    explicit WidestText(const QFont& font);

    void add(const QString& text);
    // The advance, in pixels, of the widest text added since the last call;
    // 0 when none was.
    int pixels();

private:
    // The sum of the characters' own advances, which differs from the
    // shaped advance only by kerning and rounding; -1 for a text with a
    // character whose advance depends on its neighbours (a mark, a control
    // character, a script shaped in context), which is always measured.
    qreal estimate(const QString& text);

    QFont m_font;
    std::array<qreal, 256> m_advance;
    std::unordered_map<char16_t, qreal> m_wideAdvance;  // -1: shaped in context
    // The widest advance shaped, the widest guess seen, the texts whose
    // guesses could still make them wider (a heap), and the widest guess of
    // those let go for want of room.
    int m_widest = 0;
    qreal m_leading = -1;
    std::vector<std::pair<qreal, QString>> m_candidates;
    qreal m_letGo = -1;
};

} // namespace platform::ui
