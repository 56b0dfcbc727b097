#pragma once
// The demo hospital's secrets are public. A database that still accepts one
// of them is open to anybody who has read the demo's instructions: the login
// says so, whatever the hospital is called.
#include "his/db/Connection.h"

#include <QStringList>
#include <future>

namespace his::db::demo {

// Whether the database holds the demo hospital: the mark the demo builder
// writes (clinical_area.tbDemoHospital), or, for a demo built before that
// mark, one of the demo's public secrets still opening it. Names play no
// part: a real department may hold the demo's hospital or user names.
bool HoldsDemoHospital(Connection& conn);

// Which of the demo's public secrets still open the database to the user who
// just logged in with `typedPassword`: "your password", "your access code",
// "the administration password" (in that order); empty when none does. What
// the database is called plays no part: a demo put to use is warned of like
// any other. The two stored hashes are checked at once, each on a thread of
// its own.
QStringList DemoSecretsStillAccepted(Connection& conn, const QString& employeeId, const QString& typedPassword);

// The same check begun ahead, once a login is accepted: the stored hashes
// are read at once and verified on threads of their own while the program
// goes on (the main window opens); accepted() waits for what remains.
class DemoSecretsCheck {
public:
    DemoSecretsCheck(Connection& conn, const QString& employeeId, const QString& typedPassword);
    // Waits for the verifications begun.
    QStringList accepted();

private:
    bool m_password = false;
    std::future<bool> m_accessCode;
    std::future<bool> m_gatePassword;
};

// The login's warning for those secrets.
QString DemoSecretsWarning(const QStringList& accepted);

} // namespace his::db::demo
