#pragma once
// PASSWORD: what the reports print under the preparer's name.
#include "his/db/Connection.h"

namespace his::db::password {

// The employee's position (the code is trimmed); "" when the employee is not
// on record or has no position.
QString GetPosition(Connection& conn, const QString& employeeId);

} // namespace his::db::password
