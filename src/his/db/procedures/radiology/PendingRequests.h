#pragma once
// RADIOLOGY: whether an admission still has requests waiting for a
// department, asked before the department clears the patient for discharge.
#include "his/db/Connection.h"

namespace his::db::radiology {

// The requests of the admission (or visit) IdNum that the department
// DeptCode ("PT") has not yet dealt with; no row means nothing is pending.
// Three kinds, Source telling which:
//   "WARD"  coded ward-request lines still pending (the rule of the
//           department's request list: not charged, revoked or accepted,
//           not a cash communication), request number starting with the
//           department's code;
//   "FREE"  free-typed requests still pending (Status "P"; department PT
//           only, whose requests they are);
//   "ORDER" orders in the nursing logbook addressed to the department and
//           not yet processed or cancelled.
// Columns Source, RequestNum, Item, RequestDate, oldest first.
RowSet spRadio_PendingRequestPatient(Connection& conn, const QString& IdNum, const QString& DeptCode);

} // namespace his::db::radiology
