#pragma once
// CLINICAL_AREA: cash assessments (billing.tbcashassessment) and the walk-in
// registration. An assessment is one number for the cashier with one line
// per charged item, each under its own row reference ("AS" + n). The writers
// join the caller's transaction, so a save, a revoke or a registration lands
// whole or not at all.
#include "his/db/Connection.h"
#include "his/db/ListPages.h"
#include "his/db/Decimal.h"

#include <QDate>
#include <optional>

namespace his::db::clinical_area {

// One line of an assessment as the assessment window posts it.
struct AssessmentLine {
    QString IdNum;
    QString PatientName;
    QString AssessmentNum;
    QString ItemID;
    Quantity Qty;
    Money Amount;
    QString UserID;
    QString RevenueID;
    QString Description;
    QString DoctorID;
    QString HospNum;
    QString DeptCode = QStringLiteral("PT");
    QString RowRef;  // "AS" + n
    // Save sends both; Save/Print and the older handler send neither.
    std::optional<QString> Therapist;
    std::optional<QString> Remarks;
};

// Stores the line under its row reference; the row exists when the call
// returns. A row reference already stored is an error.
void sp_PTAssessment(Connection& conn, const AssessmentLine& line);

// The assessment lines saved between two dates (whole days) whose patient
// name begins with the search text, newest first. Twelve columns, by
// position: TRANSNUM, PATIENT NAME, CODE, DESCRIPTION, ASSESS #, AMOUNT,
// STATUS ("REVOKED", "OR " + receipt, or "OPEN"), HOSPNUM, IDNUM,
// THERAPIST, POSTED BY, TRANSDATE.
RowSet sp_PT_AssessmentStatus(Connection& conn, const QString& search, const QDate& from, const QDate& to);
// The same read as the status list shows it (his/db/ListPages.h).
std::unique_ptr<platform::RowSource> AssessmentStatusAsShown(Connection& conn, const QString& search, const QDate& from,
                                                             const QDate& to);

enum class RevokeResult {
    Revoked,
    AlreadyRevoked,  // revoked meanwhile (another workstation)
    Paid,            // processed by the cashier meanwhile
    NotFound
};

// Revokes the whole assessment that the line (row reference) belongs to:
// every line of its number. Only an open assessment is revoked; the lines are
// read under lock, so of two workstations revoking at once one revokes and
// the other is told.
RevokeResult spGlobal_RevokeAssessment_PT(Connection& conn, const QString& transNum, const QString& userId);
// The same, by the assessment number.
RevokeResult spGlobal_RevokeAssessment(Connection& conn, const QString& assessmentNum, const QString& userId);

// Prepares the print lines (clinical_area.tbPTChargePrint) of one assessment:
// that assessment's old lines are replaced, no other slip's are touched. A
// revoked assessment, or one without lines, is an error.
void sp_pt_ReprintAssessment(Connection& conn, const QString& hospNum, const QString& assessmentNum);

// A walk-in patient as the registration window sends it.
struct CashPatient {
    QString LastName, FirstName, MiddleName, Street, Barangay;  // as typed
    QString TownID;                // empty: none
    std::optional<QDate> BirthDate;
    QString Age;                   // as typed
    QString Sex;                   // "M" / "F"
    QString CivilStatusID;         // empty: none
};

// Registers a walk-in: a new hospital number, the master row and a walk-in
// visit "W" + 7 digits on a personal account. One row: HospNum, IdNum.
RowSet sp_Add_PTCashPatient(Connection& conn, const CashPatient& patient);

// The cash-basis flag OkeyPT of an admission (patient_data.tbPatient2):
// nullopt when the admission has no flags row or the flag is Null.
std::optional<bool> OkeyPTOf(Connection& conn, const QString& idNum);

} // namespace his::db::clinical_area
