#pragma once
// Windows placed on the screen as the old desktop placed them: a window of a
// designed size never larger than the screen's free area, and a window
// centred on its screen, whatever the window manager (or none) would do.
#include <QSize>

class QWidget;

namespace platform::ui {

// `designed` kept inside the free area of the window's screen, with room for
// the title bar and the frame the window manager adds.
QSize SizeWithinScreen(const QWidget& window, QSize designed);
// Centres the window on its screen, its frame inside the free area.
void CentreOnScreen(QWidget& window);

} // namespace platform::ui
