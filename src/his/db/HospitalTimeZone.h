#pragma once
// The hospital's time zone, kept in its database (clinical_area.
// tbHospitalTimeZone, one row, the zone's name in the time-zone database:
// "Asia/Manila"). Every moment the program stamps, shows, compares with now,
// reads from typing or counts into a day is in that zone, whatever the
// workstation's own: as it opens the database the program makes the zone its
// local zone (TZ, so that every local QDateTime, QDate::currentDate, SQLite's
// 'localtime' and the C library agree) and its PostgreSQL sessions' TimeZone
// (his/db/Opening), before anything is stamped.
#include "his/db/Connection.h"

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
// a path, nothing), or a name this system's time-zone database does not hold.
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

// Makes `zone` the process's local zone (TZ), checked against the C
// library's clock; the DbError says why it cannot, and the zone kept before
// stays. A zone the process keeps already is left as it is.
void KeepTimeZoneInProcess(const QByteArray& zone);

// What an opening does, before anything is stamped: reads the hospital's
// zone and makes it the program's (the process's and the session's). A
// database that names none (made before the zone was kept) takes the
// workstation's own, stored when `mayStore`, else only kept; one with no
// table for it yet is read in the workstation's zone. A zone this system or
// the database server does not know is refused in words, and so is a
// workstation's zone that is no zone's name when it would be stored. Returns
// the zone kept.
QByteArray KeepTheHospitalsClock(Connection& conn, const QByteArray& workstationZone, bool mayStore);

// Names `zone` the hospital's (the set-up), refused in words when this system
// or the server does not know it, and keeps it at once. Returns the zone the
// database named before ("" for none).
QByteArray SetHospitalTimeZone(Connection& conn, const QByteArray& zone);

// What a workstation whose own zone is not the hospital's says at start,
// naming both, with the hospital's time now; "" when the two keep one clock.
QString OtherZoneNote(const QByteArray& workstationZone, const QByteArray& hospitalZone, const QDateTime& hospitalNow);

} // namespace his::db
