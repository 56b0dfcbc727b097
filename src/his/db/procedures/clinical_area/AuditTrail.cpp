/*
 * Writes one audit row per call, numbered from the clinical_area AUDIT counter series and stamped
 * with the database's current time.
 */
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "his/db/Counter.h"

namespace his::db::clinical_area {

RowSet spSaveUserLogs(Connection& conn, const QString& DeptCode, const QString& EmployeeID, const QString& Remarks)
{
    const QString dept = DeptCode.trimmed();
    const QString employee = EmployeeID.trimmed();
    // Checked before the transaction, so a refused entry takes no audit number.
    if (dept.isEmpty() || employee.isEmpty())
        throw DbError(QStringLiteral("An audit entry needs a department and an employee."));
    conn.transaction([&] {
        const long long id = TakeSeries(conn, QStringLiteral("clinical_area"), QStringLiteral("AUDIT"));
        conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPT_AuditTrail (AuditID, TRANSDATE, DeptCode, EmployeeID, "
                                 "Remarks) VALUES (?, ")
                      + conn.dialect().now() + QStringLiteral(", ?, ?, ?)"),
                  {id, dept, employee, Remarks});
    });
    // Always an empty RowSet; the caller is not given the new AuditID.
    return {};
}

} // namespace his::db::clinical_area
