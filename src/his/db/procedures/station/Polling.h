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

namespace detail {
// The condition that a line of tbNurseCommunicationFile (under `alias`) is a
// pending ward request: RecordStatus '', not a cash communication, with a
// patient. The department is told by the request number's prefix.
QString PendingWardLine(const QString& alias);
// A pending ward line of the department: the rule above and a request
// number beginning "PT" (compared upper-cased in byte order, so an index on
// it serves the prefix).
QString PendingPTLine(const Dialect& d, const QString& alias);
} // namespace detail

// What the main window's buttons show, each asked as "is there one" and
// stopping at the first: a pending ward request (the rule above), a
// free-typed request waiting (Status "P"), a package line of the department
// processed ("X") whose slip is not printed.
bool PTCommunicationWaiting(Connection& conn);
bool FreeTypedRequestWaiting(Connection& conn);
bool UnprintedPackageWaiting(Connection& conn);

} // namespace his::db::station
