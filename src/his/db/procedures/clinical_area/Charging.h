#pragma once
// CLINICAL_AREA: what the charge-entry panel and the charging windows ask
// of the department's database while a charge is being entered: revenue
// codes, the patient's room class and HMO account, today's charges of an
// item, and the tax-registration slip numbers.
#include "his/db/Connection.h"

namespace his::db::clinical_area {

// The department's revenue codes (build_file.tbCoRevenueCode, PTactive 'Y').
// Mode "1": the code itself; columns RevenueID, Revenue, WithItems,
//           SearchInventory, LocationID, InvCode.
// Mode "2": one row, recCount = how many codes the text starts a code or a
//           description of.
// Mode "0": those codes in code order; column 1 Revenue, column 2 RevenueID.
// The code is data: "%" and "_" typed into it match themselves. Any other
// mode is refused.
RowSet spPT_SearchRevenue(Connection& conn, const QString& mode, const QString& code);

// The room class of an admission: one row, RoomClassID (Null when its room
// is unknown); no row for a visit or an unknown number.
RowSet PT_GetRoomClass(Connection& conn, const QString& idNum);

// "Y" when the admission's or the visit's account is a company marked as an
// HMO, else "N".
QString fn_IsHMO(Connection& conn, const QString& idNum);

// Remarks of the newest charge of the item posted today to any admission or
// visit of the hospital number and not reversed:
// "<description> was already charged today (slip <slip>, <hh:mm>)."
// One row, or none.
RowSet sp_PT_SearchDailyCharges(Connection& conn, const QString& hospNum, const QString& itemId);

// Takes the next tax-registration slip number of the department for class
// "I" (admitted) or "O" (everyone else) and returns it as ChargeSlip, prefix
// and zero-padded number (PTI00000123). Runs in the caller's saving
// transaction when there is one; a missing set-up row is an error.
RowSet spGenerateChargeSlipFormat(Connection& conn, const QString& departmentCode, const QString& patientClass);

} // namespace his::db::clinical_area
