#pragma once
// BILLING: the summarized hospital bill of an admission or visit.
#include "his/db/Connection.h"

namespace his::db::billing {

// One row, HospitalBillSummarized: the net ledger total of the admission in
// cents (0 when it has no charge), never Null.
RowSet sp_wusk_computehospitalbillsummarized(Connection& conn, const QString& IdNum);

} // namespace his::db::billing
