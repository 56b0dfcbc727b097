#pragma once
// Fonts of the report engine and the measuring of wrapped text, done once at
// a fixed resolution so that a report breaks its lines alike on screen, on
// paper and in a PDF.
#include "platform/report/ReportDefinition.h"

#include <QFont>
#include <QRectF>
#include <QStringList>

class QPaintDevice;

namespace platform::report {

QFont toQFont(const FontStyle& style);

class TextMeasure {
public:
    struct Wrapped {
        QStringList lines;
        qreal height = 0; // millimetres
    };
    // Breaks text at blanks to fit widthMm; its own line breaks are kept. A
    // word longer than the width is cut where a line is full, between whole
    // characters. The time taken grows in step with the text's length, however
    // long a run without a blank (bench/linebreak_bench.cpp). The text is in
    // its printed form (PrintedForm.h), its every line separator a "\n".
    static Wrapped wrap(const QString& text, const FontStyle& font, qreal widthMm);

    // How a text that stays in its box prints, whole: on one line at its own
    // size when it fits; else on one line at a size made smaller by tenths of
    // a point, down to the smallest (kSmallestShare of its size, never under
    // kSmallestSize points); else wrapped at blanks at the smallest size, or
    // smaller still where a word alone is wider than the box. A text of lines
    // of its own keeps them, each fitted so, at the size of its widest.
    struct Fitted {
        FontStyle font;
        QStringList lines;  // its own lines unless wrapped
        qreal height = 0;   // millimetres, of the lines
    };
    static Fitted fit(const QString& text, const FontStyle& font, qreal widthMm);
    static constexpr qreal kSmallestShare = 0.65;
    static constexpr qreal kSmallestSize = 5;

    static qreal lineHeight(const FontStyle& font); // millimetres

    // Where the layout sets the lines of a text, in millimetres: a text of
    // one line stands on its box's middle; the lines of a text of several
    // stand one line height apart from the box's top. Every device paints
    // each line on the baseline given here, so preview, paper and PDF show
    // the lines where the layout counted them.
    struct Spacing {
        qreal ascent = 0;  // baseline below a line's top
        qreal descent = 0; // below the baseline
        qreal step = 0;    // from one line to the next (lineHeight)
    };
    static Spacing spacing(const FontStyle& font);
    // The baseline of line `index` (0-based) of a text of `count` lines set
    // in `box`.
    static qreal baseline(const QRectF& box, const Spacing& spacing, int index, int count);
    static qreal width(const QString& text, const FontStyle& font); // millimetres
    // The device every text is measured on: its resolution is the one
    // fonts are sized at, whatever device later shows the page.
    static const QPaintDevice& device();
};

} // namespace platform::report
