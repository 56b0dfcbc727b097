#pragma once
// Windows placed on the screen as the old desktop placed them: a window of a
// designed size never larger than the screen's free area, and a window
// centred on its screen, whatever the window manager (or none) would do.
// Every window fits a 1366 x 768 screen and shows its names and amounts
// whole there: the largest (the chart window, the cash assessment, the
// receivable entry) take their designed size through here, and the tests
// open every window at the size it takes on such a screen
// (tests/app/every_window_support.h) and check, with the test hospital's
// widest names, that no text is cut (tests/testkit/ShownWhole.h).
#include <QSize>

class QWidget;

namespace platform::ui {

// `designed` kept inside the free area of the window's screen, with room for
// the title bar and the frame the window manager adds.
QSize SizeWithinScreen(const QWidget& window, QSize designed);
// Centres the window on its screen, its frame inside the free area.
void CentreOnScreen(QWidget& window);

} // namespace platform::ui
