#pragma once
// CLINICAL_AREA: the saved user rights of an employee as rows of the
// working table tbPT_DumpUserRights.
#include "his/db/Connection.h"

namespace his::db::clinical_area {

// Rewrites the employee's rows of tbPT_DumpUserRights from the saved rights
// text of tbPT_UserRights ("|1|3|12"): one row per non-empty code, a
// repeated code once, none when nothing is saved. Runs in one transaction
// (or joins the caller's) and locks the employee's saved-rights row first,
// so two sessions of one employee refill the table one after the other.
// Gives no rows.
RowSet spPT_GetSavedUserRights(Connection& conn, const QString& employeeID);

} // namespace his::db::clinical_area
