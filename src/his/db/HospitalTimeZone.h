#pragma once
// The hospital's time zone, kept in its database (clinical_area.
// tbHospitalTimeZone, one row, the zone's name in the time-zone database:
// "Asia/Manila"). Every moment the program stamps, shows, compares with now,
// reads from typing or counts into a day is in that zone, whatever the
// workstation's own: as it opens the database the program makes the zone its
// local zone (TZ, so that every local QDateTime, QDate::currentDate, SQLite's
// 'localtime' and the C library agree) and its PostgreSQL sessions' TimeZone
// (his/db/Opening), before anything is stamped. Which zone
// an opening that writes keeps is one rule (his/db/HospitalZoneDecision.h):
// a database that holds times but names no zone takes one only when a
// person names it.
//
// A zone is a name of the time-zone database, kept alike by every reader of
// it: the C library (which reads the folder TZDIR names, else
// /usr/share/zoneinfo), the program's time-zone library (Qt, which reads
// /usr/share/zoneinfo whatever TZDIR says) and the PostgreSQL server (its
// own copy). A refusal names the reader that does not keep it as the others
// do.
#include "his/db/Connection.h"
#include "his/db/HospitalZoneDecision.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace his::db {

// The zone this process keeps now, by its name: TZ's (without a leading ':'
// or the time-zone folder a TZ naming a file gives), else the system's.
// Until the hospital's zone is kept, the workstation's own.
QByteArray ProcessTimeZone();

// Why `zone` cannot be a hospital's time zone on this workstation ("" when it
// can): not the name of a zone (a POSIX rule such as "EST5EDT,M3.2.0,M11.1.0",
// a path, nothing), a name the time-zone folder the C library reads holds no
// zone of, or a zone of a folder TZDIR names that the program's time-zone
// library does not read.
QString TimeZoneRefusal(const QByteArray& zone);

// Whether two zones keep one clock: the same name, or two names of one zone
// in the system's time-zone database (UTC and Etc/UTC).
bool SameTimeZone(const QByteArray& a, const QByteArray& b);

// The zone the hospital database names; empty when it names none, or was
// made before it could (no table for it yet).
QByteArray StoredTimeZone(Connection& conn);

// Stores `zone` as the hospital's when the database names none yet, in one
// transaction, and returns the zone the database names then: of two
// workstations storing theirs at once, one zone is stored and both are given
// it.
QByteArray StoreTimeZoneIfNone(Connection& conn, const QByteArray& zone);

// The latest time the database holds, in any column of its tables that
// keeps a wall-clock time without its zone (found in the database's own
// catalogue; the record of its schema versions, which are the program's
// and not the hospital's, aside): a wall-clock value, spec UTC; invalid
// when it holds none. Reads only.
QDateTime LatestStamp(Connection& conn);

// What an opening that writes decides the hospital's zone by, read without
// changing anything: the zone the database names, its latest time when it
// names none, this workstation's zone and whether it can be a hospital's,
// and `named`, a zone a person named for this run.
ZoneFacts ReadZoneFacts(Connection& conn, const QByteArray& workstationZone, const QByteArray& named);
// The same facts of a database that holds no table yet, known without
// opening it.
ZoneFacts NewDatabaseZoneFacts(const QByteArray& workstationZone, const QByteArray& named);

// The upgrade to the version that keeps the zone: a database that holds no
// time yet takes the zone the process keeps (its maker's, or the one named
// for the run), when it can be a hospital's; one that holds times takes
// only a zone a person names, which its opening stores.
void TakeTheMakersTimeZone(Connection& conn);

// Makes `zone` the process's local zone (TZ), checked against the C
// library's clock; the DbError says why it cannot, and the zone kept before
// stays. A zone the process keeps already is left as it is.
void KeepTimeZoneInProcess(const QByteArray& zone);

// Makes a zone an opening decided (DecideHospitalZone) the program's: the
// process's and the session's, before anything is stamped. A zone this
// system or the database server does not keep is refused in words.
void KeepTheHospitalsZone(Connection& conn, const QByteArray& zone, ZoneFrom from);

// What an opening that only reads does, before anything is read: keeps the
// zone the database names; one that names none (or has no table for it
// yet) is read in the workstation's zone, and nothing is stored. Returns the
// zone kept.
QByteArray KeepTheHospitalsClock(Connection& conn, const QByteArray& workstationZone);

// Names `zone` the hospital's (the set-up), refused in words when this system
// or the server does not know it, and keeps it at once. Returns the zone the
// database named before ("" for none).
QByteArray SetHospitalTimeZone(Connection& conn, const QByteArray& zone);

// What a workstation whose own zone is not the hospital's says at start,
// naming both, with the hospital's time now; "" when the two keep one clock.
QString OtherZoneNote(const QByteArray& workstationZone, const QByteArray& hospitalZone, const QDateTime& hospitalNow);

} // namespace his::db
