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

// A key held down acts once. The keyboard repeats a key held down; a repeat
// goes where the key's first press went only where the key types, deletes
// or moves there: a character typed into a box, Backspace and Delete, the
// arrows, Home, End, Page Up and Page Down, Tab. Where the key, in the
// focused window, presses a button or fires a shortcut, a repeat is no new
// press: it answers no question (a message box that shows while the key is
// still down takes none of its repeats), presses no button, fires no
// shortcut, picks no row and starts no act, wherever it goes. Such a key
// (ActsOnce) is
// - Esc, which cancels or closes;
// - Enter (Return, or the keypad's), which presses the window's default
//   button or is the window's act on the box; but not in an editable box of
//   several lines, where it types a line;
// - Space, which presses the button it is on, checks a box or picks a row;
//   but not in a box that takes text, where it types a blank;
// - a function key: no box types or moves with one, and a window acts on it
//   (F5, F10, F11, a box's F12);
// - a key held with Ctrl, Alt or Meta: a shortcut (Ctrl+S), a mnemonic
//   (Alt+S for "&Save"), a box's command (a paste) or the window's (a row
//   removed); but not Ctrl or Shift with a key that moves (Ctrl+Left,
//   Ctrl+Shift+End), which moves as it does alone;
// - a key the window acts on in a list (FlexGrid::keysActedOn: the row
//   opened at Enter, at Space or at any key that types);
// - whatever else fires a shortcut (a QShortcut or an action on a key of any
//   kind): Qt fires it by a shortcut event, which a repeat never delivers
//   (HeldKeyFilter).
// Every other key repeats as it does in any program.
bool ActsOnce(const QKeyEvent& key, const QObject* receiver);

// Whether a key event is the keyboard's repeat of a key held down. It is
// known by the platform's flag (isAutoRepeat) or, where the flag is missing,
// by its time: the keyboard repeats a held key as a release and a press at
// the same moment (on X11 the platform flags only the pairs it reads
// together), while a finger let go and put down again takes tens of
// milliseconds. `lastRelease` is the time of the same key's last release (0:
// none known; an event of time 0, made by the program, is never taken for a
// repeat by its time). A press, or the shortcut check that comes before it,
// is a repeat by either; a release only by its flag (its press comes after it).
bool IsKeyRepeat(const QKeyEvent& key, quint64 lastRelease = 0);

// True for a repeat (IsKeyRepeat) of a key that acts once (ActsOnce) on its
// way to `receiver`: a press, a flagged release, or the shortcut check that
// comes before a press.
bool IsHeldKeyRepeat(const QEvent& event, const QObject* receiver, quint64 lastRelease = 0);

// Drops every repeat IsHeldKeyRepeat names before any widget sees it, and
// the shortcut event of every other repeat (a repeat that a box does not
// take as typing fires no shortcut either), keeping the time each key was
// last released. The application object installs one on itself, so it
// holds for every window, message box and list of the program.
class HeldKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit HeldKeyFilter(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<int, quint64> m_released;  // key -> time of its last release
    bool m_repeatChecked = false;       // the shortcut check under way is a repeat's
};

// The keys that move along a text, a list or a grid: the arrows, Home, End,
// Page Up and Page Down.
bool MovesAlong(int key);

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
