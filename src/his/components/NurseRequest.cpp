/*
 * Reads the requests of one admission or visit by kind through the station orders procedure, on
 * the caller's connection.
 */
#include "his/components/NurseRequest.h"

#include "his/db/procedures/station/Orders.h"

namespace his::components {

db::RowSet NurseRequest::GetRequests(db::Connection& conn, const QString& idNum, const QString& kind) const
{
    return db::station::GetRequests(conn, idNum, kind);
}

} // namespace his::components
