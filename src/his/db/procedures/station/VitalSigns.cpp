/*
 * Writes each set of vital signs as a new row, and keeps one monitoring-marker row per patient.
 * The insert checks its inputs first, then takes the next VITAL series number and inserts within
 * one transaction. The marker is an upsert keyed on the trimmed ID, stamped with the server's time
 * read just before.
 */
#include "his/db/procedures/station/VitalSigns.h"
#include "his/db/Counter.h"

namespace his::db::station {

void Nurse_UpdateVitalSigns(Connection& conn, const QString& idNum, const QDateTime& takenAt, const QString& bp,
                            const QString& temperature, const QString& pulseRate, const QString& respRate,
                            const QString& encoder, const QString& o2Sat, const QString& protocol,
                            const QString& protocolCode, const QString& status, const QString& remarks)
{
    const QString id = idNum.trimmed();
    const QString by = encoder.trimmed();
    // This check runs before the transaction starts, so a refused set never takes a series number.
    if (id.isEmpty() || by.isEmpty() || !takenAt.isValid())
        throw DbError(QStringLiteral("A set of vital signs needs the patient, the time taken and the encoder."));
    // The key is taken inside the same transaction as the insert, so both belong to one unit of
    // work; if the insert throws, neither stands alone.
    conn.transaction([&] {
        const long long key = TakeSeries(conn, QStringLiteral("station"), QStringLiteral("VITAL"));
        conn.exec(QStringLiteral("INSERT INTO station.tbNurseVitalSigns (VitalID, IdNum, TRANSDATE, BP, Temperature, "
                                 "PulseRate, RespRate, O2Sat, Encoder, Protocol, ProtocolCode, Status, Remarks) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {key, id, takenAt, bp, temperature, pulseRate, respRate, o2Sat, by, protocol, protocolCode, status,
                   remarks});
    });
}

void sp_Update_MarkerForMonitor(Connection& conn, const QString& idNum, const QString& bp, const QString& temperature,
                                const QString& pulseRate, const QString& respRate, const QString& userId,
                                const QString& protocol, const QString& protocolCode, const QString& status)
{
    const QString id = idNum.trimmed();
    if (id.isEmpty())
        throw DbError(QStringLiteral("A monitoring marker needs the patient."));
    // The time is read once from the server rather than the workstation, so markers from every
    // station share one clock.
    const QDateTime now = conn.serverNow();
    // A second call for the same ID overwrites that row's values instead of adding a row. Only
    // IdNum and userId are trimmed.
    conn.exec(Dialect::upsert(QStringLiteral("station.tbNurseMonitorMarker"), {QStringLiteral("IdNum")},
                              {QStringLiteral("IdNum"), QStringLiteral("BP"), QStringLiteral("Temperature"),
                               QStringLiteral("PulseRate"), QStringLiteral("RespRate"), QStringLiteral("UserID"),
                               QStringLiteral("Protocol"), QStringLiteral("ProtocolCode"), QStringLiteral("Status"),
                               QStringLiteral("UpdatedAt")}),
              {id, bp, temperature, pulseRate, respRate, userId.trimmed(), protocol, protocolCode, status, now});
}

} // namespace his::db::station
