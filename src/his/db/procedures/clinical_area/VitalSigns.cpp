/*
 * Lists the vital-sign sets of one admission or visit from the nursing table, newest first.
 */
#include "his/db/procedures/clinical_area/VitalSigns.h"

namespace his::db::clinical_area {

RowSet sp_Get_PTVitalSigns(Connection& conn, const QString& idNum)
{
    // For sets with the same TRANSDATE, the higher VitalID comes first.
    return conn.query(QStringLiteral("SELECT TRANSDATE, BP, Temperature, RespRate, PulseRate, Encoder "
                                     "FROM station.tbNurseVitalSigns WHERE IdNum = ? "
                                     "ORDER BY TRANSDATE DESC, VitalID DESC"),
                      {idNum.trimmed()});
}

} // namespace his::db::clinical_area
