#pragma once
// Opens the hospital database the program is set to use, before the login.
// Only the default folder (the embedded database in the user's data folder)
// is ever made and filled with the demo hospital, on first start. A folder
// named by a setting must exist: empty, it is set up with the schema only;
// holding part of a database, or read-only, it is refused. An empty
// PostgreSQL database is set up with the schema only; one not in UTF8 is
// refused (his/db/DatabaseEncoding.h). A database made by a newer program
// is refused. Every refusal comes before any file or table is
// made or changed. A database folder, or a file of it, that other users may
// read is reported on stderr at each start and keeps its mode. Any database
// is then brought to the program's version.
#include "his/db/Connection.h"

#include <memory>

namespace app {

struct OpenedDatabase {
    std::unique_ptr<his::db::Connection> connection;
    bool createdWithDemo = false;
    bool createdEmpty = false;
    // The schema version the database was found at, when the opening
    // brought it up to the program's; 0 when it did not.
    int upgradedFrom = 0;
    // The workstation's own time zone, and the hospital's, which the program
    // keeps from the opening on (his/db/HospitalTimeZone.h).
    QByteArray workstationZone;
    QByteArray hospitalZone;
};

// Throws his::db::DbError with a message that names the setting and what is
// wrong. The hospital's time zone is kept before anything is stamped: a
// database that names none (made before the zone was kept) takes this
// workstation's. `namedZone` (the set-up's, checked by TimeZoneRefusal): the
// process keeps it from the start instead, so that a database made now
// stores it; one that names another keeps that until the caller stores the
// named one (SetHospitalTimeZone), after its own refusals.
OpenedDatabase OpenHospitalDatabase(const his::dbsetting::ConnectionSetting& setting,
                                    const QByteArray& namedZone = {});

// Opens the hospital database to read it as it is, for a command that only
// reads: nothing is made, and a database of an earlier schema is not brought
// up to date. Refused as above (a database that holds none, or of a newer
// schema); one this user may read but not write is opened all the same.
std::unique_ptr<his::db::Connection> OpenHospitalDatabaseToRead(const his::dbsetting::ConnectionSetting& setting);

} // namespace app
