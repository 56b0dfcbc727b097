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

// Whether a text may be cut before position `i`: not inside a surrogate
// pair, nor before a mark that belongs to the letter before it.
bool cutsBetweenCharacters(const QString& text, qsizetype i)
{
    if (i <= 0 || i >= text.size())
        return true;
    const QChar c = text[i];
    return !c.isLowSurrogate() && !c.isMark();
}

// The most characters from `from` of a word that fit `limit` pixels, at
// least one, and never half of one. The search starts from `guess` (the
// line before's length: the lines of a long word are alike) and steps away
// from it in steps that double, then halves between the last two, so that a
// line costs a few measures of about its own length. (Measuring the rest of
// the word for each line took a run without a blank the cube of its length.)
qsizetype fittingPiece(const QFontMetricsF& fm, const QString& word, qsizetype from, qreal limit, qsizetype guess)
{
    const qsizetype rest = word.size() - from;
    // The piece of n units, taken on to the end of its last character.
    const auto whole = [&](qsizetype n) {
        while (n < rest && !cutsBetweenCharacters(word, from + n))
            ++n;
        return n;
    };
    const auto fits = [&](qsizetype n) { return fm.horizontalAdvance(word.mid(from, whole(n))) <= limit; };
    qsizetype good = 0;  // fits; 0: none known
    qsizetype bad = 0;   // too wide; 0: none known
    const qsizetype start = std::clamp<qsizetype>(guess, 1, rest);
    if (fits(start)) {
        good = start;
        for (qsizetype step = 1; whole(good) < rest; step *= 2) {
            const qsizetype n = std::min(good + step, rest);
            if (!fits(n)) {
                bad = n;
                break;
            }
            good = n;
        }
        if (whole(good) == rest)
            return rest;
    } else {
        bad = start;
        for (qsizetype step = 1; bad > 1; step *= 2) {
            const qsizetype n = std::max<qsizetype>(bad - step, 1);
            if (fits(n)) {
                good = n;
                break;
            }
            bad = n;
        }
        if (good == 0)
            return whole(1);  // a character wider than the line stands alone on it
    }
    while (bad - good > 1) {
        const qsizetype n = good + (bad - good) / 2;
        (fits(n) ? good : bad) = n;
    }
    return whole(good);
}

} // namespace

TextMeasure::Fitted TextMeasure::fit(const QString& text, const FontStyle& font, qreal widthMm)
{
    const qreal limit = widthMm * kDpi / 25.4;
    // A text of lines of its own keeps them, each fitted as a text of one
    // line is, at the size its widest line takes.
    const QStringList own = text.split(u'\n');
    Fitted out{font, own, own.size() * lineHeight(font)};
    if (std::all_of(own.begin(), own.end(), [&](const QString& line) { return surelyFits(line, font, limit); }))
        return out;
    qreal natural = 0;
    for (const QString& line : own)
        natural = std::max(natural, metrics(font).horizontalAdvance(line));
    if (natural <= limit)
        return out;
    // Sizes go by tenths of a point, so that few fonts are made and cached.
    const int below = int(std::ceil(font.size * 10)) - 1;
    const int smallest = std::min(below, int(std::ceil(std::max(kSmallestSize, font.size * kSmallestShare) * 10)));
    const int estimate = std::min(below, int(std::floor(font.size * limit / natural * 10)));
    int tenths = largestFitting(own, font, estimate, smallest, limit);
    if (tenths < smallest) {
        // Wrapped at blanks at the smallest size; a word that is wider than
        // the box even then makes the text smaller still, never cut.
        // A word's width goes with the size, so the search begins at the
        // size that brings the widest word at the smallest to the box's
        // width, not a tenth at a time from the smallest down.
        const QStringList words = QString(text).replace(u'\n', u' ').split(u' ', Qt::SkipEmptyParts);
        FontStyle atSmallest = font;
        atSmallest.size = smallest / 10.0;
        const QFontMetricsF& fm = metrics(atSmallest);
        qreal widest = 0;
        for (const QString& word : words)
            widest = std::max(widest, fm.horizontalAdvance(word));
        const int from = widest <= limit ? smallest : std::min(smallest - 1, int(std::floor(smallest * limit / widest)) + 1);
        tenths = std::max(largestFitting(words, font, from, 1, limit), 1);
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
        for (const QString& word : words) {
            const QString tryLine = line.isEmpty() ? word : line + u' ' + word;
            if (surelyFits(tryLine, font, limit) || fm.horizontalAdvance(tryLine) <= limit) {
                line = tryLine;
                continue;
            }
            if (!line.isEmpty()) {
                out.lines << line;
                line.clear();
            }
            // A word wider than the line is cut where it must be.
            qsizetype from = 0;
            qsizetype piece = 16;
            for (;;) {
                piece = fittingPiece(fm, word, from, limit, piece);
                if (from + piece >= word.size())
                    break;
                out.lines << word.mid(from, piece);
                from += piece;
            }
            line = word.mid(from);
        }
        out.lines << line;
    }
    out.height = out.lines.size() * toMm(fm.lineSpacing());
    return out;
}

} // namespace platform::report
