/*
 * Test helpers that act on a widget as mouse input from the window system would. A wheel turn and
 * a context-menu request are marked spontaneous and passed through the application's notify, not
 * straight to the widget. A right click is a real press and release around that request. Once a
 * menu is open, ChooseFromOpenMenu picks one of its entries by its text.
 */
#include "Gestures_support.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

namespace testkit {

namespace {
// Scans from the left edge at mid-height until the cursor position under the mouse passes `at`,
// then steps back a pixel. If `at` lies past the text, the scan stops at the widget's width.
QPoint pointAt(QLineEdit& edit, int at)
{
    const int y = edit.height() / 2;
    int x = 0;
    while (x < edit.width() && edit.cursorPositionAt(QPoint(x, y)) <= at)
        ++x;
    return QPoint(std::max(0, x - 1), y);
}
} // namespace

void WheelOver(QWidget& widget, int notches)
{
    const QPoint at(widget.width() / 4, widget.height() / 2);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&widget, &event);
}

bool RightClickAt(QLineEdit& edit, int at)
{
    const QPoint point = pointAt(edit, at);
    QTest::mousePress(&edit, Qt::RightButton, {}, point);
    // The window system asks for the menu as the button goes down.
    QContextMenuEvent request(QContextMenuEvent::Mouse, point, edit.mapToGlobal(point));
    QSpontaneKeyEvent::setSpontaneous(&request);
    QApplication::instance()->notify(&edit, &request);
    QTest::mouseRelease(&edit, Qt::RightButton, {}, point);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
}

void ChooseFromOpenMenu(const QString& entry)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return;
    QAction* found = nullptr;
    // The text before a tab is compared with its "&" removed, and the last match wins. An empty
    // entry matches nothing, so the menu only closes.
    for (QAction* action : menu->actions())
        if (!entry.isEmpty() && action->text().section(u'\t', 0, 0).remove(u'&') == entry)
            found = action;
    if (found && found->isEnabled()) {
        menu->setActiveAction(found);
        QTest::keyClick(menu, Qt::Key_Return);
    }
    if (menu->isVisible())
        menu->close();
}

} // namespace testkit
