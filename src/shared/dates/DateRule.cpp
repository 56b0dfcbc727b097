/*
 * Checks entered dates against today, the present moment and the patient's birth. CheckDate asks
 * its DateFacts only for what a date's kind needs. PatientDateFacts queries each fact on first use
 * and keeps it, so several checks for one patient run each query once.
 */
#include "shared/dates/DateRule.h"
#include "his/db/Connection.h"
#include "his/db/procedures/patient_data/BirthDate.h"

#include <algorithm>

namespace shared {

namespace {

const QString kDay = QStringLiteral("MM/dd/yyyy");

DateRefusal refuse(const EnteredDate& d, DateFault fault, const QString& why)
{
    // Builds the subject, the entered date in its own format, a comma, the reason and a period,
    // then the ask if one is given.
    QString text = d.subject + u' ' + d.value.toString(d.format) + QStringLiteral(", ") + why + u'.';
    if (!d.ask.isEmpty())
        text += u' ' + d.ask;
    return {fault, text};
}

bool isMoment(DateKind kind) { return kind == DateKind::DoneAt; }

// DoneAt counts both as a moment and as done; BirthDate is neither, so it only faces the today
// check.
bool isDone(DateKind kind) { return kind == DateKind::DoneOn || kind == DateKind::DoneAt; }

} // namespace

QDateTime PresentMoment(his::db::Connection& conn)
{
    // Taking the later clock means a workstation behind the server, or a server behind the
    // workstation, still accepts what was done just now.
    return std::max(conn.serverNow(), QDateTime::currentDateTime());
}

PatientDateFacts::PatientDateFacts(his::db::Connection& conn, QString hospNum)
    : m_conn(conn), m_hospNum(std::move(hospNum))
{
}

QDateTime PatientDateFacts::PresentMoment()
{
    if (!m_now)
        m_now = shared::PresentMoment(m_conn);
    return *m_now;
}

QDate PatientDateFacts::BirthDate()
{
    // An invalid birth date is kept as well, so a patient with none recorded is queried only once.
    if (!m_birth)
        m_birth = his::db::patient_data::PatientBirthDate(m_conn, m_hospNum);
    return *m_birth;
}

std::optional<DateRefusal> CheckDate(const EnteredDate& d, DateFacts& facts)
{
    // Only the day is compared with the birth, so a moment at any time on the day of birth passes.
    const QDate day = d.value.date();
    // Asked before any other fact, for every kind of date.
    const QDateTime now = facts.PresentMoment();
    if (isMoment(d.kind)) {
        if (d.value > now)
            return refuse(d, DateFault::AfterPresentMoment,
                          QStringLiteral("after the present moment (%1)").arg(now.toString(d.format)));
    } else if (day > now.date()) {
        return refuse(d, DateFault::AfterToday, QStringLiteral("after today (%1)").arg(now.date().toString(kDay)));
    }
    // A birth date returns here, before BirthDate is asked, so no patient query runs for it.
    if (!isDone(d.kind))
        return std::nullopt;

    const QDate birth = facts.BirthDate();
    if (birth.isValid() && day < birth)
        return refuse(d, DateFault::BeforeBirth,
                      QStringLiteral("before the patient was born (%1)").arg(birth.toString(kDay)));
    return std::nullopt;
}

QString EmptyPeriodNote(const QDate& start, const QDate& end, const QString& listed)
{
    // An end on the start day is a valid period; an unset date gives no note.
    if (!start.isValid() || !end.isValid() || end >= start)
        return {};
    return QStringLiteral("No %1 are listed: the end date %2 is before the start date %3. Set the end date on or after "
                          "the start date.")
        .arg(listed, end.toString(kDay), start.toString(kDay));
}

} // namespace shared
