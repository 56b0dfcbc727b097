#pragma once
// PATIENT_DATA: the preparation call of the census by station.
#include "his/db/Connection.h"

#include <QDate>

namespace his::db::patient_data {

// CensusByStation_DOV.rpt reads the admissions in the house on its date
// from the tables, so there is nothing to prepare.
void sp_Adm_CensusByStation(Connection& conn, const QDate& Date, const QString& DeptName);

} // namespace his::db::patient_data
