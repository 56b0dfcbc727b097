#pragma once
// The one step by which every opener that may make the hospital's tables
// (the program's start, the set-up, the demo builder) brings a database to
// the program's schema: the version it holds judged, a database another
// program holds refused, the tables made or upgraded, and a new hospital
// filled, in one transaction.
#include "his/db/Connection.h"

#include <functional>

namespace his::db {

// The database a setting names, as messages begin: "The default database
// (TEXT)" or "The database named by the setting SOURCE (TEXT)".
QString NamedDatabase(const dbsetting::ConnectionSetting& setting);

// The schema version of the connection's database, 0 when it holds no
// hospital database yet. Refuses one a newer program made and one that holds
// tables but no schema version of this program's. Reads only.
int HospitalSchemaVersion(Connection& conn);

// HospitalSchemaVersion; and, for a PostgreSQL database that holds no
// hospital database yet, refuses it where the program may not make its
// tables there (RefuseMakingTablesIn: another program's objects, no right to
// make schemas). Reads only: what a command checks before asking for a
// secret. Returns the version found.
int RequireRoomForHospitalTables(Connection& conn);

struct SchemaBrought {
    int found = 0;    // the version the database held (0: none)
    int reached = 0;  // the version it holds now
};

// Judges the database as RequireRoomForHospitalTables does, makes or
// upgrades its tables (upgradeSchema) and, when it held no hospital database,
// runs `fillNew` (the demo hospital): all in one transaction, so that a
// failure anywhere leaves the database as it was found.
SchemaBrought BringToProgramsSchema(Connection& conn, const std::function<void()>& fillNew = {});

} // namespace his::db
