#pragma once
// The access check of the access-code dialog: a named user confirms an
// action with a personal access code, sent enciphered (AccessCodeCipher.h).
#include "his/db/Connection.h"

namespace his::db::clinical_area {

// The department code of the program's users in password.tbPasswordDept
// when clinical_area.tbHospitalInfo has no row to name it.
inline const QString kRehabilitationPasswordDept = QStringLiteral("24");

// Deciphers AccessCode with the installed cipher and verifies it against
// the employee's salted AccessCodeHash. The user must be active and belong
// to the department named by tbHospitalInfo.PasswordDeptCode. The user ID
// names a user by the one rule of password/UserIds.h. Accepted: one row
// with LastName, FirstName, MiddleName (Nulls kept) and EmployeeID, the ID
// as stored, which is the one the audit entries name. Refused: no row,
// the same answer and the same time for an unknown user, a wrong code, an
// inactive user and a user of another department.
RowSet spPT_CheckUserAccess(Connection& conn, const QString& UserID, const QString& AccessCode);

} // namespace his::db::clinical_area
