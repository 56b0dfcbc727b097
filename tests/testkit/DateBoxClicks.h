#pragma once
// Clicks on the parts of a box of a date, a time or both, and keys typed
// into it, as a user makes them.
#include <QDateTimeEdit>
#include <QString>

#include <utility>
#include <vector>

class QLineEdit;

namespace testkit {

// The text box inside a box of a date or a time.
QLineEdit& EditOf(QDateTimeEdit& box);

// The character positions of the parts of the box's text (runs of letters
// and digits), with the section each stands for.
std::vector<std::pair<int, QDateTimeEdit::Section>> PartsOf(QDateTimeEdit& box);

// A click on the text of a box at character `at`.
void ClickAt(QLineEdit& edit, int at);

// A click on the part of the box that shows `section`.
void ClickOn(QDateTimeEdit& box, QDateTimeEdit::Section section);

// Types `keys` into `box` key by key: "\b" is Backspace, "\x7f" Delete,
// "\x01" Ctrl+A (select all), "\x16" Ctrl+V (paste); "<Shift+End>" the key
// so named (as QKeySequence names it); "[Cut]" the entry of that name (its
// "&" and shortcut left out) chosen from the box's menu, opened by the menu
// key; every other character its own key.
void TypeKeys(QWidget& box, const QString& keys);

// `keys` as TypeKeys reads them, the keys named: "<Backspace>15".
QString KeysShown(const QString& keys);

// Opens the menu of `box` as the menu key does and chooses `entry` (its "&"
// and shortcut left out) with the keyboard; an entry not offered is a test
// failure, one offered but unavailable does nothing.
void ChooseFromMenu(QWidget& box, const QString& entry);

// Turns the mouse wheel by `notches` (up when positive) over the first part
// of `box`. (The event goes to the box, where its text box, which takes no
// wheel, passes it.)
void TurnWheel(QDateTimeEdit& box, int notches);

// A click on the up (or down) step button of `box`.
void ClickStepButton(QDateTimeEdit& box, bool up);

// The gestures below come as the application delivers them from the window
// system: the field under the mouse takes the keyboard first (a spin box
// takes it by the wheel too), then the gesture goes on to it.

// Turns the wheel by `notches` (up when positive) over `widget`.
void WheelOver(QWidget& widget, int notches);

// A right click on `edit` at character `at`: the button pressed, the menu
// the window system asks for, the button released. True when a menu is open.
bool RightClickAt(QLineEdit& edit, int at);

// Chooses `entry` (its "&" and shortcut left out) from the menu open, and
// closes it ("" closes it without a choice; an entry unavailable does nothing).
void ChooseFromOpenMenu(const QString& entry);

} // namespace testkit
