/*
 * Converts between twips and pixels by the primary screen's logical dpi, read afresh on every
 * conversion and 96 when there is no screen to ask. Each number is rounded on its own, so a
 * rectangle's position and size are rounded separately and need not add up exactly.
 */
#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform::ui {

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr double kDefaultDpi = 96.0;

int roundToInt(double v) { return int(std::lround(v)); }
} // namespace

double logicalDpi()
{
    // A core application without a GUI, or no application at all, has no screens and gets the
    // default.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const double dpi = screen->logicalDotsPerInch();
            if (dpi > 0)
                return dpi;
        }
    }
    return kDefaultDpi;
}

// At 96 dpi, 100 twips make 6.67 pixels, rounded to 7; at 120 dpi, 15 twips make 1.25, rounded to
// 1.
int twipsToPixels(int twips) { return roundToInt(twips * logicalDpi() / kTwipsPerInch); }
// Rounding halves away from zero: at 96 dpi, 7 pixels make 105 twips.
int pixelsToTwips(int px) { return roundToInt(px * kTwipsPerInch / logicalDpi()); }

QSize twipsToPixels(const QSize& twips)
{
    return {twipsToPixels(twips.width()), twipsToPixels(twips.height())};
}

QRect twipsToPixels(const QRect& twips)
{
    return {twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
            twipsToPixels(twips.height())};
}

QSize pixelsToTwips(const QSize& px) { return {pixelsToTwips(px.width()), pixelsToTwips(px.height())}; }

QRect pixelsToTwips(const QRect& px)
{
    return {pixelsToTwips(px.x()), pixelsToTwips(px.y()), pixelsToTwips(px.width()), pixelsToTwips(px.height())};
}

} // namespace platform::ui
