#pragma once
// The login record of the department's program: one row of
// clinical_area.tbPT_UserLogin per login. The open row of an employee is the
// newest one whose LogOutDate is Null; the log remarks go there and the
// exit closes it.
#include "his/db/Connection.h"

namespace his::db::clinical_area {

// Opens a login row: a new logsequence, LogOutDate Null. Returns one row
// with the new logsequence (ours; the program's own caller keeps it).
RowSet SP_PT_UserLogin(Connection& conn, const QString& Workstation, const QString& EmployeeID,
                       const QString& Remarks, const QDateTime& LoginDate, const QString& Unused);

// Closes the employee's open row at the server's time. No open row: no
// change, no error.
RowSet SP_PT_UserLogin_Update(Connection& conn, const QString& EmployeeID);

// Replaces the Remarks of the employee's open row with the whole
// accumulated text (stored as given, never trimmed). No open row: no change.
RowSet sp_PT_UpdateLogRemarks(Connection& conn, const QString& EmployeeID, const QString& Remarks);

} // namespace his::db::clinical_area
