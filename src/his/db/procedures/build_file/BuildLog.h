#pragma once
// BUILD_FILE: the hospital's log of changes made to build files and user
// rights (tbBuildUpdateLog), kept for the hospital's audit.
#include "his/db/Connection.h"

namespace his::db::build_file {

// Inserts one log row stamped with the server's time. Joins the caller's
// transaction, so the line commits or rolls back with the change it names.
RowSet spBuild_LogUserUpdate(Connection& conn, const QString& EmployeeID, const QString& DeptCode,
                             const QString& Remarks);

} // namespace his::db::build_file
