#pragma once
// STATION: the nursing station's charging procedure, through which the
// older PT posting window posts each line of its batch. Runs in the
// caller's saving transaction.
#include "his/db/procedures/clinical_area/Posting.h"

namespace his::db::station {

// As clinical_area::sp_GetPt_AppendCharging without a doctor's name: takes
// the next PT request number, writes the ledger row (Source "D", "L" on a
// billed account) and the logbook row, and returns one row, RequestNum. The
// same refusals: an amount or quantity not above zero, an unknown admission
// or visit, an empty charge-slip number.
RowSet Nurse_AppendCharging(Connection& conn, const clinical_area::ChargeLine& line);

} // namespace his::db::station
