/*
 * QDateTimeEdit and line-edit input is driven as a user gives it. Clicks land on a character found
 * by scanning pixel columns, or on a section found from the runs of letters and digits in the
 * shown text. Key strings may carry <name> keys and [entry] menu choices. The wheel, the step
 * buttons and context menus are also driven. A menu entry is chosen from a zero-time timer,
 * because a menu may run its own event loop. Some events go through notify marked spontaneous, so
 * they are handled like input from the window system.
 */
#include "testkit/DateBoxClicks.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>

namespace testkit {

namespace {

// The point of `edit` over character `at`.
QPoint PointAt(QLineEdit& edit, int at)
{
    // The scan moves x rightward until the cursor position there exceeds `at`, then steps back one
    // pixel, giving the last pixel that still maps to a position of at most `at`.
    const int y = edit.height() / 2;
    int x = 0;
    while (x < edit.width() && edit.cursorPositionAt(QPoint(x, y)) <= at)
        ++x;
    return QPoint(std::max(0, x - 1), y);
}

// Chooses `entry` from `menu` and closes it; false when it offers none so named.
bool ChooseIn(QMenu& menu, const QString& entry)
{
    // The last matching action wins. The tab-separated shortcut and the & mnemonics are stripped
    // before comparing, and an empty entry matches nothing.
    QAction* found = nullptr;
    for (QAction* action : menu.actions())
        if (!entry.isEmpty() && action->text().section(u'\t', 0, 0).remove(u'&') == entry)
            found = action;
    // A disabled entry counts as found but is not triggered.
    if (found && found->isEnabled()) {
        menu.setActiveAction(found);
        QTest::keyClick(&menu, Qt::Key_Return);
    }
    // The menu is closed if it is still open, so no popup stays behind.
    if (menu.isVisible())
        menu.close();
    return found != nullptr;
}

QWheelEvent WheelEvent(QWidget& widget, const QPoint& at, int notches)
{
    // The vertical delta is notches times DefaultDeltasPerStep (120), so 2 notches give 240.
    return QWheelEvent(at, widget.mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
}

} // namespace

// The first QLineEdit child is taken to be the box's editor.
QLineEdit& EditOf(QDateTimeEdit& box) { return *box.findChild<QLineEdit*>(); }

// Each run of letters or digits starts a part, and the nth run is paired with section n. For
// example, "12:30" gives parts at 0 and 3.
std::vector<std::pair<int, QDateTimeEdit::Section>> PartsOf(QDateTimeEdit& box)
{
    std::vector<std::pair<int, QDateTimeEdit::Section>> parts;
    const QString text = EditOf(box).text();
    int index = 0;
    for (int i = 0; i < text.size(); ++i)
        if (text[i].isLetterOrNumber() && (i == 0 || !text[i - 1].isLetterOrNumber()))
            parts.emplace_back(i, box.sectionAt(index++));
    return parts;
}

void ClickAt(QLineEdit& edit, int at) { QTest::mouseClick(&edit, Qt::LeftButton, {}, PointAt(edit, at)); }

// Clicking one character into the part lands inside it. If the section is not shown, nothing is
// clicked.
void ClickOn(QDateTimeEdit& box, QDateTimeEdit::Section section)
{
    // Inside the part, past its first character.
    for (const auto& [at, shown] : PartsOf(box))
        if (shown == section) {
            ClickAt(EditOf(box), at + 1);
            return;
        }
}

void TypeKeys(QWidget& box, const QString& keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar key = keys[i];
        // The closing bracket is searched from i. A '<' or '[' with no closer after it is typed
        // literally.
        const qsizetype end = keys.indexOf(key == u'<' ? u'>' : u']', i);
        if ((key == u'<' || key == u'[') && end > i) {
            const QString name = keys.mid(i + 1, end - i - 1);
            i = end;
            if (key == u'[') {
                ChooseFromMenu(box, name);
                continue;
            }
            // A PortableText name such as "Ctrl+Home" is parsed, and only the first key of the
            // sequence is clicked.
            const QKeySequence sequence(name, QKeySequence::PortableText);
            if (sequence.isEmpty()) {
                ADD_FAILURE() << "no key is named " << name.toStdString();
                continue;
            }
            QTest::keyClick(&box, sequence[0].key(), sequence[0].keyboardModifiers());
        } else if (key == u'\b')
            QTest::keyClick(&box, Qt::Key_Backspace);
        else if (key == u'\x7f')
            QTest::keyClick(&box, Qt::Key_Delete);
        else if (key == u'\x01')
            QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        else if (key == u'\x16')
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClicks(&box, QString(key));
    }
}

// The result reverses TypeKeys' four control characters into readable names for failure messages.
QString KeysShown(const QString& keys)
{
    QString shown;
    for (const QChar key : keys)
        shown += key == u'\b' ? QStringLiteral("<Backspace>") : key == u'\x7f' ? QStringLiteral("<Delete>")
               : key == u'\x01'                               ? QStringLiteral("<Ctrl+A>")
               : key == u'\x16'                               ? QStringLiteral("<Ctrl+V>")
                                                               : QString(key);
    return shown;
}

void ChooseFromMenu(QWidget& box, const QString& entry)
{
    // The menu may run an event loop of its own until it closes: the entry
    // is chosen from within it, as soon as the menu is open.
    bool chosen = false;
    // The timer fires once events are processed: inside the menu's own loop if the menu blocks,
    // otherwise in the wait loop below.
    QTimer::singleShot(0, &box, [&] {
        chosen = true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu opened";
            return;
        }
        if (!ChooseIn(*menu, entry))
            ADD_FAILURE() << "the menu offers no " << entry.toStdString();
    });
    const QPoint middle(box.width() / 2, box.height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, middle, box.mapToGlobal(middle));
    QApplication::sendEvent(&box, &event);
    // The flag is set before any check, so the wait ends even when no menu opened.
    while (!chosen)
        QCoreApplication::processEvents();
}

void TurnWheel(QDateTimeEdit& box, int notches)
{
    const QLineEdit& edit = EditOf(box);
    // The wheel is turned two pixels into the editor, at mid height.
    QWheelEvent event = WheelEvent(box, QPoint(edit.geometry().left() + 2, box.height() / 2), notches);
    QApplication::sendEvent(&box, &event);
}

void ClickStepButton(QDateTimeEdit& box, bool up)
{
    // A style option is built as the spin box would paint itself, with both steps enabled so the
    // style lays out both buttons, and the click lands at the requested button's center.
    QStyleOptionSpinBox option;
    option.initFrom(&box);
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = box.buttonSymbols();
    option.frame = box.hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect button = box.style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                     up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, &box);
    QTest::mouseClick(&box, Qt::LeftButton, {}, button.center());
}

void WheelOver(QWidget& widget, int notches)
{
    QWheelEvent event = WheelEvent(widget, QPoint(widget.width() / 4, widget.height() / 2), notches);
    // The event is marked spontaneous and sent through notify, so the box handles it as a wheel
    // turn from the window system.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&widget, &event);
}

// The result tells whether the press and the spontaneous menu request opened a menu popup.
bool RightClickAt(QLineEdit& edit, int at)
{
    const QPoint point = PointAt(edit, at);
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
    // Nothing happens when no menu is open.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        ChooseIn(*menu, entry);
}

} // namespace testkit
