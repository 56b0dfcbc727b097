#pragma once
// The nursing station's request component (objNurseRequest): the orders an
// admission or visit sent to other departments, as the chart window's
// request lists show them. It only reads, on the connection it is handed.
#include "his/db/Connection.h"

namespace his::components {

class NurseRequest {
public:
    // The requests of one admission or visit by kind: "1" processed,
    // "2" pending, "3" processed with a result on file; another kind gives
    // no row.
    db::RowSet GetRequests(db::Connection& conn, const QString& idNum, const QString& kind) const;
};

} // namespace his::components
