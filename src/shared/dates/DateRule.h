#pragma once
// The rule that keeps dates that cannot be out of the records: a patient
// born after today, and something done (a vital sign, a treatment, a result,
// a note) after the present moment or before the patient was born. Dates that
// are plans (a gym sheet's alert and due dates, a schedule) are not judged.
// The rule touches no database: what it needs to know it asks of a
// DateFacts, only when a check needs it, so a date that needs no patient
// runs no query for one.
//
// Each window checks its dates at its save, before the access code is asked
// and before anything is written, and says which box in its own label's
// words, the focus on it. No window sets a latest date on these boxes: a
// window left open past midnight would then refuse today. Nothing else is
// judged: a gym sheet's due date before its alert date is saved as set, and
// a treatment date outside the sheet's month is sent as it stands (the save
// keeps it under its own month).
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
};

// What the rule asks; a check asks only what it needs.
class DateFacts {
public:
    virtual ~DateFacts() = default;
    // The present moment; today is its date.
    virtual QDateTime PresentMoment() = 0;
    // The patient's date of birth; invalid when none is recorded.
    virtual QDate BirthDate() = 0;
};

// Facts the caller already holds; an unset date is invalid.
struct KnownDateFacts : DateFacts {
    QDateTime now;
    QDate birth;
    QDateTime PresentMoment() override { return now; }
    QDate BirthDate() override { return birth; }
};

// The present moment a record is held to: the later of the database server's
// clock and the workstation's, so that neither clock running a little behind
// the other refuses what was done just now.
QDateTime PresentMoment(his::db::Connection& conn);

// Facts of one patient, read from the database when first asked: the present
// moment (PresentMoment) and the birth date of the patient `hospNum` (none
// for an empty number).
class PatientDateFacts : public DateFacts {
public:
    PatientDateFacts(his::db::Connection& conn, QString hospNum);
    QDateTime PresentMoment() override;
    QDate BirthDate() override;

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

enum class DateFault { AfterToday, AfterPresentMoment, BeforeBirth };

struct DateRefusal {
    DateFault fault;
    QString text;  // in words, naming the date and the limit it broke
};

// The first check the date fails, in this order: after today (after the
// present moment for a moment), before the day of birth; nullopt when it
// passes. A patient without a recorded birth date is held to no earliest day.
std::optional<DateRefusal> CheckDate(const EnteredDate& date, DateFacts& facts);

// Why a list of the period from `start` to `end` is empty when the period
// ends before it starts, naming what the list holds ("assessments"); "" for
// a period that can hold something.
QString EmptyPeriodNote(const QDate& start, const QDate& end, const QString& listed);

} // namespace shared
