#pragma once
// Saving a cash assessment: the checks that run before anything is written,
// and the one transaction that takes the assessment number and the row
// references and writes every line, its therapist and the audit entries. A
// refusal writes nothing and takes no number; a database error rolls the
// whole save back, counters included. The log remark, the slip and the
// success message follow the commit. The slip (PTChargeslip_New.RPT) is laid
// out from the assessment's stored lines (by number, IdNum and department),
// so an original and a reprint show the same.
#include "charging/panel/ChargeGridRow.h"
#include "charging/panel/ChargeMessage.h"

#include <QStringList>
#include <QVector>
#include <optional>

namespace his::db { class Connection; }

namespace cash {

enum class AssessmentHandler {
    Save,       // "&Save": therapist and remarks on every line, one audit entry per line
    SavePrint,  // "Save/Print": therapist on every line, one audit entry for the save, the slip
    Older       // the hidden older Save/Print: six-digit numbers, no audit entry, printed at once
};

struct AssessmentInput {
    AssessmentHandler Handler = AssessmentHandler::Save;
    QString IdNum;
    QString HospNum;
    QString PatientName;    // txtInfo(0)
    QString Physiatrist;    // txtInfo(1), the name
    QString DoctorID;       // the physiatrist's code
    QString Therapist;      // cboTechnician
    QString Remarks;        // txtRemarks
    QString PostingUserID;  // who posts and audits
    bool ForBIR = false;    // the number is the tax-registration slip of the patient's class
    QVector<charging::panel::ChargeGridRow> Rows;  // every data row of the grid, in grid order
};

struct AssessmentOutcome {
    QString AssessmentNum;
    QStringList RowRefs;  // "AS" + n, one per posted line
};

// "PT" + n; the older handler pads n to six digits (57 gives PT000057).
QString AssessmentNumberText(long long counter, AssessmentHandler handler);

// "Can't Save Incomplete Data!" when no patient was picked, no row has a
// code, or (Save and Save/Print) the physiatrist is empty; a coded row at a
// zero amount, a row with an amount but no code, and a coded row without a
// quantity above zero are refused too. nullopt when the assessment may be
// saved.
std::optional<charging::panel::ChargeMessage> CheckAssessment(const AssessmentInput& input);

// Saves in one transaction on conn (joining one already open). Call
// CheckAssessment first. Throws his::db::DbError when anything fails
// (shared::RightRefused when the posting user lacks the Assessment Entry
// right); nothing of the save is left in the database then.
AssessmentOutcome SaveAssessment(his::db::Connection& conn, const AssessmentInput& input);

// The audit texts of the save.
QString SaveAuditText(const QString& patientName, const QString& assessmentNum, const QString& itemCode);
QString SavePrintAuditText(const QString& patientName, const QString& assessmentNum);

} // namespace cash
