#pragma once
// PATIENT_DATA: a patient's precautions, the free text kept on the history
// record of the admission (tbPatientHistory) or of the out-patient visit
// (tbOutPatientHistory, IDs ending in "B").
#include "his/db/Connection.h"

namespace his::db::patient_data {

// The precautions of the ID (trimmed); "" when the history row is missing
// or the text is Null.
QString GetPrecaution(Connection& conn, const QString& idNum);

// Replaces the precautions of the ID (trimmed) with `text` as typed; gives
// the number of history rows changed (0 when the ID has no history row).
int SavePrecautions(Connection& conn, const QString& idNum, const QString& text);

} // namespace his::db::patient_data
