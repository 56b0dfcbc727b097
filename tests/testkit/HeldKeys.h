#pragma once
// A key held down, as the keyboard reports it.
#include "platform/ui/DialogScript.h"

#include <vector>

namespace testkit {

// What the keyboard reports after the first press of a key held down, as
// X11 sends it: `repeats` repeats, the first 660 ms after the press and then
// 25 a second, each a release and a press at one moment, of which the
// platform flags every other one as a repeat; then the key's release.
std::vector<platform::ui::KeyStroke> HeldKeyRepeats(int key, int repeats);

} // namespace testkit
