#include "his/db/procedures/clinical_area/UserRights.h"
#include "his/db/procedures/ProcedureValues.h"
#include "his/db/procedures/password/UserIds.h"

namespace his::db::clinical_area {

RowSet ActiveUserSettings(Connection& conn)
{
    return conn.query(QStringLiteral("SELECT ItemID, Description, Status FROM clinical_area.tbPT_UserSettings "
                                     "WHERE Status = 'A' ORDER BY LENGTH(ItemID), ItemID"));
}

RowSet SavedUserRightsRow(Connection& conn, const QString& EmployeeID)
{
    return conn.query(QStringLiteral("SELECT EmployeeID, EmployeeRights, UpdatedBy, UpdatedAt "
                                     "FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ?"),
                      {password::UserIdToLookUp(conn, EmployeeID)});
}

RowSet spPT_SearchPTUsers(Connection& conn, const QString& DeptCode, const QString& Code)
{
    const QString pattern = Dialect::prefixPattern(Code.trimmed());
    return conn.query(
        QStringLiteral("SELECT m.employeeid AS ") + Dialect::alias(QStringLiteral("Employee Code"))
            + QStringLiteral(", TRIM(COALESCE(m.Lastname, '') || ', ' || COALESCE(m.Firstname, '') || ' ' || "
                             "COALESCE(m.Middlename, '')) AS ")
            + Dialect::alias(QStringLiteral("Employee Name"))
            + QStringLiteral(", m.Position AS ") + Dialect::alias(QStringLiteral("Position"))
            + QStringLiteral(" FROM password.tbpasswordmain m "
                             "JOIN password.tbPasswordDept d ON d.employeeid = m.employeeid AND d.DeptCode = ? "
                             "WHERE m.Status = 'A' AND (")
            + Dialect::likePrefix(QStringLiteral("m.employeeid")) + QStringLiteral(" OR ")
            + Dialect::likePrefix(QStringLiteral("m.Lastname")) + QStringLiteral(") ORDER BY m.employeeid"),
        {DeptCode.trimmed(), pattern, pattern});
}

RowSet spPT_SaveUserRights(Connection& conn, const QString& EmployeeID, const QString& Rights,
                           const QString& SaverID)
{
    conn.transaction([&] {
        const QString employee = password::RequireStoredUserId(
            conn, EmployeeID, QStringLiteral("No employee has the code \"%1\".").arg(EmployeeID.trimmed()));
        conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserRights (EmployeeID, EmployeeRights, UpdatedBy, "
                                 "UpdatedAt) VALUES (?, ?, ?, ")
                      + conn.dialect().now()
                      + QStringLiteral(") ON CONFLICT (EmployeeID) DO UPDATE SET EmployeeRights = excluded.EmployeeRights, "
                                       "UpdatedBy = excluded.UpdatedBy, UpdatedAt = excluded.UpdatedAt"),
                  {employee, NotNullText(Rights), SaverID.trimmed()});
    });
    return {};
}

} // namespace his::db::clinical_area
