#pragma once
// STATION: the results of the heart station, the department's own therapy
// results, nuclear medicine and pulmonary studies of one admission or visit,
// and the preparation calls of the four heart-station reports.
#include "his/db/Connection.h"

namespace his::db::station {

// Heart-station results of the admission or visit, oldest first. Columns
// "REQUEST NO.", "EXAMINATION NAME", "TRANS. DATE", "RESULT DATE", "Form",
// "ATTN. DOCTOR", "CARDIOLOGIST" (doctor names as last name, ", ", first name).
RowSet Nurse_GetHrt(Connection& conn, const QString& idNum);

// The department's rehab notes of the admission or visit, oldest first.
// Columns "REF. NO", "REQ. NO", "EXAM. NAME", "RESULT DATE", "result",
// "INITIALEVALUATION", "ENDORSEMENT".
RowSet Nurse_GetPT(Connection& conn, const QString& idNum);

// Nuclear-medicine (section NU) and pulmonary (section PA) results, oldest
// first. Columns "TRANS. NO.", "EXAM. NAME", "TRANS. DATE", "RESULT DATE",
// "DR. LASTNAME", "DR. FIRSTNAME", "Dr. MiddleName", "Interpretation".
RowSet Nurse_GetNuclear(Connection& conn, const QString& idNum);
RowSet Nurse_GetPulmo(Connection& conn, const QString& idNum);

// Preparation of the heart-station reports. The report files read
// station.tbHeartStationResult by request number and take the patient's
// fields as their values, so these write nothing: they check that the
// request is a heart-station result and raise a DbError when it is not.
void sp_Nurse_Get_2dechoResults(Connection& conn, const QString& requestNum, const QString& cardiologist,
                                const QString& patientName, const QString& age, const QString& sex,
                                const QString& civilStatus, const QString& room, const QString& address);
void sp_Nurse_GetVenousDuplexResult(Connection& conn, const QString& requestNum);
void sp_Nurse_GetCerebroResult(Connection& conn, const QString& requestNum);
void sp_Nurse_GetECGResult(Connection& conn, const QString& requestNum);

} // namespace his::db::station
