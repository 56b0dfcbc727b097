#pragma once
// Hands the key presses and the focus leaving of one control to the charging
// handlers named after them (txtPFID_KeyPress, txtPFID_Validate, ...).
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace charging::panel {

class ControlHook : public QObject {
public:
    // onKey gets every key but Tab and Shift+Tab, which always move the
    // focus on. It gets the typed character's code (13 for Enter, 0 for a key
    // without a character) and the Qt key; it may change the code, set it to
    // 0 to drop a typed character, or to -1 to drop any key.
    using KeyFn = std::function<void(int& keyAscii, int key)>;
    // onLeave answers False to keep the focus in the control.
    using LeaveFn = std::function<bool()>;

    // The handlers belong to `owner`; once it is gone the hook does nothing.
    ControlHook(QObject* owner, QWidget* target, KeyFn onKey, LeaveFn onLeave = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QObject> m_owner;
    KeyFn m_onKey;
    LeaveFn m_onLeave;
    bool m_inLeave = false;
};

// Sends one Tab keystroke to the control that has the focus: the focus
// moves on to the next control in tab order.
void SendTab();

} // namespace charging::panel
