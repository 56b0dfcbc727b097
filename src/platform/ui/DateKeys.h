#pragma once
// What a box of a date or a time does with each key: one small state (what the
// box holds, the text typed, the part the user is in, and what the box showed
// before the typing began) and a step for each key, click, arrow, paste and
// the end of a typing. The box (DateTyping, in DateBox.h) turns the keyboard,
// the mouse and its menu into these steps and shows what they come to; every
// rule of the typing is here.
//
// The rules:
// - A step changes only the part the user is in, or the whole text when the
//   whole is the user's (selected, or the box just entered by the keyboard):
//   typing over the whole types it anew from its first part.
// - Digits fill the part the user is in (two for a month, a day, an hour, the
//   minutes and the seconds, four for a year); a part filled stays the
//   user's part until the next digit, which goes on into the next part (and
//   replaces what it held). A separator ends a part typed into ("/", "-" or
//   "." a month or a day; ":" or a space an hour, the minutes or the seconds;
//   a space a whole year before its time), so "9:31" is an hour of one digit.
//   A month, a day or an hour of one digit is whole once the user leaves the
//   part, by a separator or by whatever finishes the typing.
// - "A" or "P" ends the time typed: the parts after the user's part that
//   still hold the box's value hold none ("8:30 AM" is 08:30:00). Without a
//   typing it turns the time held to the morning or the afternoon.
// - Backspace takes back the last digit of the user's part (from a part with
//   none typed, of the part before); Delete clears the user's part. Both
//   clear the whole text the user selected (Ctrl+A, the mouse).
// - The typing is taken at its last digit (a date or month box's year; at
//   "A" or "P" in a box showing AM/PM), or when the box finishes it (Enter,
//   Tab, an arrow, a click, leaving the box, a save). A refusal (a part not
//   whole, a date or time that cannot be, one outside the box's range) takes
//   back what the box showed before the typing began. After a typing taken
//   or refused (or Esc) the box offers its whole text to be typed anew, the
//   user staying in their part for Backspace, Delete and the arrows. What a
//   box holds is what it shows.
// - A paste is read as if typed over the whole text, with the same checks;
//   a text that is not the box's own form is refused in words.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform::ui {

// The clock of every box of a date and time, as a message names it: the
// process's local clock, which the program makes the hospital's as it opens
// the hospital database, whatever the workstation's own zone ("the
// hospital's clock (America/New_York)").
QString TheHospitalsClock();

class DateKeys {
public:
    enum Part { Month, Day, Year, Hour, Minute, Second, HalfDay, kParts };

    // What a typing is checked against: the box's range, the latest day it
    // takes (invalid: none but the range's) and its clock.
    struct Limits {
        QDateTime earliest;
        QDateTime latest;
        QDate latestDay;
        Qt::TimeSpec spec = Qt::LocalTime;
    };

    // What a step came to: the typing goes on (or nothing was typed), was
    // taken (`value` is what the box holds now), or was refused (`why`; the
    // box holds again what it showed before the typing).
    struct Outcome {
        enum Kind { Going, Taken, Refused } kind = Going;
        QDateTime value;
        QString why;
    };

    // `format`: the box's display format ("MM/dd/yyyy", "MM/yyyy",
    // "MM/dd/yyyy hh:mm AP", "hh:mm:ss AP" ...).
    explicit DateKeys(const QString& format = QStringLiteral("MM/dd/yyyy"));

    // The format shown (read again only while nothing is typed).
    void setFormat(const QString& format);
    bool shows(int part) const { return part >= 0 && part < kParts && m_has[part]; }
    bool hasDate() const { return m_has[Month]; }
    bool hasTime() const { return m_has[Hour]; }
    int firstPart() const { return next(-1); }
    int lastPart() const;

    // The box holds `value` (set by another hand, stepped, or as it is when
    // a step begins): what a typing begins from. A typing under way stays.
    void hold(const QDateTime& value);

    // What a box of `format` holds for `at`, on the clock `spec`: `at` with
    // every part the box does not show at naught (Down: the value the box
    // shows for `at`), or the first value it shows at or after `at` (Up: the
    // earliest it can hold within a range that begins at `at`). A box of a
    // date holds the first moment of its day, a box of a month the first of
    // the month.
    enum Round { Down, Up };
    static QDateTime shownOnly(const QString& format, const QDateTime& at, Qt::TimeSpec spec, Round round = Down);
    // The value a text names, read as `read`, in a box holding `held`: the
    // value held when the text shows it (in the hour the clocks repeat, the
    // local clock reads its text as either moment).
    static QDateTime named(const QDateTime& read, const QDateTime& held);

    // --- the steps. `whole`: the whole text is selected as the key comes.
    // The box entered by the keyboard (Tab, a shortcut, the window): the
    // whole is the user's, the first part theirs.
    void enter();
    // A click on `part` (the typing finished first); also the wheel, a step
    // button or the arrows, which make the part stepped the user's.
    void click(int part);
    // Left, Right, Home or End: the part before, after, the first or the last.
    enum Move { Before, After, First, Last };
    void move(Move to);
    // The user selects the whole text (Ctrl+A).
    void selectWhole();
    Outcome digit(QChar digit, bool whole, const Limits& limits);
    // False when the separator ends nothing.
    bool separator(QChar separator);
    Outcome letter(QChar letter, bool whole, const Limits& limits);
    void backspace(bool whole);
    void erase(bool whole);
    Outcome finish(const Limits& limits);
    // Esc, the window closing, a value set by another hand: the typing goes
    // without a word, the user where they were.
    void cancel();
    Outcome paste(const QString& text, const Limits& limits);

    // --- what the box shows
    bool typing() const { return m_typing; }
    int part() const { return m_at; }
    // The whole is the user's: what is typed next replaces it.
    bool whole() const { return m_whole; }
    // The text typed, every part shown as it stands ("" when not typing).
    QString typedText() const;
    // Where the cursor stands in typedText(): after the last digit typed
    // into the user's part, or at its beginning when it holds the box's value.
    int cursor() const;
    // The part of typedText() at `position`: the last that begins at or
    // before it.
    int partAt(int position) const;
    // What the box holds (while typing: what it showed before).
    const QDateTime& value() const { return m_value; }

    // Why a box that takes no date after today refuses `date`.
    static QString afterToday(const QDate& date, const QDate& today);

private:
    int next(int part) const;
    int previous(int part) const;
    void begin(bool whole);
    void clear(int part);
    // The whole text is the user's to type anew, the box offering it (after
    // a typing taken or refused, as the box is entered).
    void offerWhole();
    bool wholeGoes(bool selected) const;
    // A digit into the user's part (on into the next when it is full);
    // false when no part is left for it.
    bool put(QChar digit);
    void putHalfDay(QChar letter);
    bool typedInto(int part) const { return !m_kept[part] && !m_sections[part].isEmpty(); }
    // Whether a part holds a whole value: what the box held, or as many
    // digits as it takes (a month, day or hour: one or two).
    bool partWhole(int part) const;
    bool dateWhole() const;
    // The date the month, day and year typed make (the first of the month in
    // a box of a month); invalid when they make none.
    QDate typedDate() const;
    bool timeTyped() const;
    // Why the text typed is not a whole value ("" when it is).
    QString notWhole() const;
    bool composedShows(int part) const;
    QString composed(int* cursor) const;
    QString dateShown() const;
    QString timeShown() const;
    QString dateFault(const Limits& limits) const;
    Outcome refuse(const QString& why);
    Outcome take(const QDateTime& value);
    // The form of the box, named for a refusal of a paste.
    QString formName() const;

    bool m_has[kParts] = {};
    QString m_sections[kParts];
    bool m_kept[kParts] = {};  // the part holds the box's value: the first digit typed replaces it
    int m_at = Month;
    bool m_full = false;       // the user's part is typed full: the next digit goes on into the next part
    bool m_typing = false;
    bool m_whole = true;    // what is typed next types the box anew (a box not yet typed into too)
    bool m_chosen = false;  // the user selected the whole text: Backspace and Delete clear it
    QDateTime m_value;
};

} // namespace platform::ui
