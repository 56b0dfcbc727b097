#pragma once
// A window without a caption of its own carries the program's title (the
// application's name), as a message box without a title of its own does: a
// window or dialog whose caption is empty when it is shown, or is emptied
// while it is open, takes the application's name. A window's own caption is
// kept; tool windows, pop-ups and splash screens, which show no caption, are
// left alone.
class QWidget;

namespace platform::ui {

// Installs the rule on the running application (once; later calls do
// nothing).
void TitleUntitledWindows();

// The width a window needs for its title bar to show its caption whole: the
// caption in a title bar's bold face, with room for the window manager's
// icon and buttons at either end.
int TitleBarWidth(const QWidget& window);

} // namespace platform::ui
