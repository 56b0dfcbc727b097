// Twips and pixels.
#include "platform/ui/twips.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::ui;

// An inch is 1440 twips, so 1440 twips must be the screen's logical DPI in pixels, rounded to the
// nearest whole pixel.
TEST(Twips, AnInchIsTheScreensDpiInPixels)
{
    const double dpi = logicalDpi();
    EXPECT_GT(dpi, 0);
    EXPECT_EQ(twipsToPixels(1440), int(std::lround(dpi)));
    EXPECT_EQ(twipsToPixels(1440 * 5), int(std::lround(dpi * 5)));
    EXPECT_EQ(pixelsToTwips(int(std::lround(dpi))), 1440);
    // At 96 DPI one pixel is 15 twips: 1300 / 15 = 86.67 rounds to 87 pixels, and 87 * 15 gives
    // back 1305 twips.
    if (dpi == 96.0) {
        EXPECT_EQ(twipsToPixels(15), 1);
        EXPECT_EQ(twipsToPixels(1300), 87);
        EXPECT_EQ(pixelsToTwips(87), 1305);
    }
}

TEST(Twips, PixelsSurviveARoundTrip)
{
    // Converting pixels to twips and back must give the same count, so rounding cannot drift a
    // size step by step.
    for (int px : {0, 1, 7, 64, 333, 1024})
        EXPECT_EQ(twipsToPixels(pixelsToTwips(px)), px) << px;
}

TEST(Twips, WindowGeometryIsConvertedPartByPart)
{
    // Each of x, y, width and height is converted on its own, so the width does not come from
    // converting a right edge.
    const QRect rect = twipsRect(20, 100, 11880, 7350);
    EXPECT_EQ(rect, QRect(twipsToPixels(20), twipsToPixels(100), twipsToPixels(11880), twipsToPixels(7350)));
    EXPECT_EQ(twipsToPixels(QSize(3900, 495)), QSize(twipsToPixels(3900), twipsToPixels(495)));
}
