#pragma once
// The demo hospital's secrets are public. A database in real use (one whose
// hospital is not the demo's) that still accepts one of them is open to
// anybody who has read the demo's instructions: the login says so.
#include "his/db/Connection.h"

#include <QStringList>

namespace his::db::demo {

// Whether the database is the demo hospital (its hospital's name).
bool IsDemoHospital(Connection& conn);

// On a database that is not the demo: which of the demo's public secrets
// still open it to the user who just logged in with `typedPassword`: "your
// password", "your access code", "the administration password" (in that
// order); empty on the demo or when none does. The two stored hashes are
// checked at once, each on a thread of its own.
QStringList DemoSecretsStillAccepted(Connection& conn, const QString& employeeId, const QString& typedPassword);

// The login's warning for those secrets.
QString DemoSecretsWarning(const QStringList& accepted);

} // namespace his::db::demo
