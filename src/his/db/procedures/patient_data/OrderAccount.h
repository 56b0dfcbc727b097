#pragma once
// PATIENT_DATA: what the orders of a patient read of the account before a
// tick and again at the save.
#include "his/db/Connection.h"

namespace his::db::patient_data {

// One row for the admission or visit: BillingDate (Null while open) and the
// clearance flags OkeyPT, OkeyLab, OkeyUltra, OkeyXray, OkeyCT, OkeyRTS,
// OkeyAU, OkeyHS, OkeyNU (Null when the account has no flag row). No row
// when there is no such admission or visit.
RowSet OrderAccount(Connection& conn, const QString& IdNum);

} // namespace his::db::patient_data
