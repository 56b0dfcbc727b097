#pragma once
// Gestures of the mouse over a box of a date or a time as the application
// delivers them from the window system: the field under the mouse takes the
// keyboard first (a spin box takes it by the wheel too), then the gesture
// goes on to it.
#include <QString>

class QLineEdit;
class QWidget;

namespace testkit {

// Turns the wheel by `notches` (up when positive) over `widget`.
void WheelOver(QWidget& widget, int notches);

// A right click on `edit` at character `at`: the button pressed, the menu
// the window system asks for, the button released. True when a menu is open.
bool RightClickAt(QLineEdit& edit, int at);

// Chooses `entry` (its "&" and shortcut left out) from the menu open, and
// closes it ("" closes it without a choice; an entry unavailable does nothing).
void ChooseFromOpenMenu(const QString& entry);

} // namespace testkit
