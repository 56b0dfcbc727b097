#pragma once
// CLINICAL_AREA: the print lines of a charge slip (tbPTChargePrint).
#include "his/db/Connection.h"

namespace his::db::clinical_area {

// Removes the print lines of that slip only, so a slip being prepared starts
// afresh while other workstations' slips stay. Runs in the caller's saving
// transaction.
void ClearChargeSlipPrint(Connection& conn, const QString& chargeSlip);

} // namespace his::db::clinical_area
