#pragma once
// STATION: the preparation calls of the nursing station's ward reports and
// the charging codes the "Other Departments" check reads.
//
// The ward reports (Nurse_Report1.RPT, NurseDischargeReport.rpt,
// Nurse_Request.RPT) read the admissions, diets and orders straight from
// their tables, so their preparation writes nothing: the calls keep their
// place before each report and take their values bound.
#include "his/db/Connection.h"

#include <QDate>

namespace his::db::station {

// The diet list of the department: nothing to prepare.
void Nurse_DietList(Connection& conn, const QString& DeptName);
// The day's discharges of the department: nothing to prepare.
void Nurse_dischargeList(Connection& conn, const QString& DeptName, const QDate& Date);
// The orders of one admission or visit: nothing to prepare.
void Nurse_RequestStatus(Connection& conn, const QString& IdNum);

// The charging codes of the kidney unit and the operating room, which no
// department of this system charges: no row.
RowSet sp_Kidney_ChargingCodes(Connection& conn);
RowSet sp_OR_ChargingCodes(Connection& conn);

} // namespace his::db::station
