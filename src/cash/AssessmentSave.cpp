/*
 * Checks and saves a cash assessment. CheckAssessment runs without the database and returns the
 * first refusal message it finds. SaveAssessment then works inside one connection transaction. It
 * requires the posting user's Assessment Entry right and takes the assessment number, either a
 * tax-registration slip number or a counter-based "PT" number. It then takes an "AS" row reference
 * for each coded row, writes the line through sp_PTAssessment, and adds audit entries according to
 * the handler. Both functions skip rows with a blank code, so blank grid rows never consume a
 * counter value.
 */
#include "cash/AssessmentSave.h"
#include "charging/panel/ChargeRowChecks.h"
#include "his/db/Connection.h"
#include "his/db/Counter.h"
#include "his/db/PatientKeys.h"
#include "his/db/procedures/clinical_area/Assessments.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "his/db/procedures/clinical_area/ChargeSlipPrint.h"
#include "his/db/procedures/clinical_area/Charging.h"
#include "shared/rights/RightGuard.h"

namespace cash {

using his::db::Money;
using his::db::Quantity;
using platform::ui::MsgBoxStyle;

namespace {

const QString kDept = QStringLiteral("PT");
const QString kCounterTable = QStringLiteral("billing.tbAssessmentNum");

} // namespace

QString AssessmentNumberText(long long counter, AssessmentHandler handler)
{
    const QString digits = QString::number(counter);
    // Example: counter 57 gives "PT000057" for Older and "PT57" otherwise. rightJustified pads but
    // does not truncate, so a seven-digit counter keeps all seven digits.
    return QStringLiteral("PT") + (handler == AssessmentHandler::Older ? digits.rightJustified(6, u'0') : digits);
}

std::optional<charging::panel::ChargeMessage> CheckAssessment(const AssessmentInput& in)
{
    // One message covers every missing-field case: no patient keys or name, no physiatrist for
    // Save and Save/Print, or no coded row at all.
    const charging::panel::ChargeMessage incomplete{QStringLiteral("Can't Save Incomplete Data!"), MsgBoxStyle::Critical,
                                                    QStringLiteral("Message")};
    if (in.IdNum.trimmed().isEmpty() || in.HospNum.trimmed().isEmpty() || in.PatientName.trimmed().isEmpty())
        return incomplete;
    // Only the Older handler may save without a physiatrist.
    if (in.Handler != AssessmentHandler::Older && in.Physiatrist.trimmed().isEmpty())
        return incomplete;
    // Nothing is assessed at zero (an item no rate priced), and nothing the
    // total counts is left out of the assessment.
    if (auto zero = charging::panel::ZeroAmountRefusal(in.Rows))
        return zero;
    if (auto uncoded = charging::panel::UncodedChargeRefusal(in.Rows))
        return uncoded;
    bool anyCoded = false;
    for (const auto& r : in.Rows) {
        if (r.Code.trimmed().isEmpty())
            continue;
        anyCoded = true;
        // A coded row is refused when its amount is missing or negative, or when its quantity is
        // missing (counted as zero) or not above zero. The first such row in grid order names the
        // message.
        if (!r.Amount || !(r.Quantity.value_or(Quantity()) > Quantity()) || *r.Amount < Money())
            return charging::panel::ChargeMessage{
                QStringLiteral("The item \"") + r.Code.trimmed()
                    + QStringLiteral("\" has no quantity or amount. Nothing was saved; enter them or remove the row."),
                MsgBoxStyle::Exclamation, QStringLiteral("Message")};
    }
    // Reached when every row's code is blank, which the two refusal helpers above did not catch.
    if (!anyCoded)
        return incomplete;
    return std::nullopt;
}

AssessmentOutcome SaveAssessment(his::db::Connection& conn, const AssessmentInput& in)
{
    namespace ca = his::db::clinical_area;
    // Everything the save learns lives inside the lambda, so a retried
    // transaction starts afresh.
    return conn.transaction([&] {
        // The assessment is saved only for a user holding the menu's right.
        shared::RequireRight(conn, in.PostingUserID, shared::Right::AssessmentEntry);
        AssessmentOutcome out;
        // The Older handler ignores ForBIR and always takes the counter number. A slip number's
        // class is "I" for an admission number and "O" otherwise.
        if (in.ForBIR && in.Handler != AssessmentHandler::Older) {
            const QString cls = his::db::IsAdmissionNumber(in.IdNum) ? QStringLiteral("I") : QStringLiteral("O");
            out.AssessmentNum = ca::spGenerateChargeSlipFormat(conn, kDept, cls).text(0, QStringLiteral("ChargeSlip"));
        } else {
            // The assessment number comes from the AssessmentNum column in Next mode. Row
            // references below come from the REQUESTNUM column of the same table in LastGiven
            // mode.
            out.AssessmentNum = AssessmentNumberText(
                his::db::TakeCounter(conn, kCounterTable, QStringLiteral("AssessmentNum"), QStringLiteral("RowNo"), 1,
                                     his::db::CounterMode::Next),
                in.Handler);
            // Only this assessment's print lines are prepared afresh.
            ca::ClearChargeSlipPrint(conn, out.AssessmentNum);
        }
        for (const auto& r : in.Rows) {
            if (r.Code.trimmed().isEmpty())
                continue;
            // Each coded row takes its own reference, so a three-row assessment consumes three
            // REQUESTNUM values and returns three RowRefs in grid order.
            const QString rowRef = QStringLiteral("AS")
                                   + QString::number(his::db::TakeCounter(conn, kCounterTable, QStringLiteral("REQUESTNUM"),
                                                                          QStringLiteral("RowNo"), 1,
                                                                          his::db::CounterMode::LastGiven));
            ca::AssessmentLine line;
            line.IdNum = in.IdNum;
            line.PatientName = in.PatientName;
            line.AssessmentNum = out.AssessmentNum;
            line.ItemID = r.Code;
            // These fallbacks matter only for input that skipped CheckAssessment, which refuses
            // rows lacking a quantity or amount.
            line.Qty = r.Quantity.value_or(Quantity());
            line.Amount = r.Amount.value_or(Money());
            line.UserID = in.PostingUserID;
            line.RevenueID = r.Department;
            line.Description = r.Particular;
            // A professional fee is its own doctor's; every other line the physiatrist's.
            line.DoctorID = r.ChargedDoctor(in.DoctorID, in.Physiatrist).ID;
            line.HospNum = in.HospNum;
            line.RowRef = rowRef;
            line.Therapist = in.Therapist;
            // Only Save puts the remarks on its lines; Save/Print and Older lines keep the
            // AssessmentLine default.
            if (in.Handler == AssessmentHandler::Save)
                line.Remarks = in.Remarks;
            ca::sp_PTAssessment(conn, line);
            // Save writes one audit entry per line, Save/Print writes a single entry after the
            // loop, and Older writes none.
            if (in.Handler == AssessmentHandler::Save)
                ca::spSaveUserLogs(conn, kDept, in.PostingUserID, SaveAuditText(in.PatientName, out.AssessmentNum, r.Code));
            out.RowRefs << rowRef;
        }
        if (in.Handler == AssessmentHandler::SavePrint)
            ca::spSaveUserLogs(conn, kDept, in.PostingUserID, SavePrintAuditText(in.PatientName, out.AssessmentNum));
        return out;
    });
}

QString SaveAuditText(const QString& patientName, const QString& assessmentNum, const QString& itemCode)
{
    // Example: name "NAME", number "PT57" and code "C1" give "Save Assessment for Patient: NAME(
    // PT57 - C1 ) ", with no space before the parenthesis and a trailing space.
    return QStringLiteral("Save Assessment for Patient: ") + patientName + QStringLiteral("( ") + assessmentNum
           + QStringLiteral(" - ") + itemCode + QStringLiteral(" ) ");
}

QString SavePrintAuditText(const QString& patientName, const QString& assessmentNum)
{
    return QStringLiteral("Save/Print Assessment for Patient: ") + patientName + QStringLiteral("( ") + assessmentNum
           + QStringLiteral(" ) ");
}

} // namespace cash
