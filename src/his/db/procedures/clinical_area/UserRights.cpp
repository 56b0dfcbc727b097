/*
 * Serves the user rights editor. It lists the active rights catalogue, reads one employee's saved
 * rights row, filters the department's active employees by a typed prefix in C++, and inserts or
 * replaces an employee's rights text. Codes the user types are resolved through password/UserIds
 * before any read or write.
 */
#include "his/db/procedures/clinical_area/UserRights.h"
#include "his/db/procedures/ProcedureValues.h"
#include "his/db/procedures/password/UserIds.h"

namespace his::db::clinical_area {

RowSet ActiveUserSettings(Connection& conn)
{
    // Sorting by LENGTH first puts "2" before "10". Codes of equal length fall back to text order.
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
    // Lastname is selected as a fourth column only for filtering and is dropped from the answer.
    // The inner join and the status test keep out employees who are inactive or outside DeptCode.
    const RowSet members = conn.query(
        QStringLiteral("SELECT m.employeeid AS ") + Dialect::alias(QStringLiteral("Employee Code"))
            + QStringLiteral(", TRIM(COALESCE(m.Lastname, '') || ', ' || COALESCE(m.Firstname, '') || ' ' || "
                             "COALESCE(m.Middlename, '')) AS ")
            + Dialect::alias(QStringLiteral("Employee Name"))
            + QStringLiteral(", m.Position AS ") + Dialect::alias(QStringLiteral("Position"))
            + QStringLiteral(", m.Lastname FROM password.tbpasswordmain m "
                             "JOIN password.tbPasswordDept d ON d.employeeid = m.employeeid AND d.DeptCode = ? "
                             "WHERE m.Status = 'A' ORDER BY m.employeeid"),
        {DeptCode.trimmed()});
    // The program folds the case, as it compares user IDs: SQL's UPPER
    // would find ñ01 by "Ñ" on one engine and not on the other.
    const QString typed = password::UserIdKey(Code);
    // The answer keeps only the first three column names.
    RowSet found(members.columns().mid(0, 3));
    // Both sides are folded with UserIdKey before the prefix test; for example, "san" matches the
    // last name "SANTOS". Rows stay in employeeid order.
    for (int r = 0; r < members.rowCount(); ++r)
        if (password::UserIdKey(members.text(r, 0)).startsWith(typed)
            || password::UserIdKey(members.text(r, 3)).startsWith(typed)) {
            const std::vector<QVariant>& row = members.row(r);
            found.appendRow({row.begin(), row.begin() + 3});
        }
    return found;
}

RowSet spPT_SaveUserRights(Connection& conn, const QString& EmployeeID, const QString& Rights,
                           const QString& SaverID)
{
    // A refusal or a failed write throws inside the transaction, so nothing is stored.
    conn.transaction([&] {
        // Resolving the code inside the transaction ties the lookup to the write. A code naming
        // nobody, or several employees, throws before the insert.
        const QString employee = password::RequireStoredUserId(
            conn, EmployeeID, QStringLiteral("No employee has the code \"%1\".").arg(EmployeeID.trimmed()));
        // On a first save this inserts. After that, the conflict on EmployeeID replaces the
        // rights, the saver and the time together.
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
