#pragma once
// HEMODIALYSIS: the header of a patient's statement of account.
#include "his/db/Connection.h"

namespace his::db::hemodialysis {

// The admission or out-patient visit of the two keys (trimmed) with its
// patient, account and room, every value as text: AccountNum, PatientName
// ("LAST, FIRST MIDDLE"), Address1 (street and barangay), Address2 (town and
// province; Null when the patient has no town), Company (Null for a personal
// account), HospNum, AdmDate, DcrDate, RoomID ("OPD" for a visit), RoomRate
// ("0.00"), AdmTime, DcrTime, BillDate, billTime. Dates read "MM/dd/yyyy",
// times "hh:mm AM"; a date or time not recorded is Null. No row when the
// keys name no admission or visit of that patient.
RowSet sp_Hemo_PatientInfoForSOA(Connection& conn, const QString& hospNum, const QString& idNum);

} // namespace his::db::hemodialysis
