#pragma once
// CLINICAL_AREA: reading the users' login records (tbPT_UserLogin) and the
// audit trail (tbPT_AuditTrail).
#include "his/db/Connection.h"
#include "his/db/ListPages.h"

#include <QDate>
#include <functional>
#include <optional>

namespace his::db::clinical_area {

// The audit rows of the department whose date lies from FromDate to
// ToDate, both whole days included, oldest first: TRANSDATE, EmployeeID,
// Remarks. An empty employee code (trimmed) gives every employee's rows;
// another names the employee by the one rule of password/UserIds.h. A last
// date before the first gives none.
RowSet LoadUserLogs(Connection& conn, const QDate& FromDate, const QDate& ToDate, const QString& DeptCode,
                    const QString& EmployeeID);
// The same rows as a statement (his/db/ListPages.h), for the audit viewer to
// read as it shows them, in the order its header asks for: by date (oldest
// first, or newest first), or by remark (in code-point order either way,
// the rows of one remark oldest first).
struct AuditSort {
    enum class By { Date, Remarks };
    By by = By::Date;
    bool descending = false;
};
ListStatement AuditRows(Connection& conn, const QDate& FromDate, const QDate& ToDate, const QString& DeptCode,
                        const QString& EmployeeID, AuditSort sort);

// The login records, six columns in this order: LogKey (the row's
// logsequence), EmployeeID, Name ("LAST, FIRST MIDDLE"; "" for a code no
// employee has), LoginDate,
// LogOutDate, Remarks. Mode "3": every login, newest first; "1": the
// logins of the employee Key (named by the one rule of
// password/UserIds.h), newest first; "2": the login whose
// LogKey is Key. Unused is ignored.
RowSet sp_PT_Search_User(Connection& conn, const QString& Mode, const QString& Key, const QString& Unused);
// The list of modes "3" and "1" as its statement (his/db/ListPages.h), for
// the viewer to read as it shows it.
ListStatement UserLogins(Connection& conn, const QString& Mode, const QString& Key);
// The LogKey of the newest login in that list before the LogKey `before`
// whose employee code (as stored) `matches` accepts; nullopt when none does.
// The viewer's type-ahead finds with it a user among the rows it has not
// read yet.
std::optional<long long> NewestLoginOf(Connection& conn, const QString& Mode, const QString& Key,
                                       const std::function<bool(const QString&)>& matches, long long before);

} // namespace his::db::clinical_area
