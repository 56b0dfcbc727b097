/*
 * Reads every admission and qualifying out-patient visit of a patient in one query and reshapes
 * them into the four display columns, formatting dates with DateTimeText.
 */
#include "his/components/Confinement.h"

namespace his::components {

QString Confinement::DateTimeText(const QDateTime& when)
{
    // An invalid (Null) date gives an empty string; times are on the 12-hour clock with AM or PM.
    return when.isValid() ? when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : QString();
}

db::RowSet Confinement::GetConfinementPeriod(db::Connection& conn, const QString& hospNum, const QDateTime&) const
{
    const QString hosp = hospNum.trimmed();
    // Sorted by admission date newest first, then Kind puts an admission (0) before a visit (1) of
    // the same time, then higher numbers first. Only visit numbers ending in "B" are kept. The
    // third argument is not used.
    const db::RowSet stays = conn.query(
        QStringLiteral("SELECT IdNum, AdmDate, DcrDate, RoomID, 0 AS Kind FROM patient_data.tbPatient WHERE HospNum = ? "
                       "UNION ALL "
                       "SELECT IdNum, AdmDate, DcrDate, 'OPD', 1 FROM patient_data.tbOutPatient "
                       "WHERE HospNum = ? AND IdNum LIKE '%B' "
                       "ORDER BY 2 DESC, 5, 1 DESC"),
        {hosp, hosp});
    db::RowSet out({QStringLiteral("Admision No."), QStringLiteral("Admision Date/Time"),
                    QStringLiteral("Discharged Date/Time"), QStringLiteral("Room")});
    out.reserve(size_t(stays.rowCount()));
    // A Null string value, used for a stay not yet discharged.
    const QVariant none(QMetaType(QMetaType::QString));
    for (int r = 0; r < stays.rowCount(); ++r) {
        const QDateTime discharged = stays.dateTime(r, QStringLiteral("DcrDate"));
        out.appendRow({stays.value(r, 0), DateTimeText(stays.dateTime(r, QStringLiteral("AdmDate"))),
                       discharged.isValid() ? QVariant(DateTimeText(discharged)) : none, stays.value(r, 3)});
    }
    return out;
}

} // namespace his::components
