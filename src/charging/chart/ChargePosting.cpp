/*
 * Checks and posts a patient's charge rows for the "PT" department. CheckPosting returns the first
 * refusal it finds, in words, for blank, zero, uncoded, unquantified or unpostable rows.
 * PostCharges runs the whole save inside one conn.transaction call: it checks the charging right,
 * reserves counter numbers, and takes the charge slip number at the first coded row. It then posts
 * each coded row either as a procedure (an append-charging call) or as stock (a "PT" request plus
 * a stock-card line), auditing rows as the mode requires. The small text helpers build the slip
 * number, patient class and audit texts that the save uses.
 */
#include "charging/chart/ChargePosting.h"
#include "charging/panel/ChargeContext.h"
#include "his/db/PatientKeys.h"
#include "his/components/Drug.h"
#include "his/db/Counter.h"
#include "his/db/Decimal.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "his/db/procedures/clinical_area/ChargeSlipPrint.h"
#include "his/db/procedures/clinical_area/Charging.h"
#include "his/db/procedures/clinical_area/Posting.h"
#include "his/db/procedures/station/RequestPosting.h"
#include "shared/rights/RightGuard.h"

#include <QDateTime>

namespace charging::chart {

using his::db::Money;
using his::db::Quantity;
using platform::ui::MsgBoxStyle;

namespace {

// Used both as the posting department of procedure rows and as the department of every audit
// entry.
const QString kDept = QStringLiteral("PT");

} // namespace

PostingInput PostingInput::ForContext(const charging::panel::ChargeContext& context)
{
    // Only the patient keys, stock-card user and revenues, and request mode come from the context;
    // the rows and everything else are left to the caller.
    PostingInput in;
    in.HospNum = context.HospNum;
    in.IdNum = context.IdNum;
    in.StockCardUserID = context.EmployeeCode;
    in.StockRevenueCS = context.StockCardRevenueCS;
    in.StockRevenuePH = context.StockCardRevenuePH;
    in.RequestMode = context.RequestMode;
    return in;
}

PostingClass ClassOfDepartment(const QString& department, const QString& cs, const QString& ph)
{
    // "MD" and "PT" are procedures. A department equal to a non-blank CS or PH revenue, compared
    // trimmed, is stock, so " CS " matches "CS". A blank department, or anything else, is Other.
    const QString d = department.trimmed();
    if (d == QLatin1String("MD") || d == QLatin1String("PT"))
        return PostingClass::Procedure;
    if (!d.isEmpty() && ((!cs.trimmed().isEmpty() && d == cs.trimmed()) || (!ph.trimmed().isEmpty() && d == ph.trimmed())))
        return PostingClass::Stock;
    return PostingClass::Other;
}

QString ChargeSlipText(long long counter)
{
    // A counter of 1234 gives "C1234P".
    return QStringLiteral("C") + QString::number(counter) + QStringLiteral("P");
}

QString PatientClassOf(const QString& idNum)
{
    // An id such as "12345" is inpatient "I"; one such as "12345B" is outpatient "O".
    return his::db::IsAllDigits(idNum.trimmed()) ? QStringLiteral("I") : QStringLiteral("O");
}

QString RowAuditText(const QString& patientName, const QString& chargeSlipNo, const QString& itemCode)
{
    // For example, name "N", slip "C12P" and item " X1 " give "Save Charges for Patient: N ( C12P
    // - X1 ) ".
    return QStringLiteral("Save Charges for Patient: ") + patientName + QStringLiteral(" ( ") + chargeSlipNo
           + QStringLiteral(" - ") + itemCode.trimmed() + QStringLiteral(" ) ");
}

QString SavePrintAuditText(const QString& patientName, const QString& chargeSlipNo)
{
    return QStringLiteral("Save / Print Charges for Patient: ") + patientName + QStringLiteral(" ( ") + chargeSlipNo
           + QStringLiteral(" ) ");
}

std::optional<PostingRefusal> CheckPosting(const PostingInput& in)
{
    const PostingRefusal blank{QStringLiteral("Can't Save Blank Charges!."), MsgBoxStyle::Critical,
                               QStringLiteral("Message")};
    // No rows, or a single row without a department, is a blank save.
    if (in.Rows.isEmpty() || (in.Rows.size() == 1 && in.Rows[0].Department.isEmpty()))
        return blank;
    if (auto zero = ZeroAmountRefusal(in.Rows))
        return zero;
    if (auto uncoded = charging::panel::UncodedChargeRefusal(in.Rows))
        return uncoded;
    bool anyCoded = false;
    for (const auto& r : in.Rows) {
        if (r.Code.isEmpty())
            continue;
        anyCoded = true;
        const PostingRefusal quantity{QStringLiteral("Please enter the quantity for the exam ") + r.Particular
                                          + QStringLiteral("."),
                                      MsgBoxStyle::Exclamation, QStringLiteral("Assessment")};
        // A coded row with a department needs a positive amount; a missing amount counts as zero
        // and gets the quantity message.
        if (!r.Department.isEmpty() && !(r.Amount.value_or(Money()) > Money()))
            return quantity;
        const PostingClass cls = ClassOfDepartment(r.Department, in.StockRevenueCS, in.StockRevenuePH);
        // Refused here in words so that PostCharges, which throws on the same case, is not reached
        // with such a row.
        if (cls == PostingClass::Other)
            return PostingRefusal{QStringLiteral("The charge \"") + r.Particular.trimmed()
                                      + QStringLiteral("\" is of the department \"") + r.Department.trimmed()
                                      + QStringLiteral("\", which cannot be posted here. Nothing was saved; remove "
                                                       "the row or change its department."),
                                  MsgBoxStyle::Exclamation, QStringLiteral("Message")};
        if (!(r.Quantity.value_or(Quantity()) > Quantity()))
            return quantity;
    }
    // Rows that all lack codes are as blank as no rows.
    if (!anyCoded)
        return blank;
    return std::nullopt;
}

namespace {

// The numbers a save takes one row at a time, reserved so that each counter
// moves once for the whole save (the rows still get them in grid order).
void ReserveNumbers(his::db::CounterReservation& numbers, const PostingInput& in)
{
    // For example, a direct save (RequestMode false) of two procedures and one stock row, with
    // AuditSavePrint set, counts coded 3, stock 1 and audited 2 + 1 = 3.
    int coded = 0, stock = 0, audited = in.AuditSavePrint ? 1 : 0;
    for (const auto& r : in.Rows) {
        if (r.Code.isEmpty())
            continue;
        ++coded;
        const bool isStock = ClassOfDepartment(r.Department, in.StockRevenueCS, in.StockRevenuePH) == PostingClass::Stock;
        if (isStock)
            ++stock;
        if (isStock == in.RequestMode)  // a direct save audits its procedures, a request save its stock
            ++audited;
    }
    // Every coded row takes a request number and a ledger key.
    numbers.reserve(QStringLiteral("clinical_area.tbPTChargeSlip"), QStringLiteral("Labnum"), QStringLiteral("RowNo"), 1,
                    coded);
    numbers.reserveSeries(QStringLiteral("billing"), QStringLiteral("CHARGE"), coded);
    numbers.reserveSeries(QStringLiteral("clinical_area"), QStringLiteral("AUDIT"), audited);
    numbers.reserveSeries(QStringLiteral("inventory"), QStringLiteral("STOCKCARD"), stock);
}

} // namespace

PostingOutcome PostCharges(his::db::Connection& conn, const PostingInput& in)
{
    namespace ca = his::db::clinical_area;
    namespace st = his::db::station;
    // Everything the save learns lives inside the lambda, so a retried
    // transaction starts afresh.
    return conn.transaction([&] {
        // Whatever road reached the save, it posts only for a user who may charge.
        shared::RequireRight(conn, in.PostingUserID, shared::Right::Charging);
        PostingOutcome out;
        his::db::CounterReservation numbers(conn);
        ReserveNumbers(numbers, in);
        // Each admission's billing date and each item's name are read once;
        // a direct save writes the therapist and the referring doctor into
        // each logbook row as the row is written.
        ca::PostingBatch batch;
        // Therapist and referring doctor go into each logbook row only in a direct save.
        batch.StaffAsGiven = !in.RequestMode;
        batch.Therapist = in.Therapist;
        batch.ReferringDocID = in.ReferringDocID;
        const QString patientClass = PatientClassOf(in.IdNum);
        // Read once, so every procedure row of the save shares one transaction time.
        const QDateTime serverNow = conn.serverNow();
        his::components::Drug stock(&conn);
        // The stock-card time comes from the local clock, not the server's.
        const QString stockTime = his::components::Drug::stockCardTime(QDateTime::currentDateTime());
        auto audit = [&](const QString& text) { ca::spSaveUserLogs(conn, kDept, in.PostingUserID, text); };
        bool slipTaken = false;
        bool wardLinesMarked = false;
        for (const auto& r : in.Rows) {
            if (r.Code.isEmpty())
                continue;
            // The slip number is taken at the first coded row only, so a save without coded rows
            // leaves ChargeSlipNo empty.
            if (!slipTaken) {
                if (in.ForBIR) {
                    // A BIR save takes its slip number in the stored procedure's format for this
                    // department and patient class; otherwise the number comes from the ChargeSlip
                    // counter through in.SlipText.
                    out.ChargeSlipNo = ca::spGenerateChargeSlipFormat(conn, kDept, patientClass).text(0, QStringLiteral("ChargeSlip"));
                } else {
                    out.ChargeSlipNo = in.SlipText(his::db::TakeCounter(
                        conn, QStringLiteral("clinical_area.tbPTChargeSlip"), QStringLiteral("ChargeSlip"),
                        QStringLiteral("RowNo"), 1, his::db::CounterMode::Next));
                    // Only this slip's print lines are prepared afresh; other
                    // workstations' slips stay.
                    ca::ClearChargeSlipPrint(conn, out.ChargeSlipNo);
                }
                slipTaken = true;
            }
            const PostingClass cls = ClassOfDepartment(r.Department, in.StockRevenueCS, in.StockRevenuePH);
            if (cls == PostingClass::Other)
                throw his::db::DbError(QStringLiteral("The department \"%1\" cannot be posted.").arg(r.Department));
            // A missing amount or quantity is posted as zero.
            const Money amount = r.Amount.value_or(Money());
            const Quantity qty = r.Quantity.value_or(Quantity());
            QString req;
            ca::ChargeLine line;
            line.HospNum = in.HospNum;
            line.IdNum = in.IdNum;
            line.ItemID = r.Code;
            line.Amount = amount;
            line.Qty = qty;
            line.RevenueID = r.Department;
            line.UserID = in.PostingUserID;
            line.PatientType = patientClass;
            // A professional fee is its own doctor's, whoever requested the rest.
            const auto doctor = r.ChargedDoctor(in.DoctorID, in.DoctorName);
            line.DoctorID = doctor.ID;
            line.ChargeSlip = out.ChargeSlipNo;
            // Procedure rows get the server time, the row's description, the room and the "PT"
            // posting department.
            if (cls == PostingClass::Procedure) {
                line.TransDate = serverNow;
                line.Description = r.Particular;
                line.RoomID = in.RoomID;
                line.PostingDept = kDept;
                // A ward request's logbook row is made marked ("X"); a direct
                // one gets the therapist and the referring doctor (batch).
                const auto rows = in.RequestMode
                    ? st::sp_GetPt_Com_AppendCharging(conn, {line, in.Therapist, in.ReferringDocID}, &batch)
                    : ca::sp_GetPt_AppendCharging(conn, {line, doctor.Name}, &batch);
                // The request number is read from the first row the append returns.
                req = rows.text(0, QStringLiteral("RequestNum"));
                if (in.RequestMode) {
                    // The first procedure row marks the lines of the window's
                    // requests charged; later rows would find none.
                    if (!wardLinesMarked)
                        st::sp_PT_UpdateRecordstatus(conn, in.IdNum, in.RequestNums);
                    wardLinesMarked = true;
                } else {
                    // A direct save audits each procedure row.
                    audit(RowAuditText(in.PatientName, out.ChargeSlipNo, r.Code));
                }
            } else {
                // A stock row's request number is "PT" followed by the next Labnum counter, for
                // example "PT57".
                req = QStringLiteral("PT")
                      + QString::number(his::db::TakeCounter(conn, QStringLiteral("clinical_area.tbPTChargeSlip"),
                                                             QStringLiteral("Labnum"), QStringLiteral("RowNo"), 1,
                                                             his::db::CounterMode::Next));
                ca::sp_PTAddRequest(conn, line, req, in.RequestMode, &batch);
                // The stock card gets the trimmed patient keys, the slip number, quantity, amount,
                // the row's location and inventory code, and type "PRN".
                stock.AppendStockCard(in.HospNum.trimmed(), in.IdNum.trimmed(), r.Code, stockTime, out.ChargeSlipNo,
                                      qty, 0, amount, in.StockCardUserID, QStringLiteral("PRN"), QString(),
                                      r.LocationID, QString(), in.RoomID.trimmed(), 0, r.InventoryCode,
                                      r.InventoryCode, QString(), std::nullopt, std::nullopt, std::nullopt,
                                      QStringLiteral("O"));
                // A request save audits each stock row, matching the count ReserveNumbers made.
                if (in.RequestMode)
                    audit(RowAuditText(in.PatientName, out.ChargeSlipNo, r.Code));
            }
            // After the loop this holds the last coded row's request number.
            out.LastRequestNum = req;
            // One outcome line per coded row, in grid order.
            out.Lines.push_back({r.Department, r.Code, req, cls});
        }
        if (in.AuditSavePrint)
            audit(SavePrintAuditText(in.PatientName, out.ChargeSlipNo));
        return out;
    });
}

} // namespace charging::chart
