#pragma once
// BILLING: the receivable summary of a billed account, kept after every
// receivable save: how many late charges (ledger lines of source "L") the
// admission or visit holds and their net amount.
#include "his/db/Connection.h"

namespace his::db::billing {

// Recounts the late charges of the admission or visit and writes its
// summary row (made when missing). Joins the caller's transaction.
void sp_Wusk_UpdateReceivableOtherInfo(Connection& conn, const QString& idNum, const QString& flag);

} // namespace his::db::billing
