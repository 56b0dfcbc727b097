/*
 * Looks up a patient's birth date in the patient master by trimmed number, and gives an invalid
 * date on any miss.
 */
#include "his/db/procedures/patient_data/BirthDate.h"

namespace his::db::patient_data {

QDate PatientBirthDate(Connection& conn, const QString& hospNum)
{
    const QString number = hospNum.trimmed();
    // An empty number skips the query.
    if (number.isEmpty())
        return {};
    const RowSet rows =
        conn.query(QStringLiteral("SELECT BirthDate FROM patient_data.tbmaster WHERE HospNum = ?"), {number});
    return rows.isEmpty() ? QDate() : rows.date(0, QStringLiteral("BirthDate"));
}

} // namespace his::db::patient_data
