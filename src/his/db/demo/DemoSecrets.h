#pragma once
// The demo hospital's secrets are public. A database that still accepts one
// of them is open to anybody who has read the demo's instructions: the login
// says so, whatever the hospital is called.
#include "his/db/Connection.h"

#include <QStringList>

namespace his::db::demo {

// Whether the database still holds the demo hospital: the demo's hospital
// name, or one of the users the demo makes (its ID with the demo's name).
bool HoldsDemoHospital(Connection& conn);

// Which of the demo's public secrets still open the database to the user who
// just logged in with `typedPassword`: "your password", "your access code",
// "the administration password" (in that order); empty when none does. What
// the database is called plays no part: a demo put to use is warned of like
// any other. The two stored hashes are checked at once, each on a thread of
// its own.
QStringList DemoSecretsStillAccepted(Connection& conn, const QString& employeeId, const QString& typedPassword);

// The login's warning for those secrets.
QString DemoSecretsWarning(const QStringList& accepted);

} // namespace his::db::demo
