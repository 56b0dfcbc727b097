#pragma once
// Opens the hospital database the program is set to use, before the login.
// Only the default folder (the embedded database in the user's data folder)
// is ever made and filled with the demo hospital, on first start. A folder
// named by a setting must exist: empty, it is set up with the schema only;
// holding part of a database, or read-only, it is refused. An empty
// PostgreSQL database is set up with the schema only; one not in UTF8 is
// refused (his/db/DatabaseEncoding.h). A database made by a newer program
// is refused. Every refusal comes before any file or table is
// made or changed (the files opening an empty folder makes are removed
// again). A database folder, or a file of it, that other users may
// read is reported on stderr at each start and keeps its mode. Any database
// is then brought to the program's version.
//
// The opening is three steps, which the program takes at once
// (OpenHospitalDatabase) and the set-up takes apart, the last inside the
// transaction of its command: connect (ConnectToHospitalDatabase), decide
// the hospital's time zone (DecideTheHospitalsZone, which may ask a person
// and so runs outside any transaction), and bring the database to the
// program's schema in that zone (BringHospitalDatabase). What the opening
// made is told after it is done (WhatTheOpeningMade), never before.
#include "his/db/Connection.h"
#include "his/db/HospitalZoneDecision.h"

#include <functional>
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
    // keeps from the opening on (his/db/HospitalTimeZone.h), and where that
    // came from.
    QByteArray workstationZone;
    QByteArray hospitalZone;
    his::db::ZoneFrom zoneFrom = his::db::ZoneFrom::Database;
    // SQLite: the default folder at its first start, to be filled with the
    // demo hospital, and the files opening the folder made.
    bool firstStart = false;
    QStringList filesMade;
};

// How an opening that writes comes by the hospital's time zone where the
// database names none (his/db/HospitalZoneDecision.h).
struct ZoneNaming {
    // A zone a person named for this run (the set-up's --time-zone, checked
    // by TimeZoneRefusal): kept from the start, so that a database made now
    // stores it and one that holds times of no zone takes it.
    QByteArray named;
    // Asks a person the decision's question (whether the database's times
    // were stamped in this workstation's zone): true for Yes. Without it a
    // database that holds times of no zone is refused in the words of No.
    std::function<bool(const QString& question)> ask;
};

// Throws his::db::DbError with a message that names the setting and what is
// wrong; on success the database is brought to the program's schema in the
// hospital's zone (its own transaction) and what it made is printed.
OpenedDatabase OpenHospitalDatabase(const his::dbsetting::ConnectionSetting& setting, const ZoneNaming& naming = {});

// The first step: the setting's database judged (a SQLite folder by its
// files; the default folder made at its first start) and connected to.
// Nothing is written.
OpenedDatabase ConnectToHospitalDatabase(const his::dbsetting::ConnectionSetting& setting);
// The second: the zone the opening keeps, read without changing anything,
// the question asked where the rule asks one; a zone nobody named where one
// must be is refused in words.
his::db::ZoneDecision DecideTheHospitalsZone(OpenedDatabase& opened, const ZoneNaming& naming);
// The third: the zone kept (the process's and the session's clock) before
// anything is stamped, the tables made or upgraded (a new default folder
// filled with the demo hospital), the zone stored, and every table checked:
// in one transaction, the caller's when one is open.
void BringHospitalDatabase(OpenedDatabase& opened, const his::db::ZoneDecision& zone);
// What the opening made, as lines to print ("" when it made nothing): a new
// database and the zone it keeps.
QString WhatTheOpeningMade(const OpenedDatabase& opened);
// After a refusal: the files opening an empty SQLite folder made, removed
// (the connection closed first). Says what could not be removed and the
// command that removes it ("" when nothing is left), as written.
QString RemoveWhatTheOpeningMade(OpenedDatabase& opened);

// Opens the hospital database to read it as it is, for a command that only
// reads: nothing is made, and a database of an earlier schema is not brought
// up to date. Refused as above (a database that holds none, or of a newer
// schema); one this user may read but not write is opened all the same.
std::unique_ptr<his::db::Connection> OpenHospitalDatabaseToRead(const his::dbsetting::ConnectionSetting& setting);

} // namespace app
