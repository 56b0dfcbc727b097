#pragma once
// CLINICAL_AREA: a PT request as the records written on it depend on it.
// A rehab note and a check-box result (soft goods, a modality treatment, a
// gym sheet) are written on a posted charge: a save of one checks, inside
// its own transaction, that the charge still stands (his/db/SaveChecks.h).
#include "his/db/SaveChecks.h"

namespace his::db::clinical_area {

// The request a record is written on: by its number, or, without one, the
// first logbook row of the admission or visit, slip and item.
struct RequestKey {
    QString RequestNum;
    QString IdNum, RefNum, ItemID;
};

// A save's check that the request is still posted: its logbook row is
// there and not cancelled ("R"), and the ledger lines of its charge (its
// admission or visit, item and slip), where it has any, still net above
// zero (a cancellation from a receivables list reverses them and leaves the
// logbook as it was). Refused in words that name the request and its slip:
// "The charge of request PT5045 (slip C1021P) was cancelled at another
// workstation after this window read it; nothing was saved."
SaveCheck RequestStillPosted(const RequestKey& request);

} // namespace his::db::clinical_area
