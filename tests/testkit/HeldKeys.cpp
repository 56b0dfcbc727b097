/*
 * Builds the stream of key events that a held key produces and sends it, first press then repeats.
 * Each event goes to whichever widget has the focus when it arrives, and the event loop turns
 * after each. Afterwards it waits for any button a mnemonic pressed to come back up.
 */
#include "testkit/HeldKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>

namespace testkit {

std::vector<platform::ui::KeyStroke> HeldKeyRepeats(int key, int repeats, Qt::KeyboardModifiers modifiers)
{
    // Each hold on a clock of its own, a minute after the last one.
    static quint64 clock = 1'000'000;
    // Starting from 1,000,000, the first hold starts at 1,060,000 and its first repeat comes at
    // 1,060,660, then 1,060,700 and so on; 40 ms steps give 25 a second.
    clock += 60'000;
    quint64 at = clock + 660;
    std::vector<platform::ui::KeyStroke> strokes;
    for (int i = 0; i < repeats; ++i, at += 40) {
        const bool flagged = i % 2 == 1;
        strokes.push_back({QEvent::KeyRelease, key, flagged, at, modifiers});
        strokes.push_back({QEvent::KeyPress, key, flagged, at, modifiers});
    }
    // After the loop `at` is one step past the last repeat. With 3 repeats at 660, 700 and 740,
    // `at` is 780, and the release comes at 765, 25 ms after the last repeat.
    strokes.push_back({QEvent::KeyRelease, key, false, at - 15, modifiers});
    return strokes;
}

namespace {

bool aClickUnderWay()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            for (const QAbstractButton* b : top->findChildren<QAbstractButton*>())
                if (b->isDown())
                    return true;
    return false;
}

} // namespace

void HoldDown(QWidget& where, int key, int repeats, Qt::KeyboardModifiers modifiers)
{
    const QPointer<QWidget> given(&where);
    const auto send = [&](const platform::ui::KeyStroke& stroke) {
        QWidget* focused = QApplication::focusWidget();
        // Focus is read for each stroke because a stroke may move it; the QPointer turns a deleted
        // `where` into null, and the stroke is then dropped.
        QWidget* to = focused ? focused : given.data();
        if (!to)
            return;
        platform::ui::SendKeyStroke(to, stroke);
        QCoreApplication::processEvents();
    };
    send({QEvent::KeyPress, key, false, 0, modifiers});
    for (const platform::ui::KeyStroke& stroke : HeldKeyRepeats(key, repeats, modifiers))
        send(stroke);
    // Waits at most 300 ms, longer than the 100 ms a mnemonic click shows its button pressed.
    QTest::qWaitFor([] { return !aClickUnderWay(); }, 300);
}

} // namespace testkit
