#pragma once
// The widest of many texts in one font, as QFontMetrics::horizontalAdvance
// measures it, without shaping every text: a list of a hundred thousand
// names is fitted in milliseconds.
#include <QFont>
#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace platform::ui {

class WidestText {
public:
    explicit WidestText(const QFont& font);

    void add(const QString& text);
    // The advance, in pixels, of the widest text added; 0 when none was.
    int pixels();

private:
    // The sum of the characters' own advances, which differs from the
    // shaped advance only by kerning and rounding; a text with a character
    // outside Latin-1 or a control character is always measured.
    qreal estimate(const QString& text);

    QFont m_font;
    std::array<qreal, 256> m_advance;
    std::vector<std::pair<qreal, QString>> m_texts;
};

} // namespace platform::ui
