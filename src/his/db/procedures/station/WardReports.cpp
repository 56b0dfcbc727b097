/*
 * The three report preparations accept their arguments and do nothing, and the two charging-code
 * lists always return no row.
 */
#include "his/db/procedures/station/WardReports.h"

namespace his::db::station {

void Nurse_DietList(Connection&, const QString&) {}

void Nurse_dischargeList(Connection&, const QString&, const QDate&) {}

void Nurse_RequestStatus(Connection&, const QString&) {}

RowSet sp_Kidney_ChargingCodes(Connection&) { return {}; }

RowSet sp_OR_ChargingCodes(Connection&) { return {}; }

} // namespace his::db::station
