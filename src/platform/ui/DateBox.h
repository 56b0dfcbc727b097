#pragma once
// A date box (MM/dd/yyyy, with its calendar) that holds the date typed into
// it, or refuses it in words; never another date in its place.
//
// Typing is read as a whole: digits fill the month, the day and the year in
// turn (two, two and four digits; a "/", "-" or "." ends a shorter month or
// day early, so 1/5/2025 is taken as well as 01052025), whatever section the
// cursor stood in when typing began (a click, then digits, types a new date).
// The date is taken when its fourth year digit is typed, or on Enter or when
// the box is left. An impossible date (02/30/2025), a date not whole, or one
// outside the box's dates is told by a message and the box goes back to the
// date it held. Esc while typing puts the held date back.
//
// The latest date (setLatestDate) is the box's own limit, not the spin
// box's maximum, whose clamping would change each section as it is typed;
// the arrows and the calendar are held to it as well.
//
// DateTimeBox reads a date and its time the same way (MM/dd/yyyy hh:mm AP,
// or with seconds): after the year, the hour, the minutes and the seconds
// (two digits each; ":" or a space ends a shorter one) and then "A" or "P".
// The typing is taken at the "A" or "P", on Enter or when the box is left;
// a date typed without a time keeps the time held, a time typed without
// AM/PM is read on the 24-hour clock.
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QString>

class QLineEdit;
class QValidator;

namespace platform::ui {

// Reads what is typed into a date box or a date-and-time box (a
// QDateTimeEdit whose display format starts with MM/dd/yyyy); the boxes
// below own one each.
class DateTyping : public QObject {
public:
    DateTyping(QDateTimeEdit& box, QLineEdit& edit);

    void setLatestDate(const QDate& latest) { m_latest = latest; }
    QDate latestDate() const { return m_latest; }
    bool commit();
    QString typedText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kSections = 7;  // month, day, year, hour, minutes, seconds, AM/PM
    bool key(QKeyEvent* event);
    void begin();
    void typeDigit(QChar digit);
    void endSection(bool dateSeparator);
    void typeHalfDay(QChar letter);
    void eraseLast();
    void showTyped();
    void cancel();
    bool timeTyped() const;
    int lastSection() const;
    // Why the date typed is refused ("" when it is not).
    QString dateFault() const;
    void refuse(const QString& why);
    void moved(const QDateTime& moved);

    QDateTimeEdit& m_box;
    QLineEdit& m_edit;
    const QValidator* m_validator = nullptr;  // the spin box's, set aside while typing
    QDate m_latest;
    QDateTime m_held;  // the date (and time) last taken
    bool m_typing = false;
    bool m_refusing = false;
    int m_timeSections = 0;  // 0, 2 (hour, minutes) or 3 (and seconds)
    bool m_halfDay = false;  // the format shows AM/PM
    QString m_sections[kSections];
    int m_section = 0;
};

class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // No date after `latest` is taken (an invalid date: no limit).
    void setLatestDate(const QDate& latest) { m_typing->setLatestDate(latest); }
    QDate latestDate() const { return m_typing->latestDate(); }

    // Ends a typing still under way: true when the box holds the date typed
    // (or nothing was being typed), false when it was refused and told.
    bool commitTyping() { return m_typing->commit(); }

    // The text typed so far, while typing ("" otherwise).
    QString typedText() const { return m_typing->typedText(); }

protected:
    StepEnabled stepEnabled() const override;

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

private:
    DateTyping* m_typing;
};

} // namespace platform::ui
