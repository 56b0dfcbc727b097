#pragma once
// STATION: the PNF (formulary) and PHIC checks of the drug and supply lookup.
#include "his/db/Connection.h"

namespace his::db::station {

// A row when the item is on the PNF list (inventory.tbInvMaster.IsPNF 1).
RowSet CheckIfPNF(Connection& conn, const QString& itemId);

// A row when the admission or visit is of a valid PHIC member.
RowSet CheckIfValidPHICPatient(Connection& conn, const QString& idNum);

} // namespace his::db::station
