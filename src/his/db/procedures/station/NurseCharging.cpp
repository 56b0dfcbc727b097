/*
 * Posts one charge line through the clinical area's shared posting with ledger Source "D", and
 * returns its request-number row.
 */
#include "his/db/procedures/station/NurseCharging.h"

namespace his::db::station {

RowSet Nurse_AppendCharging(Connection& conn, const clinical_area::ChargeLine& line)
{
    clinical_area::detail::LedgerMarks marks;
    marks.Source = QStringLiteral("D");
    return clinical_area::detail::RequestNumRow(clinical_area::detail::PostChargeLine(conn, line, marks, QString()));
}

} // namespace his::db::station
