#pragma once
// Which time zone a hospital database keeps as it is opened to be written,
// by one rule over what is known then (ZoneFacts):
// - a zone the database names is kept, unless a person named another for
//   this run (the set-up's hospital --time-zone), which replaces it;
// - a database that names none and holds no time yet (a new one, or one an
//   earlier version made and nobody used) takes the zone named for the run,
//   else this workstation's, when it can be a hospital's;
// - a database that names none but holds times (made and used before the
//   zone was kept) takes a zone only when a person names it, for its times
//   were stamped in a zone nobody recorded: the set-up's --time-zone, or
//   Yes to a question that names this workstation's zone and shows the
//   database's latest time beside the time now in that zone. A zone in
//   which that latest time is still to come cannot be the one it was
//   stamped in: it is never offered, and never taken when named. No, or a
//   zone that cannot be offered, leaves the database as it was, and the
//   words name the set-up command that names the zone.
// Pure: the facts are read by his/db/HospitalTimeZone (ReadZoneFacts).
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace his::db {

struct ZoneFacts {
    QByteArray stored;           // the zone the database names; "" for none
    QByteArray named;            // the zone a person named for this run; "" for none
    QDateTime latestStamp;       // the latest time the database holds, as stored (wall clock, no zone; spec UTC);
                                 // invalid when it holds none
    QByteArray workstationZone;  // this workstation's own zone
    QString workstationRefusal;  // why the workstation's zone cannot be a hospital's ("" when it can)
    QDateTime now;               // the moment of the opening
};

// Where the zone kept comes from.
enum class ZoneFrom { Database, Named, Workstation, Answer };

struct ZoneDecision {
    QByteArray zone;  // the zone kept; "" while a person is to be asked, or when refused
    ZoneFrom from = ZoneFrom::Database;
    // A person is asked this; Yes takes the workstation's zone (Answered).
    QString question;
    // Why no zone is taken (the question's No, when it has one): the
    // database is left as it was.
    QString refusal;
};

ZoneDecision DecideHospitalZone(const ZoneFacts& facts);
// The decision once a person answered its question.
ZoneDecision Answered(const ZoneDecision& asked, const ZoneFacts& facts, bool yes);

// A wall-clock time as the zone messages show it ("12/17/2026 07:49:27 PM").
QString ShownTime(const QDateTime& wallClock);

} // namespace his::db
