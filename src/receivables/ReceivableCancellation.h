#pragma once
// How the receivable windows cancel a posted charge (the one cancellation
// of the charge lists, ChargeCancellation): the reversal through the
// station's charging procedure, no logbook or stock step, and no message
// after it. Both windows cancel a billed charge, so both ask right 11; the
// charge list audits it for the validated user, the reprint audits nothing.
#include "charging/chart/lists/ChargeCancellation.h"

namespace receivables {

// "Cancel Assessment : " + the item code.
QString ReceivableCancelAuditText(const QString& itemCode);

// The receivable charge list's way: right 11, audited for `auditEmployee`.
charging::chart::CancellationWay ReceivableChargesWay(const QString& auditEmployee);
// The receivable reprint's way: right 11, no audit entry.
charging::chart::CancellationWay ReceivableReprintWay();

} // namespace receivables
