#pragma once
// The boxes of a date (MM/dd/yyyy, or a month MM/yyyy: DateBox), and of a
// date and its time (MM/dd/yyyy hh:mm AP) or of a time (hh:mm:ss AP):
// DateTimeBox, by its format. Each holds what is typed into it, or refuses
// it in words; never another date or time in its place.
//
// What each key does is the rule of DateKeys (DateKeys.h): one state, the
// text typed, the part the user is in and what the box showed before the
// typing began, with a step for each key. DateTyping, which every box owns,
// turns the keyboard, the mouse, the wheel and the box's menu into those
// steps and shows what they come to:
// - A click (left or right) puts the user in the part it falls on, as it
//   falls (past the last part: the last), whatever focus arrives after it (a
//   window made active again by the click). Left, Right, Home and End move to
//   the part before, after, the first or the last. The box entered by the
//   keyboard or set in focus by the window shows its whole text selected,
//   and what is typed then types it anew.
// - Up and Down (and Page Up, Page Down), the wheel (whatever part it is
//   over), the step buttons and the menu's steps take or refuse a typing
//   under way first, then step the part the user is in, never another part
//   for being first; the typing that follows goes into the part stepped.
// - The keys with which a text box cuts or deletes act as the box's Delete (a
//   cut copies the text selected first). A paste (Ctrl+V, Shift+Insert, the
//   menu, the middle button) is read as if typed over the whole text, with
//   the same checks; a text that is not a date or time in the box's own form
//   is refused in words.
// - The typing is taken at its last digit (at the "A" or "P" where the box
//   shows AM/PM), on Enter, Tab or an arrow, a click, when the box is left
//   for another field, and when a save calls FinishTyping. A refusal is told
//   by a message; the box goes back to what it showed when the typing began,
//   however it came to show it (a window may set it quietly), telling no one
//   of a change, and the keyboard stays in the box, its whole text selected
//   to be typed again, the user still in their part for the keys that act on
//   one; but a box left by a click on another field leaves the keyboard
//   there, where the click put it. The rest of the gesture that brought a
//   refusal (the wheel turned over another box, the menu a right click asks
//   for, a press on a step button or a calendar's arrow) changes nothing.
//   Esc, closing the window and a date picked in the calendar drop the
//   typing without a word; so does a Cancel, which the typing waits for:
//   leaving the box for a button by the mouse leaves the typing to the
//   button.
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
// first in a box of a month, however its value was set (the spin box's own
// setters, with the signals blocked or not, a step, its range, the calendar,
// a typing): what is not shown is dropped as the value is set, telling no one
// of a change the text does not show. So the value shown, typed again, is the
// value held, and tells of no change.
//
// Tab and Shift+Tab leave the box for the next or the previous control, as in
// every other box. A box that takes no date after today
// (setNoDateAfterToday) holds it to the workstation's date as it checks one,
// so a box left open past midnight takes the new day; the limit is the box's
// own, not the spin box's maximum, which would pull a date set in code into
// range without a word: the arrows stop at it quietly, and its calendar
// offers no day after it.
#include "platform/ui/DateKeys.h"

#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QPointer>
#include <QString>

#include <functional>

class QContextMenuEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QLineEdit;
class QValidator;

namespace platform::ui {

// Turns what the user does to a box of a date, a date and its time, or a
// time (a QDateTimeEdit showing MM, dd, yyyy, hh, mm, ss and AP in that
// order, any of them left out) into the steps of DateKeys; the boxes below
// own one each.
class DateTyping : public QObject {
    Q_OBJECT
public:
    // `stepEnabled`: the steps the box takes now (the spin box's own, which
    // it keeps to itself).
    using StepsTaken = std::function<QAbstractSpinBox::StepEnabled()>;
    DateTyping(QDateTimeEdit& box, QLineEdit& edit, StepsTaken stepEnabled);

    void setNoDateAfterToday();
    // The latest date taken: today, as the box checks it, in a box that takes
    // no date after today; else none (an invalid date).
    QDate latestDate() const;
    // Ends a typing under way: true when the box holds what was typed (or
    // nothing was being typed), false when it was refused and told.
    bool commit();
    // The text typed so far, while typing ("" otherwise).
    QString typedText() const { return m_keys.typedText(); }
    bool typing() const { return m_keys.typing(); }

    // What the box holds when `set` is set into it: `set` without the parts
    // it does not show, on its clock; within a range that begins inside a
    // part it does not show, the first value it shows in the range.
    QDateTime shownOnly(const QDateTime& set) const;
    // What the spin box reads from its text as `read`: the value held when
    // the text shows it, else `read` as the box holds it.
    QDateTime readBack(const QDateTime& read) const;
    // The box holds a value another hand set (a setter of the spin box, with
    // its signals blocked or not, its range pulling it in, the calendar):
    // what the box does not show is dropped from it at once, telling no one.
    // The spin box gives no other notice of such a value than the text it
    // asks for (see DateBox), before it tells anyone or returns.
    void valueSet();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool key(QKeyEvent* event);
    // Before a step: the format and the value as the box holds them (the
    // window may have set either since).
    void sync();
    DateKeys::Limits limits() const;
    bool wholeSelected() const;
    static int partOf(QDateTimeEdit::Section section);
    // The index of the box's section showing `part` (-1: none).
    int sectionOf(int part) const;
    // The part of the box's own text at a position; past the last, the last.
    int partAt(int position) const;
    // The part under a click, in the text the box shows (typed or its own).
    int partClicked(const QPoint& at) const;
    // A press of a mouse button on the text: true when it was taken here.
    bool clicked(const QMouseEvent& event);
    // Shows what a step came to: the typing, the value taken, or the
    // refusal told. False when refused.
    bool show(const DateKeys::Outcome& outcome);
    void showTyped();
    // The box's own text, the user's part (or the whole) selected.
    void showHeld();
    // The spin box reads its text as the cursor moves over it, a text typed
    // too, and keeps what it read: where each part stands, and a day typed,
    // which it would read into the text held later (11/04 from "11/02/2025"
    // after "11/4/2025" was refused), as it steps or as the cursor moves to
    // another part. It forgets them and reads `shown`, the text held, again.
    void forgetTyped(QString shown);
    void selectPart(int part);
    void refuse(const QString& why);
    // Up, Down, Page Up or Page Down (the menu's steps press them), the
    // wheel or a step button: the typing taken, the spin box steps the
    // user's part (false: refused, no step).
    bool readyToStep();
    void paste(const QString& text);
    // The text selected copied, and cleared as Delete clears it (nothing
    // selected: nothing cut).
    void cut();
    // The box's menu: each entry presses the box's own key for it.
    void showMenu(const QContextMenuEvent& event);
    void press(QKeyCombination key);
    void showPending();
    // Puts the cursor back where the last click put it.
    void showClicked();
    void moved(const QDateTime& moved);
    bool leftForAButton(const QFocusEvent* event) const;
    // The calendar offers no day after the latest date.
    void holdCalendar();
    void greyLaterDays();

    QDateTimeEdit& m_box;
    QLineEdit& m_edit;
    DateKeys m_keys;
    StepsTaken m_stepEnabled;
    const QValidator* m_validator = nullptr;  // the spin box's, set aside while typing
    bool m_noneAfterToday = false;
    bool m_refusing = false;
    bool m_returning = false;  // a refusal gives the box the keyboard again
    bool m_inGesture = false;  // a mouse gesture on the box or its leaving is under way
    bool m_keeping = false;    // the value is being trimmed to what the box shows
    int m_clickedAt = -1;      // the text position of the last click (-1: none since)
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

    // The text typed so far, while typing ("" otherwise), and whether a
    // typing is under way.
    QString typedText() const { return m_typing->typedText(); }
    bool typing() const { return m_typing->typing(); }

    // An arrow stops at the latest date.
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    bool focusNextPrevChild(bool next) override;
    // The text of a value: its parts the box shows. The spin box asks for it
    // as it comes to hold a value, after it stored it and before it tells
    // anyone of the change or returns to whoever set it; its setters are not
    // virtual and its signals may be blocked, so that request is the box's
    // one notice of a value set by another hand, which it passes on
    // (DateTyping::valueSet). The value the box sets itself (a step, a
    // typing taken, a refusal) it sets as shown.
    QString textFromDateTime(const QDateTime& dateTime) const override;
    QDateTime dateTimeFromText(const QString& text) const override;

private:
    DateTyping* m_typing = nullptr;  // (none while the spin box is made)
};

// A box of a date and its time, or of a time alone, as its format shows
// ("MM/dd/yyyy hh:mm AP", "MM/dd/yyyy hh:mm:ss AP", "hh:mm:ss AP" or the
// like). A box of a time alone keeps its time of day in UTC, as a QTimeEdit
// does, so that every time of day exists; read it with time().
class DateTimeBox : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateTimeBox(const QString& format, QWidget* parent = nullptr);

    bool commitTyping() { return m_typing->commit(); }
    QString typedText() const { return m_typing->typedText(); }
    bool typing() const { return m_typing->typing(); }

    // A step of the day, the month or the year keeps the time shown; a day
    // whose shown time the clock skips (daylight saving time beginning) is
    // passed over.
    void stepBy(int steps) override;

protected:
    bool focusNextPrevChild(bool next) override;
    // As DateBox's.
    QString textFromDateTime(const QDateTime& dateTime) const override;
    QDateTime dateTimeFromText(const QString& text) const override;

private:
    DateTyping* m_typing = nullptr;  // (none while the spin box is made)
};

} // namespace platform::ui
