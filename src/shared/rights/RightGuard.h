#pragma once
// The right that governs an action, checked where the action runs. A save
// checks the right of the user it posts as inside its own transaction, so a
// user who reached the window by any road is refused there with nothing
// written; a window that opens a posting road refuses before it opens.
//
// A known limit: rights, access codes, the administration gate and the
// audit trail are the program's own checks. Every workstation logs on to
// PostgreSQL with one role, which may read and write every table (the
// hashes of passwords and access codes included), so a user who copies that
// role's password into another client passes by all of them. Closing it
// needs a role per user, or a layer on the server that owns the writes.
#include "his/dberror/DbError.h"
#include "shared/rights/RightCodes.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace his::db { class Connection; }

namespace shared {

// The name a refusal gives a right, its name in the program's rights
// catalogue: "Post Charges" for 3.
QString RightName(Right right);

// "User 0005 does not have the right \"Post Charges\" (right 3)."
QString MissingRightText(const QString& employeeCode, Right right);
// The refusal of an action any one of several rights allows: "User 0005
// does not have any of the rights \"Result Entry\" (right 7) or ..."; the
// text of the one right when there is one.
QString MissingRightText(const QString& employeeCode, const std::vector<Right>& anyOf);

// A save refused because the user it runs as lacks its right. The
// transaction it is thrown from rolls back like any failed save.
class RightRefused : public his::db::DbError {
public:
    RightRefused(const QString& employeeCode, Right right);
    RightRefused(const QString& employeeCode, const std::vector<Right>& anyOf);
    // The right refused (the first of them when any of several would do).
    Right right() const { return m_rights.front(); }
    const std::vector<Right>& rights() const { return m_rights; }

private:
    std::vector<Right> m_rights;
};

// Whether the employee holds the right, read afresh as the windows read
// rights (the working table, refreshed from the saved rights).
bool UserHoldsRight(his::db::Connection& conn, const QString& employeeCode, Right right);
// Whether the employee holds at least one of the rights, read as above.
bool UserHoldsAnyRight(his::db::Connection& conn, const QString& employeeCode, const std::vector<Right>& anyOf);

// Throws RightRefused unless the employee's saved rights hold the right. A
// save calls it first inside its transaction: one read of the saved rights
// themselves, nothing written.
void RequireRight(his::db::Connection& conn, const QString& employeeCode, Right right);
// The same for an action that any one of several rights allows (the roads
// into one window that each have a right of their own).
void RequireAnyRight(his::db::Connection& conn, const QString& employeeCode, const std::vector<Right>& anyOf);

// The check of a window that opens a posting road: true when the employee
// holds the right; otherwise the refusal (or the failure to read the
// rights) is shown and nothing opens.
bool MayOpen(his::db::Connection& conn, const QString& employeeCode, Right right);

// The logged-in employee's code, trimmed.
QString LoggedInEmployee();

// Whose right a window's gate checks: the logged-in employee's, or that of
// the user the access-code dialog accepted just before (the window is opened
// after it), the logged-in employee's when none was.
enum class GateUser { LoggedIn, Validated };
// A gate for the window registry (WindowRegistry::setGate): the window opens
// only for a user holding the right. Without a connection nothing can be
// posted, and the gate lets the window open.
std::function<bool(QWidget*)> RightGate(Right right, GateUser user = GateUser::LoggedIn);

} // namespace shared
