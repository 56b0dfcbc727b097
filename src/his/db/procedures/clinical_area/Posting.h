#pragma once
// CLINICAL_AREA: posting a charge to the patient's account. Each procedure
// writes its ledger row (billing.tbBillCharges) and its PT logbook row
// (clinical_area.tbptlogbook) together, inside the caller's saving
// transaction when there is one, so a save lands whole or not at all.
#include "his/db/Connection.h"
#include "his/db/Decimal.h"

#include <QDateTime>

namespace his::db::clinical_area {

// A procedure or professional-fee line of a direct charge. Takes the next
// PT request number (tbPTChargeSlip.Labnum) in the caller's transaction and
// returns it as one row, RequestNum ("PT" + n): the caller's logbook step
// uses that number. The ledger row's Source is "D"; the logbook row starts
// with ResultStatus ''. An amount not above zero, a quantity not above zero
// or an admission or visit that does not exist is an error; nothing is
// written then.
RowSet sp_GetPt_AppendCharging(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& ItemID,
                               Money Amount, Quantity Quantity, const QDateTime& TransDate, const QString& RevenueID,
                               const QString& Blank, const QString& UserID, const QString& Description,
                               const QString& PatientType, const QString& TransType, const QString& RoomID,
                               const QString& PostingDept, const QString& DoctorID, const QString& ChargeSlip,
                               const QString& Empty, Money AmountAgain, const QString& DoctorName);

// A stock line (supply or medicine) under a request number the caller has
// taken: its ledger row and its logbook row. Same refusals as above; a
// request number already in the logbook is an error.
void sp_PTAddRequest(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& RequestNum,
                     const QString& ItemID, Money Amount, const QString& DoctorID, const QString& PatientType,
                     const QString& ChargeSlip, const QString& UserID, Quantity Quantity, const QString& RevenueID);

namespace detail {
// The shared writer of the append procedures: takes a request number when
// requestNum is empty and returns the number used.
struct ChargeLine {
    QString HospNum, IdNum, ItemID, RevenueID, Description, PatientType, TransType, RoomID, PostingDept, DoctorID,
        DoctorName, ChargeSlip, UserID, Source, Therapist, ReferringDocID, ResultStatus;
    Money Amount;
    Quantity Qty;
    QDateTime TransDate;
};
QString PostChargeLine(Connection& conn, const ChargeLine& line, QString requestNum);
} // namespace detail

} // namespace his::db::clinical_area
