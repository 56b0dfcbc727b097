// Every window of the program, opened on the test hospital as its opener
// opens it, is walked with the keyboard alone on every page of its tabs; so
// are the windows it opens on the user's first steps. Tab from the first
// control reaches every control that is shown and enabled and comes round to
// the first again; so does Shift+Tab the other way. No control keeps the
// focus, none sends it out of the window, and no dialog opens on the way.
#include "every_window_support.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using every_window::EveryWindow;
using every_window::everyPage;

// A control as a failure names it: its own name, else its kind inside the
// control that holds it.
QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    if (!w->objectName().isEmpty())
        return w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" in ") + nameOf(w->parentWidget());
}

// A child window of the window's MDI area, or a control inside one: Tab goes
// round inside the child window, which has its own walk.
bool inChildWindow(const QWidget* w, const QWidget& window)
{
    for (; w && w != &window; w = w->parentWidget())
        if (w->windowType() == Qt::SubWindow)
            return true;
    return false;
}

// A control Tab stops at: one that takes the focus by Tab, shown and
// enabled. Of a group of option buttons only the one last in the focus is
// (the arrow keys choose among them), as Qt drops Tab from the others.
bool takesTab(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isVisible() && w->isEnabled();
}

// The controls Tab reaches in the shown window, in its focus chain's order.
QList<QWidget*> tabStops(QWidget& window)
{
    QList<QWidget*> stops;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (w->window() == &window && takesTab(w) && !inChildWindow(w, window))
            stops << w;
    return stops;
}

enum class Direction { Forward, Backward };

// The user's Tab (or Shift+Tab) pressed from `start` until the focus comes
// round to it, at most `presses` times: the controls reached, or what went
// wrong on the way.
struct Walk {
    QList<QWidget*> reached;
    QString fault;
};

Walk walkFrom(QWidget& window, QWidget* start, Direction direction, int presses)
{
    Walk walk;
    start->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QWidget* at = QApplication::focusWidget();
    if (!at || at->window() != &window) {
        walk.fault = nameOf(start) + QStringLiteral(" does not take the focus");
        return walk;
    }
    const QWidget* first = at;
    for (int i = 0; i < presses; ++i) {
        if (direction == Direction::Forward)
            QTest::keyClick(at, Qt::Key_Tab);
        else
            QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
        QApplication::processEvents();
        QWidget* next = QApplication::focusWidget();
        if (next == at) {
            walk.fault = nameOf(at) + QStringLiteral(" keeps the focus");
            return walk;
        }
        if (!next || next->window() != &window) {
            walk.fault = nameOf(at) + QStringLiteral(" sends the focus out of the window, to ") + nameOf(next);
            return walk;
        }
        walk.reached << next;
        if (next == first)
            return walk;
        at = next;
    }
    walk.fault = QStringLiteral("does not come round to %1 in %2 presses").arg(nameOf(first)).arg(presses);
    return walk;
}

// What the keyboard cannot do in the shown page of the window, each after
// the window's name and the key.
void walkPage(QWidget& window, const QString& name, QStringList& faults)
{
    const QList<QWidget*> stops = tabStops(window);
    if (stops.size() < 2)
        return;
    for (const Direction direction : {Direction::Forward, Direction::Backward}) {
        const QString key = direction == Direction::Forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
        const Walk walk = walkFrom(window, stops.front(), direction, 2 * int(stops.size()) + 4);
        QStringList problems;
        if (!walk.fault.isEmpty())
            problems << walk.fault;
        QStringList missed;
        for (QWidget* w : stops)
            if (!walk.reached.contains(w) && takesTab(w))
                missed << nameOf(w);
        if (!missed.isEmpty())
            problems << QStringLiteral("never reaches ") + missed.join(QStringLiteral(", "));
        for (const QString& p : problems) {
            const QString entry = name + u' ' + key + QStringLiteral(": ") + p;
            if (!faults.contains(entry))
                faults << entry;
        }
    }
}

void walkWindow(QWidget& window, const QString& name, QStringList& faults)
{
    // A window that its first steps closed (the communications list, handing
    // over to the patients of the one chosen) is walked as it opens again.
    if (!window.isVisible())
        window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        faults << name + QStringLiteral(" cannot be made the active window");
        return;
    }
    everyPage(window, [&] { walkPage(window, name, faults); });
}

TEST_F(EveryWindow, TabAndShiftTabWalkEveryControlAndComeRound)
{
    QStringList faults;
    forEachWindow([&](QWidget& window, const QString& name) { walkWindow(window, name, faults); },
                  [&](QDialog& dialog) { walkWindow(dialog, dialog.objectName(), faults); });
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
}

} // namespace
