#pragma once
// STATION: the reversal of a posted charge as the receivable windows post
// it. The same body as clinical_area::sp_GetPt_UpdateCharging: it locks the
// charge's ledger lines and refuses a charge already cancelled, so one
// charge is never reversed twice. Joins the caller's transaction.
#include "his/db/Connection.h"
#include "his/db/Decimal.h"

#include <QDateTime>

namespace his::db::station {

RowSet sp_GetPt_UpdateCharging(Connection& conn, const QString& hospNum, const QString& idNum, const QString& itemId,
                               Money amount, Quantity quantity, const QDateTime& transDate, const QString& revenueId,
                               const QString& userId, const QString& patientType, const QString& transType,
                               const QString& roomId, const QString& chargeSlip, const QString& arCode);

} // namespace his::db::station
