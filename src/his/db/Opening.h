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
//   3. every statement waits for a lock another holds at most
//      kOpeningLockWaitSeconds, and is then refused in words naming what
//      holds a lock in the database (his/db/OthersWork);
//   4. a PostgreSQL database not in UTF8 is refused before any statement of
//      the program's own runs in it (his/db/DatabaseEncoding).
// The openers that may make the hospital's tables (the program's start,
// app/DatabaseBootstrap; the set-up; the demo builder) go on through
// his/db/HospitalTables: a database that holds another program's objects
// refused (his/db/DatabaseObjects), the schema made or brought up
// (his/db/Schema), and the hospital's zone kept (his/db/HospitalTimeZone).
#include "his/db/Connection.h"

namespace his::db {

// How long a statement of an opening waits for a lock another holds: as
// long as SQLite waits for its files, ample for any save of another
// workstation to end, and short enough that the one who opens is told at
// once what holds it (a prepared transaction, a session left in a
// transaction) rather than waiting without a word. The set-up and the demo
// builder keep it for their whole run; the program lifts it once the
// database is open (app), so that its saves wait for another workstation's
// as long as that holds its lock, as they always have.
inline constexpr int kOpeningLockWaitSeconds = Connection::kSqliteBusySeconds;

// The rules the opening hands the transport for a connection to `setting`
// opened for `purpose` (steps 1 to 3 above).
Connection::SessionRules OpeningRules(const dbsetting::ConnectionSetting& setting, Connection::OpenFor purpose);

} // namespace his::db
