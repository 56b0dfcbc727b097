#pragma once
// The boxes of a date (MM/dd/yyyy, or a month MM/yyyy), of a date and its
// time (MM/dd/yyyy hh:mm AP) and of a time (hh:mm:ss AP). Each holds what is
// typed into it, or refuses it in words; never another date or time in its
// place.
//
// Typing is read by one reader, DateTyping: digits fill the month, the day
// and the year in turn (two, two and four digits; a "/", "-" or "." ends a
// shorter month or day early, so 1/5/2025 is taken as well as 01052025), then
// the hour, the minutes and the seconds (two digits each; ":" or a space ends
// a shorter hour), then "A" or "P". Typing that begins in a box just entered
// types it anew from its first part (in a box of a date and its time, from the
// hour when the cursor stands in the time, the date held staying), and so does
// typing over the whole text selected (Ctrl+A, or after a refusal). After a
// click (or an arrow, Home or End) typing goes into the part where the cursor
// stands: it replaces that part and, as each part is filled, the next one,
// and every part it does not reach keeps what the box held. The part clicked
// is where the click falls (past the last part: the last), whatever focus
// arrives after the click (a window made active again by it).
//
// Backspace and Delete act on the part typed into, clicked or moved to (just
// after a typing, on the part it typed last): in a part holding the box's
// value they clear it, and the digits typed next go into it; Backspace takes
// back the last digit typed, and from a part with none typed goes back to the
// part before. With the whole text selected they clear it all. Every other
// key that deletes in a text box (Ctrl+D, Ctrl+K, Ctrl+U where the desktop
// has them) acts as Delete; a cut (Ctrl+X, Shift+Delete) copies the text
// selected and clears as Delete does; nothing is pasted (Ctrl+V,
// Shift+Insert), since the spin box would read a text pasted into a date no
// one typed. Up and Down step that same part, never the first unless it is
// that part, and the typing that follows goes into the part stepped; so do
// the mouse wheel, the step buttons and the box's menu, whatever part the
// mouse is over, and each takes or refuses a typing under way first, as the
// arrows do. The box's menu (right button, menu key) offers what its keys do:
// Cut, Copy, Delete, Select All (as Ctrl+A), Step up and Step down; Paste is
// shown unavailable.
//
// The typing is taken at its last digit (at the "A" or "P" where the box
// shows AM/PM), on Enter, Tab or an arrow, when the box is left for another
// field, and when a save calls FinishTyping. An impossible date (02/30/2025),
// a part begun and not finished (a month, day or hour of one digit not ended
// by its separator, a year of fewer than four digits, minutes or seconds of
// one digit, a part cleared and left empty, an hour held whose AM or PM was
// cleared), a time the workstation's clock skips (the hour daylight saving
// begins), or a date or time outside the box's range is told by a message and
// the box goes back to what it showed when the typing began, however it came
// to show it (a window may set it quietly), telling no one of a change. The
// keyboard stays in the box, its text selected, unless the box was left by a
// click on another field: the keyboard goes there, into the part clicked.
// Esc, closing the window and a date picked in the calendar drop the typing
// without a word; so does a Cancel, which the typing waits for: leaving the
// box for a button by the mouse leaves the typing to the button. A date typed
// alone keeps the time held; a time typed without AM/PM is read on the
// 24-hour clock.
//
// What is typed is the workstation's wall-clock time, kept as typed in every
// time zone: a box of a time alone holds a time of day (QTimeEdit keeps it in
// UTC, so that every time of day exists on its date); read it with time() and
// set it with setTime(), never through a QDateTime of the local clock. A box
// of a date keeps the workstation's clock: a date and time set into it shows
// its date here.
//
// A box holds no part it does not show: no seconds in a box shown to the
// minute, no thousandths, no time of day in a box of a date, no day but the
// first in a box of a month; a value set with the signals blocked is trimmed
// when the typing begins or FinishTyping is called.
//
// Tab and Shift+Tab leave the box for the next or the previous control, as in
// every other box. A box that takes no date after today
// (setNoDateAfterToday) holds it to the workstation's date as it checks one,
// so a box left open past midnight takes the new day; the limit is the box's
// own, not the spin box's maximum, which would pull a date set in code into
// range without a word: the arrows stop at it quietly, the calendar is held
// to it.
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QPointer>
#include <QString>
#include <QTimeEdit>

class QContextMenuEvent;
class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QValidator;

namespace platform::ui {

// Reads what is typed into a box of a date, a date and its time, or a time
// (a QDateTimeEdit showing MM, dd, yyyy, hh, mm, ss and AP in that order,
// any of them left out); the boxes below own one each.
class DateTyping : public QObject {
    Q_OBJECT
public:
    DateTyping(QDateTimeEdit& box, QLineEdit& edit);

    void setNoDateAfterToday() { m_noneAfterToday = true; }
    // The latest date taken: today, as the box checks it, in a box that takes
    // no date after today; else none (an invalid date).
    QDate latestDate() const;
    // Ends a typing under way: true when the box holds what was typed (or
    // nothing was being typed), false when it was refused and told.
    bool commit();
    // The text typed so far, while typing ("" otherwise).
    QString typedText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Part { Month, Day, Year, Hour, Minute, Second, HalfDay, kParts };
    bool key(QKeyEvent* event);
    void readFormat();
    void begin();
    // Typing begins with every part as the box holds it; the parts from
    // `from` on are typed anew (cleared), the others are replaced only when
    // typing reaches them.
    void beginFromHeld(int from);
    int next(int part) const;
    int previous(int part) const;
    bool hasDate() const { return m_has[Month]; }
    bool hasTime() const { return m_has[Hour]; }
    bool cursorInTime() const;
    static int partOf(QDateTimeEdit::Section section);
    // The part of the box at a position of its text; past the last, the last.
    int partAt(int position) const;
    // The part of the box where the cursor stands (its selection begins).
    int partAtCursor() const;
    // The part Backspace, Delete and the arrows act on while no typing is
    // under way: the part typed last, else the part clicked, else the part
    // where the cursor stands.
    int partActedOn() const;
    // Whether the whole text is selected (what is typed then replaces it).
    bool wholeSelected() const;
    // A key that types over the whole text selected begins the typing anew
    // from the first part: true when it did.
    bool startOverSelected();
    // `at` as the box shows it: every part the box does not show at naught
    // (the seconds of a box shown to the minute, the thousandths of every
    // box, the time of day of a box of a date, the day of a box of a month).
    QDateTime shownOnly(const QDateTime& at) const;
    // Drops from the value held what the box does not show, telling no one:
    // the text stays as it is.
    void keepShownOnly();
    // Whether a part holds a whole value: what the box held, or as many
    // digits as the part takes (a month, day or hour also fewer, ended by
    // its separator).
    bool whole(int part) const;
    // The text typed, every part shown as it stands, and where the cursor goes in it.
    QString composed(int* cursor) const;
    void typeDigit(QChar digit);
    void endSection(bool dateSeparator);
    void typeHalfDay(QChar letter);
    // Backspace: the last digit typed goes (a part holding the box's value
    // is cleared whole).
    void eraseBack();
    // Delete: the part typed into is cleared.
    void erasePart();
    // Begins a typing into `part`, which it clears; the other parts keep what
    // the box holds.
    void beginClearing(int part);
    void clearPart(int part);
    // A cut: the text selected is copied and cleared as Delete clears it
    // (nothing selected: nothing cut).
    void cut();
    // Up, Down, Page Up or Page Down (the menu's steps press them), the
    // wheel or a step button: the typing taken, the spin box steps the part
    // acted on (false: refused, no step).
    bool readyToStep();
    // The box's menu: each entry presses the box's own key for it.
    void showMenu(const QContextMenuEvent& event);
    void press(QKeyCombination key);
    void showTyped();
    void showPending();
    // Puts the cursor back where the last click put it.
    void showClicked();
    void cancel();
    bool timeTyped() const;
    // The date typed in the box's own form ("02/30/2025", "13/2025").
    QString dateShown() const;
    QString timeShown() const;
    // Why the date typed is refused ("" when it is not).
    QString dateFault() const;
    void refuse(const QString& why);
    void moved(const QDateTime& moved);
    bool leftForAButton(const QFocusEvent* event) const;

    QDateTimeEdit& m_box;
    QLineEdit& m_edit;
    const QValidator* m_validator = nullptr;  // the spin box's, set aside while typing
    bool m_noneAfterToday = false;
    QDateTime m_held;  // what the box showed when the typing began (or was last set to)
    bool m_typing = false;
    bool m_refusing = false;
    bool m_has[kParts] = {};  // the parts the box shows
    QString m_sections[kParts];
    bool m_kept[kParts] = {};  // the part still holds the box's value: the first digit typed replaces it
    int m_at = Month;  // the part being typed
    // Where the next typing goes: anew from the first part (a box entered by
    // the keyboard or by the window), into the part at the cursor (after an
    // arrow, Home or End), or into the part a click fell on.
    static constexpr int kAnew = -1;
    static constexpr int kAtCursor = -2;
    int m_into = kAnew;
    int m_clickedAt = 0;  // the text position of the last click
    // The part the last typing acted on, where Backspace, Delete and the
    // arrows act after it (kParts: none since the cursor moved or the box
    // was entered).
    int m_lastPart = kParts;
    // The field a click took the keyboard to as the box was left, while the
    // typing is taken: a refusal leaves the keyboard there.
    QPointer<QWidget> m_leftFor;
};

// Ends the typing under way in every box of a date or time within `within`:
// true when each holds what was typed, false at the first refusal (told).
// Every save and every button that reads such a box calls it first.
bool FinishTyping(QWidget& within);

// A date typed into a masked box (a QLineEdit with the mask "99/99/9999"):
// while the box holds no digit, the first digit goes to its first place,
// wherever the box was clicked.
void TypeEmptyMaskFromStart(QLineEdit& masked);

class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // No date after today is taken, today being the workstation's date when
    // the box checks a date (not when the window opened).
    void setNoDateAfterToday() { m_typing->setNoDateAfterToday(); }
    // Today in a box that takes no date after it; else an invalid date.
    QDate latestDate() const { return m_typing->latestDate(); }

    // Ends a typing still under way: true when the box holds the date typed
    // (or nothing was being typed), false when it was refused and told.
    bool commitTyping() { return m_typing->commit(); }

    // The text typed so far, while typing ("" otherwise).
    QString typedText() const { return m_typing->typedText(); }

    // An arrow stops at the latest date.
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    bool focusNextPrevChild(bool next) override;

private:
    DateTyping* m_typing;
};

class DateTimeBox : public QDateTimeEdit {
    Q_OBJECT
public:
    // `format`: "MM/dd/yyyy hh:mm AP", "MM/dd/yyyy hh:mm:ss AP" or the like.
    explicit DateTimeBox(const QString& format, QWidget* parent = nullptr);

    bool commitTyping() { return m_typing->commit(); }
    QString typedText() const { return m_typing->typedText(); }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    DateTyping* m_typing;
};

class TimeBox : public QTimeEdit {
    Q_OBJECT
public:
    // `format`: "hh:mm:ss AP", "hh:mm AP" or the like.
    explicit TimeBox(const QString& format, QWidget* parent = nullptr);

    bool commitTyping() { return m_typing->commit(); }
    QString typedText() const { return m_typing->typedText(); }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    DateTyping* m_typing;
};

} // namespace platform::ui
