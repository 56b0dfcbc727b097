/*
 * Reads an ID's billing date and clearance flags in one query. The UNION ALL looks up the trimmed
 * ID, bound once per branch, in admissions and visits alike. The LEFT JOIN keeps the row when
 * tbPatient2 has none.
 */
#include "his/db/procedures/patient_data/OrderAccount.h"

namespace his::db::patient_data {

RowSet OrderAccount(Connection& conn, const QString& IdNum)
{
    const QString id = IdNum.trimmed();
    return conn.query(
        QStringLiteral("SELECT a.BillingDate, f.OkeyPT, f.OkeyLab, f.OkeyUltra, f.OkeyXray, f.OkeyCT, f.OkeyRTS, f.OkeyAU, "
                       "f.OkeyHS, f.OkeyNU FROM (SELECT IdNum, BillingDate FROM patient_data.tbPatient WHERE IdNum = ? "
                       "UNION ALL SELECT IdNum, BillingDate FROM patient_data.tbOutPatient WHERE IdNum = ?) a "
                       "LEFT JOIN patient_data.tbPatient2 f ON f.Idnum = a.IdNum"),
        {id, id});
}

} // namespace his::db::patient_data
