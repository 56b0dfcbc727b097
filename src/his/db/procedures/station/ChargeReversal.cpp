/*
 * Gives the station namespace the clinical area's charge-reversal procedure under the same name.
 */
#include "his/db/procedures/station/ChargeReversal.h"
#include "his/db/procedures/clinical_area/ChargeLists.h"

namespace his::db::station {

RowSet sp_GetPt_UpdateCharging(Connection& conn, const QString& hospNum, const QString& idNum, const QString& itemId,
                               Money amount, Quantity quantity, const QDateTime& transDate, const QString& revenueId,
                               const QString& userId, const QString& patientType, const QString& transType,
                               const QString& roomId, const QString& chargeSlip, const QString& arCode)
{
    // Every argument is passed on unchanged, so each refusal and each result comes from
    // clinical_area::sp_GetPt_UpdateCharging.
    return clinical_area::sp_GetPt_UpdateCharging(conn, hospNum, idNum, itemId, amount, quantity, transDate, revenueId,
                                                  userId, patientType, transType, roomId, chargeSlip, arCode);
}

} // namespace his::db::station
