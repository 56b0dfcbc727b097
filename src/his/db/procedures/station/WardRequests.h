#pragma once
// STATION: the requests the nursing stations send the department and what
// the department does with them: coded ward requests (charged, revoked or
// accepted as referrals), free-typed requests (processed or revoked) and
// package lines (their slip printed). Every change touches only a request
// that is still waiting and fails with NoLongerPending() when another
// workstation got there first.
#include "his/db/Connection.h"

#include <QDate>
#include <QStringList>

namespace his::db::station {

// The text of the refusal when a request was dealt with elsewhere meanwhile.
QString NoLongerPending();

// ---- coded ward requests (tbNurseCommunicationFile)

// One row per pending ward request of the department (the poll's rule),
// STAT first, then oldest. Fields by position: RequestNum (key), IdNum,
// Request Date, Room, Patient Name, Request #, Station, Nurse, Remarks,
// HospNum, Items (the number of lines), Priority, DoctorID, Doctor.
RowSet sp_PT_LoadRequest(Connection& conn);

// The pending lines of all the patient's pending ward requests, in request
// and line order. The first eleven fields are the charge grid's columns
// (Department, Code, Description, Price, Quantity, Amount, WithItems,
// OpenPrice, SearchInventory, LocationID, InvCode); the twelfth is the
// line's RequestNum.
RowSet sp_PT_RequestExam(Connection& conn, const QString& IdNum);

// True when each of the requests still has a pending line of the patient.
// Run inside the save's transaction, before anything is written.
bool RequestsStillPending(Connection& conn, const QString& IdNum, const QStringList& requestNums);

// Revokes the pending lines of one request (RecordStatus "R", ProcessBy the
// connection's employee, ProcessDate the server's time). Throws DbError
// with NoLongerPending() when none of its lines is pending. Joins the
// caller's transaction.
void sp_PT_CancelNurseRequests(Connection& conn, const QString& RequestNum, const QString& IdNum, const QString& Key);

// ---- free-typed requests (tbNursePTRequestLink)

// The pending free-typed requests, admissions and visits, oldest first:
// "No.", PatientName, IDNum, Remarks, RequestDocID ("LAST ,FIRST").
RowSet ListManualRequests(Connection& conn);
// Status "P" -> "X" with who and when. Throws DbError with
// NoLongerPending() when the request is not pending any more.
void ProcessManualRequest(Connection& conn, const QString& RequestNum, const QString& UserID, const QDateTime& at);
// Status "P" -> "R" with who, when and why; the same refusal.
void RevokeManualRequest(Connection& conn, const QString& RequestNum, const QString& UserID, const QDateTime& at,
                         const QString& reason);

// ---- package lines (tbNurseLogBook)

// Stamps the package line as printed by the employee at the given time.
// Returns the number of rows changed (0 for an unknown request number).
int StampPackagePrint(Connection& conn, const QString& RequestNum, const QString& EmployeeCode, const QDateTime& at);

} // namespace his::db::station
