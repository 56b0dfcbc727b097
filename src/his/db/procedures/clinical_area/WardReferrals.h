#pragma once
// CLINICAL_AREA: ward requests accepted as referrals to the department, and
// the package lines waiting for the department's slip.
#include "his/db/Connection.h"

#include <QDate>

namespace his::db::clinical_area {

// Accepts the pending ward request Key as a referral: one row of
// tbPTReferral and the request's pending lines RecordStatus "A", in one
// transaction. Throws DbError with station::NoLongerPending() when the
// request has no pending line (accepted, charged or revoked elsewhere).
void spPT_ReferralfromNurse(Connection& conn, const QString& Key, const QString& EmployeeID);

// Referrals accepted between the two dates (whole days) whose patient's
// last name begins with the search text. Fields by position: RequestNum,
// IdNum, Patient Name, Room, Accepted By, Accepted Date, Request Date,
// Procedure, Station, Doctor.
RowSet spPT_AcceptedReferralfromNurse(Connection& conn, const QString& Search, const QDate& FromDate,
                                      const QDate& ToDate);

// The package lines of the revenue not yet printed (package ID, record
// status "X", no print date), oldest first. Fields by position: HospNum,
// IdNum, Patient Name, Exam, PackageID, Quantity, Trans Date, Amount,
// Requested By, RefNum, Station, RequestNum, Package Name.
RowSet sp_Get_Package_List(Connection& conn, const QString& RevenueID);

} // namespace his::db::clinical_area
