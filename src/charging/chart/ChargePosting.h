#pragma once
// Posting the charge grid of the chart window (Save_Request): the checks
// that run before anything is written, and the one transaction that takes
// the charge-slip number and the request numbers and writes every ledger
// row, stock movement, logbook change and audit entry of the save. A
// refusal writes nothing and takes no number; a database error rolls the
// whole save back. The log remark and "Transactions Successfully Saved!"
// follow the commit; a slip that cannot be printed after it is told as
// saved, to be printed again with the reprint.
#include "charging/panel/ChargeGridRow.h"
#include "charging/panel/ChargeMessage.h"
#include "charging/panel/ChargeRowChecks.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace his::db { class Connection; }
namespace charging::panel { struct ChargeContext; }

namespace charging::chart {

enum class PostingClass {
    Procedure,  // "MD" or "PT"
    Stock,      // the department's stock-card revenue of type CS or PH
    Other       // cannot be posted from the chart window
};

PostingClass ClassOfDepartment(const QString& department, const QString& stockRevenueCS, const QString& stockRevenuePH);

// "C" + counter + "P" (1234 gives C1234P).
QString ChargeSlipText(long long counter);
// "I" when the trimmed admission or visit number is all digits, else "O".
QString PatientClassOf(const QString& idNum);

struct PostingInput {
    QString HospNum;        // the patient charged
    QString IdNum;
    QString RoomID;         // txtRoom
    QString PatientName;    // txtPatient, for the audit entries
    QString DoctorID;       // requesting doctor
    QString DoctorName;
    QString ReferringDocID;
    QString Therapist;      // cboTechnician
    QString PostingUserID;  // who posts and audits
    QString StockCardUserID;  // who the stock movement is stamped with (the logged-in employee)
    QString StockRevenueCS;
    QString StockRevenuePH;
    bool RequestMode = false;
    // In request mode, the ward requests whose lines the grid holds; only
    // these are marked charged (all the patient's pending ones when empty).
    QStringList RequestNums;
    bool ForBIR = false;
    // Save/Print's own audit entry ("Save / Print Charges for Patient: ")
    // is written with the save.
    bool AuditSavePrint = false;
    // How the counter's number is written on the slip.
    QString (*SlipText)(long long counter) = ChargeSlipText;
    // Every data row of the grid, in grid order (empty ones too).
    QVector<charging::panel::ChargeGridRow> Rows;

    // The patient, the stock-card revenues, the employee who stamps the
    // stock card and the request mode of a window's charge context; the
    // window adds the rest.
    static PostingInput ForContext(const charging::panel::ChargeContext& context);
};

using PostingRefusal = charging::panel::ChargeMessage;

struct PostedLine {
    QString Department;
    QString Code;
    QString RequestNum;
    PostingClass Class = PostingClass::Other;
};

struct PostingOutcome {
    QString ChargeSlipNo;
    QString LastRequestNum;
    QVector<PostedLine> Lines;
};

// The save buttons ask ZeroAmountRefusal first, before the posting user is
// validated; CheckPosting asks it again, so a posting is never made of a
// zero amount.
using charging::panel::ZeroAmountRefusal;

// The checks of the posting, before any number is taken: a blank grid, a
// zero amount, an amount on a row without a code (UncodedChargeRefusal), a
// coded row whose amount is below zero or whose quantity is not above zero,
// a coded row of a department that cannot be posted. nullopt when the grid
// may be posted.
std::optional<PostingRefusal> CheckPosting(const PostingInput& input);

// Posts the rows in one transaction on conn (joining one already open).
// Call CheckPosting first. Throws his::db::DbError when anything fails
// (shared::RightRefused when the posting user lacks the charging right);
// nothing of the save is left in the database then.
PostingOutcome PostCharges(his::db::Connection& conn, const PostingInput& input);

// The audit texts of the save.
QString RowAuditText(const QString& patientName, const QString& chargeSlipNo, const QString& itemCode);
QString SavePrintAuditText(const QString& patientName, const QString& chargeSlipNo);

} // namespace charging::chart
