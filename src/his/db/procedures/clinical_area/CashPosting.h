#pragma once
// CLINICAL_AREA: charging the examinations of a cash communication to the
// patient found for it.
#include "his/db/Connection.h"
#include "his/db/Decimal.h"

namespace his::db::clinical_area {

// One examination of a cash communication as the charge entry posts it.
struct CashPatientCharge {
    QString HospNum;
    QString IdNum;
    QString ItemID;
    Money Amount;
    Quantity Qty;
    QString UserID;
    QString PatientType;  // "I" admitted, "O" the others
    QString RoomID;
    QString DoctorID;
    QString DoctorName;   // kept with the charge for a doctor typed by hand ("0")
    QString Reference;    // the communication's number; the charge slip of the posting
};

// Marks one pending line of the communication `Reference` for `ItemID` as
// charged ("X", by UserID, at the server's time) and posts it: a ledger row
// with Source "A" and the reference as its charge slip, and a logbook row
// under a new PT request number, described and revenued as the line. A line
// already charged (by another workstation, or an earlier save) or not in the
// communication is refused, as are the refusals of a direct charge; nothing
// is written then. Runs inside the caller's transaction when there is one.
void sp_Save_PTCashPatient(Connection& conn, const CashPatientCharge& charge);

} // namespace his::db::clinical_area
