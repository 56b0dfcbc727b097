/*
 * Builds the two cancellation ways of the receivable windows from one base: a reversal through the
 * station's charging procedure, with no logbook mark, no stock reversal and no closing message.
 * Both then require the right to cancel billed charges; the charge list audits under its own text,
 * and the reprint turns the audit off.
 */
#include "receivables/ReceivableCancellation.h"
#include "his/db/procedures/station/ChargeReversal.h"

namespace receivables {

using charging::chart::CancellationWay;
using charging::chart::ChargeReversal;

namespace {

CancellationWay stationWay()
{
    CancellationWay way;
    // The reversal's fields go to the procedure in its own argument order.
    way.PostReversal = [](his::db::Connection& conn, const ChargeReversal& r) {
        his::db::station::sp_GetPt_UpdateCharging(conn, r.HospNum, r.IdNum, r.ItemCode, r.Amount, r.Quantity,
                                                  r.TransDate, r.Department, r.UserID, r.PatientType, r.TransType,
                                                  r.RoomID, r.ChargeSlip, r.ARCode);
    };
    way.MarkLogbook = false;
    way.StockReversal = false;
    way.DoneMessage.clear();
    return way;
}

} // namespace

QString ReceivableCancelAuditText(const QString& itemCode)
{
    return QStringLiteral("Cancel Assessment : ") + itemCode;
}

CancellationWay ReceivableChargesWay(const QString& auditEmployee)
{
    CancellationWay way = stationWay();
    way.Right = shared::Right::CancelBilledCharges;
    way.AuditEmployee = auditEmployee.trimmed();
    // The first argument is ignored: item "X" gives "Cancel Assessment : X".
    way.AuditText = [](const QString&, const QString& item) { return ReceivableCancelAuditText(item); };
    return way;
}

CancellationWay ReceivableReprintWay()
{
    CancellationWay way = stationWay();
    way.Right = shared::Right::CancelBilledCharges;
    way.Audit = false;
    return way;
}

} // namespace receivables
