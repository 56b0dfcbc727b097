#pragma once
// A key held down, as the keyboard reports it.
#include "platform/ui/DialogScript.h"

#include <vector>

class QWidget;

namespace testkit {

// What the keyboard reports after the first press of a key held down, as
// X11 sends it: `repeats` repeats, the first 660 ms after the press and then
// 25 a second, each a release and a press at one moment, of which the
// platform flags every other one as a repeat; then the key's release. The
// key is held with `modifiers` (Ctrl, Alt, Shift) throughout.
std::vector<platform::ui::KeyStroke> HeldKeyRepeats(int key, int repeats,
                                                    Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Holds `key` (with `modifiers`) down as a user does: its first press, then
// HeldKeyRepeats, each stroke sent as the keyboard sends it (SendKeyStroke:
// over the window's shortcuts first) to the widget that has the keyboard as
// it comes, `where` when none has it, the event loop turning after each. A
// button's click that a mnemonic started (Qt shows it pressed for 100 ms
// first) is let end before it returns.
void HoldDown(QWidget& where, int key, int repeats, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace testkit
