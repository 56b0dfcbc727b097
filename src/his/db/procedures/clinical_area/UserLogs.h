#pragma once
// CLINICAL_AREA: reading the users' login records (tbPT_UserLogin) and the
// audit trail (tbPT_AuditTrail).
#include "his/db/Connection.h"

#include <QDate>

namespace his::db::clinical_area {

// The audit rows of the department whose date lies from FromDate to
// ToDate, both whole days included, oldest first: TRANSDATE, EmployeeID,
// Remarks. An empty employee code (trimmed) gives every employee's rows;
// another names the employee by the one rule of password/UserIds.h. A last
// date before the first gives none.
RowSet LoadUserLogs(Connection& conn, const QDate& FromDate, const QDate& ToDate, const QString& DeptCode,
                    const QString& EmployeeID);

// The login records, six columns in this order: LogKey (the row's
// logsequence), EmployeeID, Name ("LAST, FIRST MIDDLE"; "" for a code no
// employee has), LoginDate,
// LogOutDate, Remarks. Mode "3": every login, newest first (all of them:
// the viewer's type-ahead looks for a user among the rows listed); "1": the
// logins of the employee Key (named by the one rule of
// password/UserIds.h), newest first; "2": the login whose
// LogKey is Key. Unused is ignored.
RowSet sp_PT_Search_User(Connection& conn, const QString& Mode, const QString& Key, const QString& Unused);

} // namespace his::db::clinical_area
