#include "platform/agent/Surroundings.h"
#include "platform/agent/Character.h"
#include "platform/agent/SpeechBalloon.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QGroupBox>
#include <QGuiApplication>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QScreen>
#include <QStatusBar>
#include <QWidget>

#include <algorithm>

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

QRect onScreen(const QWidget* w, const QRect& r) { return r.translated(w->mapToGlobal(QPoint())); }

// What a list shows: its headings, the part of its rows and columns that
// are filled, and its scroll bars, cut to the list's own rectangle.
QList<QRect> listShown(const QTableView* list)
{
    QList<QRect> shown;
    const QWidget* port = list->viewport();
    const int width = std::min(port->width(), list->horizontalHeader()->length() - list->horizontalHeader()->offset());
    const int height = std::min(port->height(), list->verticalHeader()->length() - list->verticalHeader()->offset());
    if (width > 0 && height > 0)
        shown << onScreen(port, QRect(0, 0, width, height));
    for (const QHeaderView* header : {list->horizontalHeader(), list->verticalHeader()})
        if (header->isVisible())
            shown << onScreen(header, QRect(QPoint(), header->size()));
    for (const QScrollBar* bar : {list->horizontalScrollBar(), list->verticalScrollBar()})
        if (bar->isVisible())
            shown << onScreen(bar, bar->rect());
    return shown;
}

// The title a frame draws on its border (with its check box).
QRect frameTitle(const QGroupBox* box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QStyle* style = box->style();
    QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    if (box->isCheckable())
        title |= style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
    return onScreen(box, title);
}

// What a view shows: every control in it that holds no other (a label, a
// box, a button), every list's headings, filled rows and scroll bars, every
// frame's title, and the title bar of its child window when it has one.
QList<QRect> viewShown(const QMdiSubWindow* sub, const QMdiArea* area)
{
    QList<QRect> shown;
    const QWidget* view = sub->widget();
    const QRect part = shownPart(sub, area);
    if (!view)  // a frame whose window has gone: kept clear whole
        return {part};
    if (const int title = view->mapTo(sub, QPoint()).y(); title > 0)
        shown << (QRect(sub->mapToGlobal(QPoint()), QSize(sub->width(), title)) & part);
    const auto inAList = [](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(p))
                return true;
        return false;
    };
    for (const QWidget* w : view->findChildren<QWidget*>()) {
        if (!w->isVisible() || inAList(w))
            continue;
        if (const auto* list = qobject_cast<const QTableView*>(w)) {
            for (const QRect& r : listShown(list))
                shown << (r & part);
            continue;
        }
        if (const auto* box = qobject_cast<const QGroupBox*>(w); box && !box->title().isEmpty())
            shown << (frameTitle(box) & part);
        const bool holdsOthers = std::any_of(w->children().cbegin(), w->children().cend(), [](const QObject* o) {
            return o->isWidgetType() && static_cast<const QWidget*>(o)->isVisible();
        });
        if (!holdsOthers || qobject_cast<const QAbstractItemView*>(w))
            shown << (onScreen(w, QRect(QPoint(), w->size())) & part);
    }
    shown.removeIf([](const QRect& r) { return r.isEmpty(); });
    return shown;
}

// The menus of a menu bar with the buttons of a maximised child window in
// its corners, the buttons of a tool bar (not the empty bar).
QList<QRect> barButtons(const QWidget* bar)
{
    QList<QRect> buttons;
    if (const auto* menus = qobject_cast<const QMenuBar*>(bar)) {
        for (QAction* a : menus->actions())
            if (a->isVisible())
                buttons << onScreen(menus, menus->actionGeometry(a));
        for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
            if (const QWidget* w = menus->cornerWidget(corner); w && w->isVisible())
                buttons << onScreen(w, w->rect());
    } else {
        for (const QAbstractButton* b : bar->findChildren<QAbstractButton*>())
            if (b->isVisible())
                buttons << onScreen(b, b->rect());
    }
    buttons.removeIf([](const QRect& r) { return r.isEmpty(); });
    return buttons;
}

// What the child windows of an area show in sight: what each shows (all of
// it when minimised, its title bar and buttons) where no child above it
// stands.
QList<QRect> childrenShown(const QMdiArea* area)
{
    QList<QRect> shown;
    QRegion above;
    const QList<QMdiSubWindow*> bottomUp = area->subWindowList(QMdiArea::StackingOrder);
    for (auto sub = bottomUp.crbegin(); sub != bottomUp.crend(); ++sub) {
        if (!(*sub)->isVisible())
            continue;
        const QRect part = shownPart(*sub, area);
        for (const QRect& r : (*sub)->isMinimized() ? QList<QRect>{part} : viewShown(*sub, area)) {
            const QRegion inSight = QRegion(r) - above;
            shown.append(QList<QRect>(inSight.begin(), inSight.end()));
        }
        above += part;
    }
    return shown;
}

} // namespace

std::optional<QPoint> StandingPlace(const QRect& wanted, const Surroundings& around)
{
    const QList<QRect> apart = around.windows + around.frameButtons;
    if (std::optional<QPoint> corner = clearPlace(wanted, apart + around.children, around.screen))
        return corner;
    return clearPlace(wanted, apart + around.childrenShown, around.screen);
}

Surroundings LookAround(const QPoint& place)
{
    Surroundings s;
    const QScreen* screen = QGuiApplication::screenAt(place);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    s.screen = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (!counts(w))
            continue;
        const QMdiArea* area = w->findChild<QMdiArea*>();
        if (!area) {
            s.windows << w->frameGeometry();
            continue;
        }
        // Its status bar shows texts (the user, the database): never hidden.
        for (const QStatusBar* bar : w->findChildren<QStatusBar*>(Qt::FindDirectChildrenOnly))
            if (bar->isVisible())
                s.windows << QRect(bar->mapToGlobal(QPoint()), bar->size());
        for (const QWidget* bar : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (bar->isVisible() && (qobject_cast<const QMenuBar*>(bar) || qobject_cast<const QToolBar*>(bar)))
                s.frameButtons << barButtons(bar);
        // The frame of the main window is the ground, its child windows too
        // where they show nothing.
        for (const QMdiSubWindow* sub : area->subWindowList())
            if (sub->isVisible())
                s.children << shownPart(sub, area);
        s.childrenShown << childrenShown(area);
    }
    return s;
}

} // namespace platform::agent
