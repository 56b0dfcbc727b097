/*
 * Answers two questions a late charge asks of an admission or visit. patientTable chooses
 * tbPatient for an all-digit IdNum and tbOutPatient otherwise. Both readers trim the ID and bind
 * it; only table and column names from fixed literals are spliced into the SQL.
 */
#include "his/db/procedures/patient_data/LateCharges.h"
#include "his/db/PatientKeys.h"

namespace his::db::patient_data {

namespace {

QString patientTable(const QString& idNum)
{
    return IsAllDigits(idNum) ? QStringLiteral("patient_data.tbPatient") : QStringLiteral("patient_data.tbOutPatient");
}

} // namespace

LateChargeState LateChargesOf(Connection& conn, const QString& idNum)
{
    const QString id = idNum.trimmed();
    const RowSet rs = conn.query(QStringLiteral("SELECT Latecharges FROM ") + patientTable(id)
                                     + QStringLiteral(" WHERE IdNum = ?"),
                                 {id});
    if (rs.isEmpty())
        return LateChargeState::NoRow;
    const QVariant v = rs.value(0, 0);
    // Only a non-Null value that converts to 0 closes the account; Null or any nonzero value reads
    // as Open.
    return (!v.isNull() && v.toInt() == 0) ? LateChargeState::Closed : LateChargeState::Open;
}

std::optional<QString> CompanyOfPatientAccount(Connection& conn, const QString& idNum)
{
    const QString id = idNum.trimmed();
    const QString account = IsAllDigits(id) ? QStringLiteral("a.AccountNum1") : QStringLiteral("a.AccountNum");
    // The inner join gives no row when the account has no company row, which yields nullopt.
    // Column 0 is the coalesced Company.
    const RowSet rs = conn.query(QStringLiteral("SELECT COALESCE(c.Company, '') AS Company FROM ") + patientTable(id)
                                     + QStringLiteral(" a JOIN build_file.tbCoCompany c ON c.AccountNum = ") + account
                                     + QStringLiteral(" WHERE a.IdNum = ?"),
                                 {id});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(0, 0);
}

} // namespace his::db::patient_data
