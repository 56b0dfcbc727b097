#include "platform/report/TextMeasure.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace platform::report {

namespace {

constexpr int kDpi = 600;

const QImage& referenceDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = int(kDpi / 0.0254 + 0.5);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return image;
}

// A font's metrics at the reference resolution, and the advances of its
// printable ASCII characters: a text of such characters whose advances add
// up to well within a width fits it without being shaped and measured (most
// texts of a page do).
struct Measures {
    QFontMetricsF fm;
    std::array<qreal, 0x7f - 0x20> ascii{};
};

const Measures& measures(const FontStyle& style)
{
    struct Less {
        bool operator()(const FontStyle& a, const FontStyle& b) const
        {
            return std::tie(a.family, a.size, a.bold, a.italic, a.underline)
                < std::tie(b.family, b.size, b.bold, b.italic, b.underline);
        }
    };
    // Reports are laid out on a background thread while the screen's own
    // texts are measured on the main one: each thread keeps its own fonts.
    thread_local std::map<FontStyle, Measures, Less> cache;
    auto it = cache.find(style);
    if (it == cache.end()) {
        Measures m{QFontMetricsF(toQFont(style), &referenceDevice())};
        for (char16_t c = 0x20; c < 0x7f; ++c)
            m.ascii[c - 0x20] = m.fm.horizontalAdvance(QChar(c));
        it = cache.emplace(style, std::move(m)).first;
    }
    return it->second;
}

const QFontMetricsF& metrics(const FontStyle& style) { return measures(style).fm; }

qreal toMm(qreal px) { return px * 25.4 / kDpi; }

bool surelyFits(const QString& text, const FontStyle& style, qreal limitPx)
{
    const Measures& m = measures(style);
    qreal sum = 0;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            return false;
        sum += m.ascii[c.unicode() - 0x20];
    }
    // Room for the kerning of a pair that stands wider than its letters.
    return sum * 1.02 <= limitPx;
}

} // namespace

const QPaintDevice& TextMeasure::device() { return referenceDevice(); }

QFont toQFont(const FontStyle& style)
{
    QFont f(style.family);
    f.setPointSizeF(style.size);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

qreal TextMeasure::lineHeight(const FontStyle& font) { return toMm(metrics(font).lineSpacing()); }

TextMeasure::Spacing TextMeasure::spacing(const FontStyle& font)
{
    const QFontMetricsF& fm = metrics(font);
    return {toMm(fm.ascent()), toMm(fm.descent()), toMm(fm.lineSpacing())};
}

qreal TextMeasure::baseline(const QRectF& box, const Spacing& spacing, int index, int count)
{
    if (count <= 1)
        return box.center().y() + (spacing.ascent - spacing.descent) / 2;
    return box.top() + index * spacing.step + spacing.ascent;
}

qreal TextMeasure::width(const QString& text, const FontStyle& font) { return toMm(metrics(font).horizontalAdvance(text)); }

namespace {

// The largest size, in tenths of a point from `from` down to `to`, at which
// every one of `texts` is at most `limit` pixels wide; `to` - 1 when none.
int largestFitting(const QStringList& texts, FontStyle style, int from, int to, qreal limit)
{
    for (int tenths = from; tenths >= to; --tenths) {
        style.size = tenths / 10.0;
        const QFontMetricsF& fm = metrics(style);
        if (std::all_of(texts.begin(), texts.end(), [&](const QString& t) { return fm.horizontalAdvance(t) <= limit; }))
            return tenths;
    }
    return to - 1;
}

} // namespace

TextMeasure::Fitted TextMeasure::fit(const QString& text, const FontStyle& font, qreal widthMm)
{
    const qreal limit = widthMm * kDpi / 25.4;
    Fitted out{font, {text}, lineHeight(font)};
    if (surelyFits(text, font, limit))
        return out;
    const qreal natural = metrics(font).horizontalAdvance(text);
    if (natural <= limit)
        return out;
    // Sizes go by tenths of a point, so that few fonts are made and cached.
    const int own = int(std::ceil(font.size * 10)) - 1;
    const int smallest = std::min(own, int(std::ceil(std::max(kSmallestSize, font.size * kSmallestShare) * 10)));
    const int estimate = std::min(own, int(std::floor(font.size * limit / natural * 10)));
    int tenths = largestFitting({text}, font, estimate, smallest, limit);
    if (tenths < smallest) {
        // Wrapped at blanks at the smallest size; a word that is wider than
        // the box even then makes the text smaller still, never cut.
        const QStringList words = QString(text).split(u' ', Qt::SkipEmptyParts);
        tenths = largestFitting(words, font, smallest, 1, limit);
        tenths = std::max(tenths, 1);
    }
    out.font.size = tenths / 10.0;
    const Wrapped w = wrap(text, out.font, widthMm);
    out.lines = w.lines;
    out.height = w.height;
    return out;
}

TextMeasure::Wrapped TextMeasure::wrap(const QString& text, const FontStyle& font, qreal widthMm)
{
    const QFontMetricsF& fm = metrics(font);
    const qreal limit = widthMm * kDpi / 25.4;
    Wrapped out;
    const QStringList paragraphs = text.split(u'\n');
    for (const QString& para : paragraphs) {
        const QStringList words = para.split(u' ', Qt::SkipEmptyParts);
        QString line;
        for (QString word : words) {
            const QString tryLine = line.isEmpty() ? word : line + u' ' + word;
            if (fm.horizontalAdvance(tryLine) <= limit) {
                line = tryLine;
                continue;
            }
            if (!line.isEmpty()) {
                out.lines << line;
                line.clear();
            }
            // A word wider than the line is cut where it must be.
            while (fm.horizontalAdvance(word) > limit && word.size() > 1) {
                int n = int(word.size()) - 1;
                while (n > 1 && fm.horizontalAdvance(word.left(n)) > limit)
                    --n;
                out.lines << word.left(n);
                word = word.mid(n);
            }
            line = word;
        }
        out.lines << line;
    }
    out.height = out.lines.size() * toMm(fm.lineSpacing());
    return out;
}

} // namespace platform::report
