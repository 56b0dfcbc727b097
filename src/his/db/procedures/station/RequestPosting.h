#pragma once
// STATION: posting the lines of a ward request from the department's chart
// window. Runs in the caller's saving transaction.
#include "his/db/Connection.h"
#include "his/db/Decimal.h"

#include <QDateTime>

namespace his::db::station {

// As clinical_area::sp_GetPt_AppendCharging, for a line that came from a
// ward request: the ledger row's Source is "R" and the logbook row is made
// with the therapist, the referring doctor and ResultStatus "X". Returns
// one row, RequestNum.
RowSet sp_GetPt_Com_AppendCharging(Connection& conn, const QString& HospNum, const QString& IdNum,
                                   const QString& ItemID, Money Amount, Quantity Quantity, const QDateTime& TransDate,
                                   const QString& RevenueID, const QString& Blank, const QString& UserID,
                                   const QString& Description, const QString& PatientType, const QString& TransType,
                                   const QString& RoomID, const QString& PostingDept, const QString& DoctorID,
                                   const QString& ChargeSlip, const QString& Empty, const QString& Therapist,
                                   const QString& ReferringDocID);

// The patient's pending PT ward-request lines become charged: RecordStatus
// "X", ProcessBy the connection's employee, ProcessDate the server's time.
// Returns how many lines changed.
int sp_PT_UpdateRecordstatus(Connection& conn, const QString& IdNum);

} // namespace his::db::station
