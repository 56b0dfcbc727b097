#pragma once
// CLINICAL_AREA: what the main window polls for the department: discharge
// notices still to be cleared and gym sheets whose alert is due. The polls
// ask only whether there is one; the lists and counts serve the windows.
#include "his/db/Connection.h"
#include "his/db/ListPages.h"

namespace his::db::clinical_area {

// One row, recCount: admissions not discharged whose newest discharge notice
// the department has not cleared yet.
RowSet spPT_LoadDischargeNoticeCount(Connection& conn);
// Whether recCount would be above 0; stops at the first such admission.
bool DischargeNoticeWaiting(Connection& conn);

// Gym sheets whose alert date has come and whose due date has not passed
// (AlertDate <= today <= DueDate), earliest due date first. Columns:
// HospNum, IdNum, "Patient Name", "Alert Date", "Due Date". Also as its
// statement (his/db/ListPages.h), for the alert list to read as it shows it.
RowSet spPT_AlertGym(Connection& conn);
ListStatement GymAlerts(const Connection& conn);
// Whether spPT_AlertGym has a row; stops at the first.
bool GymAlertDue(Connection& conn);

} // namespace his::db::clinical_area
