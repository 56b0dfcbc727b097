#include "platform/report/TextMeasure.h"

#include <QFontMetricsF>
#include <QImage>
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

const QFontMetricsF& metrics(const FontStyle& style)
{
    struct Less {
        bool operator()(const FontStyle& a, const FontStyle& b) const
        {
            return std::tie(a.family, a.size, a.bold, a.italic, a.underline)
                < std::tie(b.family, b.size, b.bold, b.italic, b.underline);
        }
    };
    static std::map<FontStyle, QFontMetricsF, Less> cache;
    auto it = cache.find(style);
    if (it == cache.end())
        it = cache.emplace(style, QFontMetricsF(toQFont(style), &referenceDevice())).first;
    return it->second;
}

qreal toMm(qreal px) { return px * 25.4 / kDpi; }

} // namespace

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

qreal TextMeasure::width(const QString& text, const FontStyle& font) { return toMm(metrics(font).horizontalAdvance(text)); }

TextMeasure::Wrapped TextMeasure::wrap(const QString& text, const FontStyle& font, qreal widthMm)
{
    const QFontMetricsF& fm = metrics(font);
    const qreal limit = widthMm * kDpi / 25.4;
    Wrapped out;
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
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
