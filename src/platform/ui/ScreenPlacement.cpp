#include "platform/ui/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

namespace {

// The title bar and frame a window manager adds around a window.
const QSize kFrameRoom(16, 48);

const QScreen* screenOf(const QWidget& window)
{
    if (const QScreen* s = window.screen())
        return s;
    return QGuiApplication::primaryScreen();
}

} // namespace

QSize SizeWithinScreen(const QWidget& window, QSize designed)
{
    if (const QScreen* s = screenOf(window))
        designed = designed.boundedTo(s->availableGeometry().size() - kFrameRoom);
    return designed;
}

void CentreOnScreen(QWidget& window)
{
    const QScreen* s = screenOf(window);
    if (!s)
        return;
    const QRect free = s->availableGeometry();
    QRect frame = window.frameGeometry();
    frame.moveCenter(free.center());
    // A window larger than the screen keeps its top-left corner in view.
    frame.moveLeft(std::max(frame.left(), free.left()));
    frame.moveTop(std::max(frame.top(), free.top()));
    window.move(frame.topLeft());
}

} // namespace platform::ui
