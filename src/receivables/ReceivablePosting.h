#pragma once
// Posting late charges to a billed account (the receivable entry's save):
// the checks that run before anything is written, and the one transaction
// that holds the whole save: the charge-slip number, every charge and stock
// row with its request number, the stock card and logbook, one audit entry
// per posted row and the account's receivable summary. A refusal writes
// nothing and takes no number; a failure rolls everything back.
#include "charging/chart/ChargePosting.h"

#include <QVariantList>

namespace receivables {

// "C" + the counter in the picture "0#######" + "P": fewer than eight
// digits get one leading 0 (123 gives C0123P), eight or more stand alone.
QString ReceivableSlipText(long long counter);

// The row checks of the save, in the order the user meets them: a blank
// grid ("Can't Save Blank Charges!."), a row with a department whose amount
// is not above 0 ("Please enter the quantity for the exam …"), then the
// posting's own checks (quantity, a department that cannot be posted).
std::optional<charging::chart::PostingRefusal> CheckReceivable(const charging::chart::PostingInput& input);

// Posts the rows as late charges in one retried transaction (joining one
// already open), with an audit entry for every posted row and the account's
// receivable summary. Call CheckReceivable first. Throws his::db::DbError
// when anything fails; nothing of the save is left then.
charging::chart::PostingOutcome PostReceivable(his::db::Connection& conn, charging::chart::PostingInput input);

// What the printed slip is handed, in order: slip number, IdNum, "PT", the
// posting user's name, the hospital's name and address, the therapist, the
// diagnosis and the copy label "ORIGINAL COPY".
struct ReceivableSlip {
    QString ChargeSlip, IdNum, PostingUserName, CompanyName, CompanyAddress, Therapist, Diagnosis;
};
QVariantList ReceivableSlipParams(const ReceivableSlip& slip);

} // namespace receivables
