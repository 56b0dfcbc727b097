#pragma once
// Filters of typed characters. A rule takes the typed character's code and
// returns the code to type instead, or 0 to drop the key:
//
//   txtName->installEventFilter(new UpperCaseFilter(txtName));
//   KeyAsciiFilter::install(txtQuantity, IsNumber);
#include <QChar>
#include <QObject>

#include <functional>
#include <map>

class QKeyEvent;
class QWidget;

namespace platform::ui {

// The upper-case form of a typed character.
int AllUppers(int keyAscii);
QChar AllUppers(QChar c);

// Digits and Backspace pass; any other code gives 0.
int IsNumber(int keyAscii);

// A key held down repeats. A repeat of Enter, Space or Esc is no new press:
// it answers no question (a message box that shows while the key is still
// down takes none of its repeats), presses no button, picks no row and
// starts no act, wherever it goes. Only typing takes it: Space in a box that
// takes text, Space and Enter in an editable box of several lines.
//
// A repeat is known by the platform's flag (isAutoRepeat) or, where the flag
// is missing, by its time: the keyboard repeats a held key as a release and a
// press at the same moment (on X11 the platform flags only the pairs it reads
// together), while a finger let go and put down again takes tens of
// milliseconds. `lastRelease` is the time of the same key's last release (0:
// none known; an event of time 0, made by the program, is never taken for a
// repeat by its time). True for such a repeat (a press, a flagged release, or
// the shortcut check that comes before a press) on its way to `receiver`.
bool IsHeldKeyRepeat(const QEvent& event, const QObject* receiver, quint64 lastRelease = 0);

// Drops every repeat IsHeldKeyRepeat names before any widget sees it,
// keeping the time each key was last released. The application object
// installs one on itself, so it holds for every window, message box and list
// of the program.
class HeldKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit HeldKeyFilter(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<int, quint64> m_released;  // key -> time of its last release
};

// Tab or Shift+Tab, without Ctrl or Alt: the keys that move the focus on
// from every control. No key handler of a control takes them (they carry a
// character, but nobody types it): each lets them pass to the control, which
// moves the focus.
bool MovesFocus(const QKeyEvent& key);

// Applies a rule to each printable character typed into the widgets it
// watches; Backspace, Enter, Esc and other control keys pass untouched.
class KeyAsciiFilter : public QObject {
    Q_OBJECT
public:
    using Rule = std::function<int(int keyAscii)>;

    explicit KeyAsciiFilter(Rule rule, QObject* parent = nullptr);
    // A filter owned by `target` and installed on it.
    static KeyAsciiFilter* install(QWidget* target, Rule rule);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Rule m_rule;
    bool m_resending = false;
};

// Types every letter in upper case.
class UpperCaseFilter : public KeyAsciiFilter {
    Q_OBJECT
public:
    explicit UpperCaseFilter(QObject* parent = nullptr);
    static UpperCaseFilter* install(QWidget* target);
};

} // namespace platform::ui
