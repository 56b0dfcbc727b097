#pragma once
// STATION: the rehabilitation progress entries of a patient.
#include "his/db/Connection.h"

namespace his::db::station {

// The progress entries of one admission or visit, newest first. Columns:
// "PROGRESS DATE", "INITIAL EVALUATION", "PROGRESS NOTES", "ENDORSEMENT".
RowSet sp_Get_RehabPtProgress(Connection& conn, const QString& idNum);

} // namespace his::db::station
