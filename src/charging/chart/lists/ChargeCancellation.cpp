/*
 * Checks and then writes the cancellation of one posted charge. CheckCancellation runs before
 * confirmation and returns either a refusal message or nothing. CancelCharge parses the cells
 * again, checks the right again, and in one transaction marks the logbook. It then posts the
 * reversal in one of two ways: through way.PostReversal with an optional audit entry, or, for a
 * stock item with a location, as a negative stock card movement plus the charging procedure.
 * CancellationWay selects which steps run, and ChartWindow builds one that posts through
 * sp_GetPt_UpdateCharging.
 */
#include "charging/chart/lists/ChargeCancellation.h"
#include "his/components/Drug.h"
#include "his/db/Connection.h"
#include "his/dberror/DbError.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "his/db/procedures/clinical_area/ChargeLists.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "shared/rights/RightGuard.h"

namespace charging::chart {

namespace ca = his::db::clinical_area;
using his::db::Money;
using his::db::Quantity;
using platform::ui::MsgBoxStyle;

namespace {

// A displayed number: grouping commas are read as such; an empty cell is 0.
template <class D>
std::optional<D> cellNumber(const QString& cell)
{
    // Empty or whitespace gives a default-constructed D. Any other text gives whatever D::parse
    // returns, which is nullopt when the text cannot be read.
    const QString t = cell.trimmed();
    if (t.isEmpty())
        return D();
    return D::parse(t);
}

CancellationRefusal message(const QString& text, MsgBoxStyle style = MsgBoxStyle::Critical)
{
    // A refusal titled "Message", Critical unless another style is given.
    return {text, style, QStringLiteral("Message")};
}


} // namespace

CancellationWay CancellationWay::ChartWindow()
{
    CancellationWay way;
    // Only PostReversal is set, so the logbook, stock, audit and ListOfCharges right defaults all
    // stay on.
    way.PostReversal = [](his::db::Connection& conn, const ChargeReversal& r) {
        ca::sp_GetPt_UpdateCharging(conn, r.HospNum, r.IdNum, r.ItemCode, r.Amount, r.Quantity, r.TransDate,
                                    r.Department, r.UserID, r.PatientType, r.TransType, r.RoomID, r.ChargeSlip,
                                    r.ARCode);
    };
    return way;
}

QString CancellationDepartment(const QString& cell)
{
    const QString dept = cell.trimmed();
    return dept.isEmpty() ? QStringLiteral("PT") : dept;
}

QString CancellationAuditText(const QString& chargeSlip, const QString& itemCode)
{
    // For example, slip "CS001" and item "ITM" give "Cancel Request : CS001 - ITM".
    return QStringLiteral("Cancel Request : ") + chargeSlip + QStringLiteral(" - ") + itemCode;
}

std::optional<CancellationRefusal> CheckCancellation(his::db::Connection& conn, const ChargeToCancel& charge,
                                                     const CancellationActor& actor, const CancellationWay& way)
{
    // The checks run in order (right, numbers, verified total), and the first failure is returned.
    if (way.Right && !shared::UserHoldsRight(conn, actor.EmployeeCode, *way.Right))
        return message(shared::MissingRightText(actor.EmployeeCode, *way.Right));
    if (!cellNumber<Money>(charge.Amount) || !cellNumber<Quantity>(charge.Quantity))
        return message(QStringLiteral("The amount \"%1\" or the quantity \"%2\" of this charge cannot be read.")
                           .arg(charge.Amount, charge.Quantity));
    const auto verified = ca::sp_VerifyPT_Charges(conn, charge.IdNum, charge.ItemCode, charge.ChargeSlip);
    // With no verified row the cancellation goes on. Only a verified amount of zero or less is
    // refused.
    if (!verified.isEmpty() && Money::fromVariant(verified.value(0, QStringLiteral("amount"))) <= Money())
        return message(QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!"));
    return std::nullopt;
}

void CancelCharge(his::db::Connection& conn, const ChargeToCancel& charge, const CancellationActor& actor,
                  const CancellationWay& way)
{
    // The numbers are parsed again because this can be called without CheckCancellation. An
    // unreadable cell throws before the transaction starts.
    const auto amount = cellNumber<Money>(charge.Amount);
    const auto qty = cellNumber<Quantity>(charge.Quantity);
    if (!amount || !qty)
        throw his::db::DbError(QStringLiteral("The amount or the quantity of slip %1 cannot be read.").arg(charge.ChargeSlip));
    const QString slip = charge.ChargeSlip.trimmed();
    const QString item = charge.ItemCode.trimmed();
    // Every write happens inside this transaction, so an exception from any step leaves nothing
    // written.
    conn.transaction([&] {
        if (way.Right)
            shared::RequireRight(conn, actor.EmployeeCode, *way.Right);
        QString location, stockRevenue;
        if (way.StockReversal) {
            // The location and stock revenue come from the logbook's revenue row. They stay empty
            // when StockReversal is off or no row exists, and then the account path is taken.
            const auto revenue = ca::LogbookChargeRevenue(conn, slip, item);
            if (!revenue.isEmpty()) {
                location = revenue.text(0, QStringLiteral("LocationID")).trimmed();
                stockRevenue = revenue.text(0, QStringLiteral("StockCardRevenueID")).trimmed();
            }
        }
        // The AR code is the first row's CMcode, or empty when the procedure returns no row.
        const auto arCode = his::db::station::sp_GetPt_ArCode(conn, item);
        ChargeReversal r{charge.HospNum,
                         charge.IdNum,
                         item,
                         *amount,
                         *qty,
                         QDateTime::currentDateTime(),
                         CancellationDepartment(charge.Department),
                         actor.EmployeeCode.trimmed(),
                         actor.PatientType,
                         QStringLiteral("C"),
                         actor.RoomID,
                         slip,
                         arCode.isEmpty() ? QString() : arCode.text(0, QStringLiteral("CMcode"))};
        // The logbook is marked before either reversal path runs.
        if (way.MarkLogbook)
            ca::MarkLogbookCancelled(conn, slip, item);
        if (location.isEmpty()) {
            way.PostReversal(conn, r);
            // The audit employee defaults to r.UserID, the trimmed cancelling employee, and the
            // remarks default to CancellationAuditText.
            if (way.Audit)
                ca::spSaveUserLogs(conn, QStringLiteral("PT"),
                                   way.AuditEmployee.isEmpty() ? r.UserID : way.AuditEmployee,
                                   way.AuditText ? way.AuditText(slip, item) : CancellationAuditText(slip, item));
            return;
        }
        // A stock item: the negative movement brings the stock back, and its
        // ledger line is reversed with it so the patient is not left charged.
        his::components::Drug stock(&conn);
        // The quantity and amount are negated to reverse the original movement, and the revenue ID
        // is passed in two positions.
        stock.AppendStockCard(charge.HospNum.trimmed(), charge.IdNum.trimmed(), item,
                              his::components::Drug::stockCardTime(r.TransDate), slip, -*qty, 0, -*amount, r.UserID,
                              QStringLiteral("PRN"), QString(), location, QString(), r.RoomID.trimmed(), 0,
                              stockRevenue, stockRevenue, QString(), std::nullopt, std::nullopt, std::nullopt,
                              QStringLiteral("O"));
        // The stock path always calls sp_GetPt_UpdateCharging directly rather than
        // way.PostReversal, and no spSaveUserLogs call follows it.
        ca::sp_GetPt_UpdateCharging(conn, r.HospNum, r.IdNum, r.ItemCode, r.Amount, r.Quantity, r.TransDate,
                                    r.Department, r.UserID, r.PatientType, r.TransType, r.RoomID, r.ChargeSlip, r.ARCode);
    });
}

} // namespace charging::chart
