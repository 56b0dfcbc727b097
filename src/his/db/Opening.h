#pragma once
// The opening of the hospital database: the program's rules for a
// connection, one step above the transport (his/db/Connection, which only
// connects, runs statements and makes a lost connection again, and knows
// none of them). Connection::open, defined here, is:
//   1. the transport connects (Connection::connect), and every session it
//      begins, the first and each made again after a lost connection, takes
//      the program's clock (the process's zone: the hospital's once
//      his/db/HospitalTimeZone kept it) and the settings the program's SQL
//      relies on (his/db/SessionSettings);
//   2. every statement passes the write check (his/db/WriteCheck);
//   3. a PostgreSQL database not in UTF8 is refused before any statement of
//      the program's own runs in it (his/db/DatabaseEncoding).
// The openers that may make the hospital's tables (the program's start,
// app/DatabaseBootstrap; the set-up; the demo builder) go on through
// his/db/HospitalTables: a database that holds another program's objects
// refused (his/db/DatabaseObjects), the schema made or brought up
// (his/db/Schema), and the hospital's zone kept (his/db/HospitalTimeZone).
#include "his/db/Connection.h"

namespace his::db {

// The rules the opening hands the transport for a connection to `setting`
// opened for `purpose` (steps 1 and 2 above).
Connection::SessionRules OpeningRules(const dbsetting::ConnectionSetting& setting, Connection::OpenFor purpose);

} // namespace his::db
