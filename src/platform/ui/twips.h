#pragma once
// Sizes and positions in twips (1/1440 inch), as the windows' layouts give
// them. 15 twips make a pixel at 96 dpi; other screens scale by their
// logical dpi.
#include <QRect>
#include <QSize>

namespace platform::ui {

// The logical dpi of the primary screen, 96 when there is no screen.
double logicalDpi();

int twipsToPixels(int twips);
int pixelsToTwips(int px);

// Window geometry given in twips.
QSize twipsToPixels(const QSize& twips);
QRect twipsToPixels(const QRect& twips);
QSize pixelsToTwips(const QSize& px);
QRect pixelsToTwips(const QRect& px);
inline QRect twipsRect(int left, int top, int width, int height)
{
    return twipsToPixels(QRect(left, top, width, height));
}

} // namespace platform::ui
