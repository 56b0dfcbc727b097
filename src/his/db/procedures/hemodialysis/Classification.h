#pragma once
// HEMODIALYSIS: the item classifications that the PNF check covers.
#include "his/db/Connection.h"

namespace his::db::hemodialysis {

// A row when the item's classification is covered by the PNF check.
RowSet CheckClassificationType(Connection& conn, const QString& itemId);

} // namespace his::db::hemodialysis
