/*
 * Loads the therapist list for the charging windows in one query, ordered by first name and then
 * code, so that equal first names keep a fixed order.
 */
#include "his/db/procedures/clinical_area/Therapists.h"

namespace his::db::clinical_area {

std::vector<PTTherapist> PTTherapists(Connection& conn)
{
    const RowSet rs = conn.query(QStringLiteral(
        "SELECT FirstName, MiddleName, LastName, Title FROM clinical_area.tbcoPTTechnician ORDER BY FirstName, Code"));
    std::vector<PTTherapist> out;
    // Reserving the row count up front means the loop's push_back never reallocates.
    out.reserve(size_t(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back({rs.text(r, QStringLiteral("FirstName")), rs.text(r, QStringLiteral("MiddleName")),
                       rs.text(r, QStringLiteral("LastName")), rs.text(r, QStringLiteral("Title"))});
    return out;
}

} // namespace his::db::clinical_area
