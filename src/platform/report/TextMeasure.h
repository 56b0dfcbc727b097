#pragma once
// Fonts of the report engine and the measuring of wrapped text, done once at
// a fixed resolution so that a report breaks its lines alike on screen, on
// paper and in a PDF.
#include "platform/report/ReportDefinition.h"

#include <QFont>
#include <QStringList>

namespace platform::report {

QFont toQFont(const FontStyle& style);

class TextMeasure {
public:
    struct Wrapped {
        QStringList lines;
        qreal height = 0; // millimetres
    };
    // Breaks text at blanks (and inside a word longer than the width) to fit
    // widthMm; explicit line breaks are kept.
    static Wrapped wrap(const QString& text, const FontStyle& font, qreal widthMm);
    static qreal lineHeight(const FontStyle& font); // millimetres
    static qreal width(const QString& text, const FontStyle& font); // millimetres
};

} // namespace platform::report
