/*
 * Turns the key presses and focus-out events of one widget into calls to the key and leave
 * handlers it was given, through an event filter installed on that widget. The hook is the
 * target's child, so it goes with the control, while the owner is only watched through a QPointer.
 * The key handler may rewrite or drop a key. The leave handler may pull the focus back. SendTab
 * sends a Tab keystroke to the focused widget, which moves the focus on.
 */
#include "charging/panel/ControlHook.h"
#include "platform/ui/KeyFilter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace charging::panel {

ControlHook::ControlHook(QObject* owner, QWidget* target, KeyFn onKey, LeaveFn onLeave)
    : QObject(target), m_owner(owner), m_onKey(std::move(onKey)), m_onLeave(std::move(onLeave))
{
    target->installEventFilter(this);
}

bool ControlHook::eventFilter(QObject* watched, QEvent* event)
{
    // Once the owner is destroyed every event passes through untouched.
    if (!m_owner)
        return false;
    if (event->type() == QEvent::KeyPress && m_onKey) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Shift+Tab move on from the control, whatever its handler
        // would do with a key.
        if (platform::ui::MovesFocus(*key))
            return false;
        const QString text = key->text();
        // A one-character text gives its code ("a" gives 97); a key with no text, or with a
        // composed text of several characters, gives 0.
        int ascii = text.size() == 1 ? int(text.front().unicode()) : 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            ascii = 13;
        const int before = ascii;
        m_onKey(ascii, key->key());
        // Traces: 97 set to 0 by the handler is swallowed; -1 is swallowed whatever the key; an
        // arrow key (0 before and after) passes through.
        if ((before != 0 && ascii == 0) || ascii < 0)
            return true;
        // A changed code, such as 97 turned into 65, is typed in its place, but only in a
        // QLineEdit; other widgets get the original key.
        if (ascii != before && ascii != 0) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
                edit->insert(QString(QChar(ascii)));
                return true;
            }
        }
        return false;
    }
    // Leaving for another control only: a pick list or another window
    // taking the focus is no leaving.
    if (event->type() == QEvent::FocusOut && m_onLeave && !m_inLeave
        && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // The flag stops a focus-out raised while onLeave runs from calling it again.
        m_inLeave = true;
        const bool mayLeave = m_onLeave();
        m_inLeave = false;
        // The focus is set back through the event queue, so it runs after the focus change under
        // way has finished.
        if (!mayLeave)
            if (auto* w = qobject_cast<QWidget*>(watched))
                QMetaObject::invokeMethod(w, [w] { w->setFocus(); }, Qt::QueuedConnection);
    }
    return false;
}

void SendTab()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent delivers the key at once, to the focused widget only.
    QCoreApplication::sendEvent(focus, &tab);
}

} // namespace charging::panel
