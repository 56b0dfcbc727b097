#pragma once
// CLINICAL_AREA: the vital signs recorded for an admission or visit, as the
// chart window's vital-signs page lists them.
#include "his/db/Connection.h"

namespace his::db::clinical_area {

// The sets of vital signs of the ID (trimmed), newest first. Columns, in
// order: "TRANSDATE" (a date-time), "BP", "Temperature", "RespRate",
// "PulseRate", "Encoder".
RowSet sp_Get_PTVitalSigns(Connection& conn, const QString& idNum);

} // namespace his::db::clinical_area
