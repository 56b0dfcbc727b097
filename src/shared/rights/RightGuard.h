#pragma once
// The right that governs an action, checked where the action runs. A save
// checks the right of the user it posts as inside its own transaction, so a
// user who reached the window by any road is refused there with nothing
// written; a window that opens a posting road refuses before it opens.
#include "his/db/DbError.h"
#include "shared/rights/RightCodes.h"

#include <QString>
#include <functional>

class QWidget;

namespace his::db { class Connection; }

namespace shared {

// The name a refusal gives a right, its name in the program's rights
// catalogue: "Post Charges" for 3.
QString RightName(Right right);

// "User 0005 does not have the right \"Post Charges\" (right 3)."
QString MissingRightText(const QString& employeeCode, Right right);

// A save refused because the user it runs as lacks its right. The
// transaction it is thrown from rolls back like any failed save.
class RightRefused : public his::db::DbError {
public:
    RightRefused(const QString& employeeCode, Right right);
    Right right() const { return m_right; }

private:
    Right m_right;
};

// Whether the employee holds the right, read afresh as the windows read
// rights (the working table, refreshed from the saved rights).
bool UserHoldsRight(his::db::Connection& conn, const QString& employeeCode, Right right);

// Throws RightRefused unless the employee's saved rights hold the right. A
// save calls it first inside its transaction: one read of the saved rights
// themselves, nothing written.
void RequireRight(his::db::Connection& conn, const QString& employeeCode, Right right);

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
