/*
 * Keeps the rows of tbPT_UserLogin. A login inserts a row numbered from the "LOGIN" series and
 * returns that number. A remarks update or a logout targets the employee's newest row with no
 * LogOutDate, so once a logout closes it, any older row still open becomes the next target.
 */
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "his/db/Counter.h"

namespace his::db::clinical_area {

namespace {

// The newest open row of an employee, as a sub-select both engines accept.
const QString kOpenRow = QStringLiteral(
    "logsequence = (SELECT MAX(logsequence) FROM clinical_area.tbPT_UserLogin "
    "WHERE EmployeeID = ? AND LogOutDate IS NULL)");

} // namespace

RowSet SP_PT_UserLogin(Connection& conn, const QString& Workstation, const QString& EmployeeID,
                       const QString& Remarks, const QDateTime& LoginDate, const QString& Unused)
{
    Q_UNUSED(Unused);
    const QString employee = EmployeeID.trimmed();
    // The code is trimmed before the check and stored trimmed, so a blank code is refused and
    // kOpenRow's comparison against trimmed codes finds the row.
    if (employee.isEmpty())
        throw DbError(QStringLiteral("A login record needs an employee."));
    if (!LoginDate.isValid())
        throw DbError(QStringLiteral("A login record needs the date and time of the login."));
    // Taking the series number and inserting the row run in one transaction.
    return conn.transaction([&] {
        const long long sequence = TakeSeries(conn, QStringLiteral("clinical_area"), QStringLiteral("LOGIN"));
        conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserLogin "
                                 "(logsequence, EmployeeID, LoginDate, LogOutDate, Remarks, Workstation) "
                                 "VALUES (?, ?, ?, NULL, ?, ?)"),
                  {sequence, employee, LoginDate, Remarks, Workstation.trimmed()});
        // The answer is built from the taken number rather than read back: one row, one column.
        RowSet rs(QStringList{QStringLiteral("logsequence")});
        rs.appendRow({QVariant(sequence)});
        return rs;
    });
}

RowSet SP_PT_UserLogin_Update(Connection& conn, const QString& EmployeeID)
{
    // The code is bound only inside the sub-select. With no open row, MAX yields Null and
    // "logsequence = Null" matches nothing, so nothing changes.
    conn.exec(QStringLiteral("UPDATE clinical_area.tbPT_UserLogin SET LogOutDate = ") + conn.dialect().now()
                  + QStringLiteral(" WHERE ") + kOpenRow,
              {EmployeeID.trimmed()});
    return {};
}

RowSet sp_PT_UpdateLogRemarks(Connection& conn, const QString& EmployeeID, const QString& Remarks)
{
    // Parameters bind in text order: Remarks for SET, then the employee code inside kOpenRow.
    conn.exec(QStringLiteral("UPDATE clinical_area.tbPT_UserLogin SET Remarks = ? WHERE ") + kOpenRow,
              {Remarks, EmployeeID.trimmed()});
    return {};
}

} // namespace his::db::clinical_area
