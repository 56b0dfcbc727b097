/*
 * Reads a department's audit trail between two dates and lists login records in three modes. A
 * typed employee code is resolved through password::UserIdToLookUp before it is compared with
 * stored codes. The login listing left-joins the password master to build a display name.
 */
#include "his/db/procedures/clinical_area/UserLogs.h"
#include "his/db/procedures/ProcedureValues.h"
#include "his/db/procedures/password/UserIds.h"

namespace his::db::clinical_area {

RowSet LoadUserLogs(Connection& conn, const QDate& FromDate, const QDate& ToDate, const QString& DeptCode,
                    const QString& EmployeeID)
{
    // An invalid date throws rather than quietly yielding no rows.
    if (!FromDate.isValid() || !ToDate.isValid())
        throw DbError(QStringLiteral("The audit trail is read between two dates."));
    // The resolved code is bound twice, so when it is empty the "? = ''" test lets every
    // employee's rows through.
    const QString employee = NotNullText(password::UserIdToLookUp(conn, EmployeeID));
    // The range is half-open, ending at the day after ToDate, which includes the whole last day.
    // For example, 12/01 to 12/31 reads from 12/01 up to, but not including, 01/01. AuditID orders
    // rows that share a TRANSDATE.
    return conn.query(QStringLiteral("SELECT TRANSDATE, EmployeeID, Remarks FROM clinical_area.tbPT_AuditTrail "
                                     "WHERE DeptCode = ? AND TRANSDATE >= ? AND TRANSDATE < ? "
                                     "AND (? = '' OR EmployeeID = ?) ORDER BY ")
                          + conn.dialect().inOrderMade(QStringLiteral("TRANSDATE"), {QStringLiteral("AuditID")}),
                      {DeptCode.trimmed(), FromDate, ToDate.addDays(1), employee, employee});
}

RowSet sp_PT_Search_User(Connection& conn, const QString& Mode, const QString& Key, const QString& Unused)
{
    // The CASE gives "" when no master row matches. TRIM drops the trailing space left by an empty
    // middle name, so "CRUZ, JUAN " becomes "CRUZ, JUAN".
    Q_UNUSED(Unused);
    // Quoted names, so both engines give the columns as spelt here.
    const QString select =
        QStringLiteral("SELECT l.logsequence AS %1, l.EmployeeID AS %2, "
                       "CASE WHEN m.employeeid IS NULL THEN '' ELSE TRIM(COALESCE(m.Lastname, '') || ', ' || "
                       "COALESCE(m.Firstname, '') || ' ' || COALESCE(m.Middlename, '')) END AS %3, "
                       "l.LoginDate AS %4, l.LogOutDate AS %5, l.Remarks AS %6 "
                       "FROM clinical_area.tbPT_UserLogin l LEFT JOIN password.tbpasswordmain m "
                       "ON m.employeeid = l.EmployeeID ")
            .arg(Dialect::alias(QStringLiteral("LogKey")), Dialect::alias(QStringLiteral("EmployeeID")),
                 Dialect::alias(QStringLiteral("Name")), Dialect::alias(QStringLiteral("LoginDate")),
                 Dialect::alias(QStringLiteral("LogOutDate")), Dialect::alias(QStringLiteral("Remarks")));
    const QString mode = Mode.trimmed();
    const QString key = Key.trimmed();
    // Mode and key are compared trimmed, so " 3" lists every login.
    if (mode == QLatin1String("3"))
        return conn.query(select + QStringLiteral("ORDER BY l.logsequence DESC"));
    if (mode == QLatin1String("1"))
        return conn.query(select + QStringLiteral("WHERE l.EmployeeID = ? ORDER BY l.logsequence DESC"),
                          {password::UserIdToLookUp(conn, key)});
    if (mode == QLatin1String("2")) {
        // A key that is not a number yields these six columns with no rows, not an error.
        const RowSet none(QStringList{QStringLiteral("LogKey"), QStringLiteral("EmployeeID"), QStringLiteral("Name"),
                                      QStringLiteral("LoginDate"), QStringLiteral("LogOutDate"), QStringLiteral("Remarks")});
        // 18 digits always fit a long long, whose maximum has 19, so toLongLong cannot overflow.
        // "12a" or a 19-digit key gives none.
        if (!OnlyDigits(key) || key.size() > 18)
            return none;
        return conn.query(select + QStringLiteral("WHERE l.logsequence = ?"), {key.toLongLong()});
    }
    // Any other mode, the empty one included, throws and quotes Mode untrimmed.
    throw DbError(QStringLiteral("Unknown way of listing the login records: \"%1\".").arg(Mode));
}

} // namespace his::db::clinical_area
