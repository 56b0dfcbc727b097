#pragma once
// RADIOLOGY: the hospital's search of billed patients.
#include "his/db/Connection.h"

namespace his::db::radiology {

// Billed admissions and visits (BillingDate set) whose last name starts with
// the text, or whose hospital number or admission/visit number equals it;
// newest billing first. 19 columns by position: "Hosp. #", "Adm. #",
// "Last Name", "First Name", "Middle Name", "Room #", "Adm. Date",
// "Dcr. Date", "Billing Date", "Status", "Sex", "Birth Date", "Age" (0 when
// unknown), "AccountNum", "Patient Type", "Station", "Room Class",
// "Company", "Latecharges". An empty text finds nobody.
RowSet spGlobal_BilledPatients(Connection& conn, const QString& search);

} // namespace his::db::radiology
