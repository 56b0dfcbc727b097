/*
 * Writes one build-file change log row. The employee and department are trimmed and checked first,
 * and a blank one throws DbError before any transaction starts. Inside the transaction the next
 * BUILDLOG number is taken and the row is inserted with the dialect's current time.
 */
#include "his/db/procedures/build_file/BuildLog.h"
#include "his/db/procedures/ProcedureValues.h"
#include "his/db/Counter.h"

namespace his::db::build_file {

RowSet spBuild_LogUserUpdate(Connection& conn, const QString& EmployeeID, const QString& DeptCode,
                             const QString& Remarks)
{
    const QString employee = EmployeeID.trimmed();
    const QString dept = DeptCode.trimmed();
    if (employee.isEmpty() || dept.isEmpty())
        throw DbError(QStringLiteral("A build-file log line needs an employee and a department."));
    conn.transaction([&] {
        const long long id = TakeSeries(conn, QStringLiteral("build_file"), QStringLiteral("BUILDLOG"));
        conn.exec(QStringLiteral("INSERT INTO build_file.tbBuildUpdateLog (LogID, EmployeeID, DeptCode, Remarks, "
                                 "TransDate) VALUES (?, ?, ?, ?, ")
                      + conn.dialect().now() + QStringLiteral(")"),
                  {id, employee, dept, NotNullText(Remarks)});
    });
    // Nothing is returned to the caller; the empty RowSet stands for no result.
    return {};
}

} // namespace his::db::build_file
