#pragma once
// The rule that keeps dates that cannot be out of the records: a patient
// born after today, something done (a vital sign, a treatment, a result, a
// note) after the present moment or before the patient was born, a
// treatment outside the month of its sheet, and a due date before its alert
// date. The rule touches no database: what it needs to know it asks of a
// DateFacts, only when a check needs it, so a date that needs no patient
// runs no query for one.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace his::db { class Connection; }

namespace shared {

// What an entered date stands for, and so the checks it must pass.
enum class DateKind {
    BirthDate,  // a patient's birth: not after today
    DoneOn,     // the day something was done: not after today, not before the birth
    DoneAt,     // the moment something was done: not after the present moment, not before the day of birth
    SheetDay,   // a treatment on a monthly sheet: as DoneOn, and within the sheet's month
    DueDate,    // not before the alert date
};

// What the rule asks; a check asks only what it needs.
class DateFacts {
public:
    virtual ~DateFacts() = default;
    // The present moment; today is its date.
    virtual QDateTime PresentMoment() = 0;
    // The patient's date of birth; invalid when none is recorded.
    virtual QDate BirthDate() = 0;
    // A day of the sheet's month.
    virtual QDate SheetMonth() = 0;
    virtual QDate AlertDate() = 0;
};

// Facts the caller already holds; an unset date is invalid.
struct KnownDateFacts : DateFacts {
    QDateTime now;
    QDate birth;
    QDate month;
    QDate alert;
    QDateTime PresentMoment() override { return now; }
    QDate BirthDate() override { return birth; }
    QDate SheetMonth() override { return month; }
    QDate AlertDate() override { return alert; }
};

// The present moment a record is held to: the later of the database server's
// clock and the workstation's, so that neither clock running a little behind
// the other refuses what was done just now.
QDateTime PresentMoment(his::db::Connection& conn);

// Facts of one patient, read from the database when first asked: the present
// moment (PresentMoment) and the birth date of the patient `hospNum` (none
// for an empty number). The sheet's month and the alert date are the
// window's, set before the check.
class PatientDateFacts : public DateFacts {
public:
    PatientDateFacts(his::db::Connection& conn, QString hospNum);
    QDate month;
    QDate alert;
    QDateTime PresentMoment() override;
    QDate BirthDate() override;
    QDate SheetMonth() override { return month; }
    QDate AlertDate() override { return alert; }

private:
    his::db::Connection& m_conn;
    QString m_hospNum;
    std::optional<QDateTime> m_now;
    std::optional<QDate> m_birth;
};

// A date as the user entered it, and how a refusal names it.
struct EnteredDate {
    DateKind kind = DateKind::DoneOn;
    QDateTime value;  // a date alone is its midnight
    QString subject;  // what the refusal begins with: "The treatment date is", "These vital signs are dated"
    QString format;   // how the refusal writes the dates: "MM/dd/yyyy", "MM/dd/yyyy hh:mm AP"
    QString ask;      // what the refusal ends with: "Enter the date the treatment was given." (may be empty)
};

enum class DateFault { AfterToday, AfterPresentMoment, BeforeBirth, OutsideSheetMonth, BeforeAlertDate };

struct DateRefusal {
    DateFault fault;
    QString text;  // in words, naming the date and the limit it broke
};

// The first check the date fails, in this order: after today (after the
// present moment for a moment), before the day of birth, outside the sheet's
// month, before the alert date; nullopt when it passes. A fact the rule
// finds invalid (no birth date recorded, no alert date) holds nothing back.
std::optional<DateRefusal> CheckDate(const EnteredDate& date, DateFacts& facts);

// Why a list of the period from `start` to `end` is empty when the period
// ends before it starts, naming what the list holds ("assessments"); "" for
// a period that can hold something.
QString EmptyPeriodNote(const QDate& start, const QDate& end, const QString& listed);

} // namespace shared
