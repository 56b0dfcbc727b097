#include "testkit/HeldKeys.h"

#include <QEvent>

namespace testkit {

std::vector<platform::ui::KeyStroke> HeldKeyRepeats(int key, int repeats)
{
    // Each hold on a clock of its own, a minute after the last one.
    static quint64 clock = 1'000'000;
    clock += 60'000;
    quint64 at = clock + 660;
    std::vector<platform::ui::KeyStroke> strokes;
    for (int i = 0; i < repeats; ++i, at += 40) {
        const bool flagged = i % 2 == 1;
        strokes.push_back({QEvent::KeyRelease, key, flagged, at});
        strokes.push_back({QEvent::KeyPress, key, flagged, at});
    }
    strokes.push_back({QEvent::KeyRelease, key, false, at - 15});
    return strokes;
}

} // namespace testkit
