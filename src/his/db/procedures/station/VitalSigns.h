#pragma once
// STATION: recording a set of vital signs and the patient's monitoring
// marker, which the nursing stations' monitor reads. Both join the caller's
// transaction: the vital-signs page saves them, with its audit entry, as one.
#include "his/db/Connection.h"

#include <QDateTime>

namespace his::db::station {

// Inserts one set of vital signs (station.tbNurseVitalSigns, key from the
// VITAL series). The texts are stored as given; the ID is trimmed. An empty
// ID or encoder, or an invalid date taken, is refused.
void Nurse_UpdateVitalSigns(Connection& conn, const QString& idNum, const QDateTime& takenAt, const QString& bp,
                            const QString& temperature, const QString& pulseRate, const QString& respRate,
                            const QString& encoder, const QString& o2Sat, const QString& protocol,
                            const QString& protocolCode, const QString& status, const QString& remarks);

// Sets the patient's monitoring marker (station.tbNurseMonitorMarker, one
// row per ID) to these values, stamped with the server's time.
void sp_Update_MarkerForMonitor(Connection& conn, const QString& idNum, const QString& bp, const QString& temperature,
                                const QString& pulseRate, const QString& respRate, const QString& userId,
                                const QString& protocol, const QString& protocolCode, const QString& status);

} // namespace his::db::station
