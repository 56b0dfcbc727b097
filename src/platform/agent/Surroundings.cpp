#include "platform/agent/Surroundings.h"
#include "platform/agent/Character.h"
#include "platform/agent/SpeechBalloon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QScreen>
#include <QWidget>

namespace platform::agent {

namespace {

// The distance kept from a window's frame.
constexpr int kGap = 8;

// The top-left corner nearest to the wanted one of a rectangle of the wanted
// size that meets none of the windows and lies on the screen. The wanted
// place itself is kept whenever it meets no window.
std::optional<QPoint> clearPlace(const QRect& wanted, const QList<QRect>& windows, const QRect& screen)
{
    const auto clear = [&](const QRect& r) {
        for (const QRect& w : windows)
            if (r.intersects(w))
                return false;
        return true;
    };
    if (clear(wanted))
        return wanted.topLeft();
    // Every corner worth trying lines up with a screen edge, a window's edge
    // or the wanted place.
    QList<int> xs{wanted.x(), screen.left(), screen.right() + 1 - wanted.width()};
    QList<int> ys{wanted.y(), screen.top(), screen.bottom() + 1 - wanted.height()};
    for (const QRect& w : windows) {
        xs << w.left() - kGap - wanted.width() << w.right() + 1 + kGap;
        ys << w.top() - kGap - wanted.height() << w.bottom() + 1 + kGap;
    }
    std::optional<QPoint> best;
    int bestDistance = 0;
    for (const int x : xs)
        for (const int y : ys) {
            const QRect r(QPoint(x, y), wanted.size());
            if (!screen.contains(r) || !clear(r))
                continue;
            const int distance = (r.topLeft() - wanted.topLeft()).manhattanLength();
            if (!best || distance < bestDistance) {
                best = r.topLeft();
                bestDistance = distance;
            }
        }
    return best;
}

bool isCharacterWindow(const QWidget* w)
{
    return qobject_cast<const Character*>(w) || qobject_cast<const SpeechBalloon*>(w);
}

// A window of the program on screen that shows something a character could
// hide (menus, tooltips and the characters themselves do not count).
bool counts(const QWidget* w)
{
    if (!w->isWindow() || !w->isVisible() || w->isMinimized() || isCharacterWindow(w))
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

// The part of a child window that shows in its area, on the screen.
QRect shownPart(const QMdiSubWindow* sub, const QMdiArea* area)
{
    const QWidget* port = area->viewport();
    const QRect portRect(port->mapToGlobal(QPoint()), port->size());
    return QRect(port->mapToGlobal(sub->pos()), sub->size()) & portRect;
}

} // namespace

std::optional<QPoint> StandingPlace(const QRect& wanted, const Surroundings& around)
{
    if (std::optional<QPoint> corner = clearPlace(wanted, around.windows + around.ownView, around.screen))
        return corner;
    return clearPlace(wanted, around.windows, around.screen);
}

Surroundings LookAround(const QString& ownView, const QPoint& place)
{
    Surroundings s;
    const QScreen* screen = QGuiApplication::screenAt(place);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    s.screen = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

    const bool modalOpen = QApplication::activeModalWidget() != nullptr;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (!counts(w))
            continue;
        const QMdiArea* area = w->findChild<QMdiArea*>();
        if (!area) {
            s.windows << w->frameGeometry();
            continue;
        }
        if (!modalOpen)
            for (const QWidget* bar : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (bar->isVisible() && (qobject_cast<const QMenuBar*>(bar) || qobject_cast<const QToolBar*>(bar)))
                    s.frameControls << QRect(bar->mapToGlobal(QPoint()), bar->size());
        // The frame of the main window is the ground; its child windows show.
        for (const QMdiSubWindow* sub : area->subWindowList()) {
            if (!sub->isVisible() || sub->isMinimized())
                continue;
            const bool own = !ownView.isEmpty() && sub->widget() && sub->widget()->objectName() == ownView;
            (own ? s.ownView : s.windows) << shownPart(sub, area);
        }
    }
    return s;
}

} // namespace platform::agent
