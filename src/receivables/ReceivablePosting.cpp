/*
 * Checks and posts the rows of a late charge through the chart's shared posting, and gives the
 * parameters of its printed slip. The check puts two receivable rules before the shared checks.
 * The posting fixes the slip text and modes, then, inside one connection transaction, posts the
 * rows, audits the stock lines and updates the receivable's other info.
 */
#include "receivables/ReceivablePosting.h"
#include "charging/chart/older/BatchPosting.h"
#include "his/db/Connection.h"
#include "his/db/procedures/billing/ReceivableOtherInfo.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"

namespace receivables {

using charging::chart::PostingClass;
using charging::chart::PostingInput;
using charging::chart::PostingOutcome;
using charging::chart::PostingRefusal;
using platform::ui::MsgBoxStyle;

QString ReceivableSlipText(long long counter) { return charging::chart::PictureSlipText(counter); }

std::optional<PostingRefusal> CheckReceivable(const PostingInput& in)
{
    // No rows, or a single row without a department, count as blank charges.
    if (in.Rows.isEmpty() || (in.Rows.size() == 1 && in.Rows[0].Department.isEmpty()))
        return PostingRefusal{QStringLiteral("Can't Save Blank Charges!."), MsgBoxStyle::Critical,
                              QStringLiteral("Message")};
    for (const auto& r : in.Rows) {
        // Rows lacking a code or a department are passed over by the amount rule.
        if (r.Code.isEmpty() || r.Department.isEmpty())
            continue;
        // A missing amount counts as zero, so any kept row needs an amount above zero; the message
        // names the row's particular.
        if (!(r.Amount.value_or(his::db::Money()) > his::db::Money()))
            return PostingRefusal{QStringLiteral("Please enter the quantity for the exam ") + r.Particular
                                      + QStringLiteral("."),
                                  MsgBoxStyle::Exclamation, QStringLiteral("Assessment")};
    }
    // The shared checks run only once these pass, so their refusals come after these.
    return charging::chart::CheckPosting(in);
}

PostingOutcome PostReceivable(his::db::Connection& conn, PostingInput in)
{
    // Set on the copy before posting: slips numbered as the picture slips, direct posting, no
    // save-and-print audit.
    in.SlipText = ReceivableSlipText;
    in.RequestMode = false;
    in.AuditSavePrint = false;
    return conn.transaction([&] {
        PostingOutcome out = charging::chart::PostCharges(conn, in);
        // The chart window's direct posting audits its procedure rows only;
        // a late charge audits its stock rows too.
        for (const auto& line : out.Lines)
            if (line.Class == PostingClass::Stock)
                his::db::clinical_area::spSaveUserLogs(
                    conn, QStringLiteral("PT"), in.PostingUserID,
                    charging::chart::RowAuditText(in.PatientName, out.ChargeSlipNo, line.Code));
        // Runs after every line's audit, with "0" for the admission or visit.
        his::db::billing::sp_Wusk_UpdateReceivableOtherInfo(conn, in.IdNum, QStringLiteral("0"));
        return out;
    });
}

QVariantList ReceivableSlipParams(const ReceivableSlip& s)
{
    // The slip takes its parameters by position, so this order is fixed; "PT" and "ORIGINAL COPY"
    // are constant.
    return {s.ChargeSlip,     s.IdNum,          QStringLiteral("PT"), s.PostingUserName,
            s.CompanyName,    s.CompanyAddress, s.Therapist,          s.Diagnosis,
            QStringLiteral("ORIGINAL COPY")};
}

} // namespace receivables
