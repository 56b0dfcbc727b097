#pragma once
// STATION: the ward requests waiting for the department.
#include "his/db/Connection.h"

namespace his::db::station {

// One row per pending ward request to the department, oldest first, each
// carrying total = the number of pending requests; no row when none.
// Pending: lines of tbNurseCommunicationFile with RecordStatus '', not a
// cash communication, with a patient, whose request number begins "PT".
// Columns: RequestNum, IdNum, HospNum, RequestDate, total.
RowSet sp_PTCommunication(Connection& conn);

} // namespace his::db::station
