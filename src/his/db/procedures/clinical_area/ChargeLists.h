#pragma once
// CLINICAL_AREA: the department's posted charges as the charge lists and the
// reprints show them, and their cancellation. A posted charge is the net of
// the ledger lines of one slip and item of an admission or visit (charges
// plus reversals); a line reversed in full is no longer listed.
#include "his/db/Connection.h"
#include "his/db/Decimal.h"

#include <QDateTime>
#include <optional>

namespace his::db::clinical_area {

// The department's net charges of the admission or visit, one row per slip
// and item with a net amount above zero, newest first. Columns 1-7:
// "Dept.", "Item #", "Description", "QTY", "Amount", "ChargeSlip #",
// "Trans Date". QTY reads "2.000", Amount "1,250.00".
RowSet List_All_PTCharges(Connection& conn, const QString& hospNum, const QString& idNum, const QString& postingDept);

// The same net charges with their posting time and room. Columns 1-8:
// "REF. #", "Charge Date/Time", "CODE", "DESCRIPTION", "QTY", "Amount",
// "department", "room".
RowSet Get_All_PTCharges(Connection& conn, const QString& hospNum, const QString& idNum);

// Net amount of one slip and item of the admission or visit: one row
// (column "amount"), or none when nothing was posted under them.
RowSet sp_VerifyPT_Charges(Connection& conn, const QString& idNum, const QString& itemId, const QString& chargeSlip);

// Writes the reversal of the ledger line `chargeId` and returns its key: a
// line that repeats the reversed one (patient, patient type, department,
// item, description, slip, request, room, doctor, posting department and
// source) with the quantity and amount negated, the reversal's own type,
// time (invalid: the server's), user and AR code, and ReversalOf naming the
// line, so every total a report groups by those nets to nothing. The only
// writer of reversal lines; joins the caller's transaction, which must hold
// the line's lock.
long long ReverseLedgerLine(Connection& conn, long long chargeId, Money amount, Quantity quantity,
                            const QDateTime& transDate, const QString& userId, const QString& transType,
                            const QString& arCode);

// Posts the reversal of one charge: locks the slip-and-item ledger lines and,
// when their net amount is at least `amount`, reverses the slip's first
// charge line of the item (ReverseLedgerLine). The reversal takes the
// patient, department, patient type and room of that line, whatever the
// window sends for them. A net below the amount (the charge was cancelled
// meanwhile) is an error, so one charge is never reversed twice. Joins the
// caller's transaction.
RowSet sp_GetPt_UpdateCharging(Connection& conn, const QString& hospNum, const QString& idNum, const QString& itemId,
                               Money amount, Quantity quantity, const QDateTime& transDate, const QString& revenueId,
                               const QString& userId, const QString& patientType, const QString& transType,
                               const QString& roomId, const QString& chargeSlip, const QString& arCode);

// The revenue of a charge's logbook row: StockCardRevenueID and LocationID
// (a revenue with a location is a stock item). No row when the charge has no
// logbook row.
RowSet LogbookChargeRevenue(Connection& conn, const QString& chargeSlip, const QString& itemId);

// Marks the charge's logbook rows cancelled (ResultStatus "R"); how many rows
// changed (0 when the charge has no logbook row).
int MarkLogbookCancelled(Connection& conn, const QString& chargeSlip, const QString& itemId);

// The therapist of a slip: Therapist of its first logbook row ("" when Null);
// nullopt when the slip has no logbook row.
std::optional<QString> TherapistOfSlip(Connection& conn, const QString& chargeSlip);

// The billed-patient search of this schema: the same rows as
// radiology::spGlobal_BilledPatients.
RowSet spGlobal_BilledPatients(Connection& conn, const QString& search);

} // namespace his::db::clinical_area
