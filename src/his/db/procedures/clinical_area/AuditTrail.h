#pragma once
// The audit trail: one row of clinical_area.tbPT_AuditTrail per audited
// change (department, employee, remarks), stamped with the server's time.
#include "his/db/Connection.h"

namespace his::db::clinical_area {

// Inserts one audit row. Joins the caller's transaction, so an entry commits
// or rolls back with the change it records. Remarks are stored as given.
RowSet spSaveUserLogs(Connection& conn, const QString& DeptCode, const QString& EmployeeID, const QString& Remarks);

} // namespace his::db::clinical_area
