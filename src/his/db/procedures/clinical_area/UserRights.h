#pragma once
// CLINICAL_AREA: what the user rights editor reads and writes: the active
// rights of the catalogue (tbPT_UserSettings), the department's employees,
// and the saved rights text of one employee (tbPT_UserRights).
#include "his/db/Connection.h"

namespace his::db::clinical_area {

// The active rows of the rights catalogue (ItemID, Description, Status), in
// the order of their codes (2 before 10).
RowSet ActiveUserSettings(Connection& conn);

// The employee's saved-rights row (EmployeeID, EmployeeRights, UpdatedBy,
// UpdatedAt); no row when nothing was ever saved. The code names the
// employee by the one rule of password/UserIds.h.
RowSet SavedUserRightsRow(Connection& conn, const QString& EmployeeID);

// The active employees of the department (password.tbPasswordDept) whose
// code or last name starts with Code (trimmed; an empty text lists them
// all; letters compared case-folded, as user IDs are in
// password/UserIds.h), by code: "Employee Code", "Employee Name" ("LAST, FIRST MIDDLE"),
// "Position".
RowSet spPT_SearchPTUsers(Connection& conn, const QString& DeptCode, const QString& Code);

// Makes Rights the employee's saved rights text, recording SaverID and the
// server's time, under the employee's code as stored (a typed code names
// the employee by the one rule of password/UserIds.h). A code that names
// nobody in password.tbpasswordmain, or several, is refused with a DbError
// and nothing is written. Joins the caller's
// transaction (the editor writes its build-file log line in the same one).
RowSet spPT_SaveUserRights(Connection& conn, const QString& EmployeeID, const QString& Rights,
                           const QString& SaverID);

} // namespace his::db::clinical_area
