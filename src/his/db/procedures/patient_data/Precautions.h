#pragma once
// PATIENT_DATA: a patient's precautions, the free text kept on the history
// record of the admission (tbPatientHistory) or of the out-patient visit
// (tbOutPatientHistory, IDs ending in "B").
#include "his/db/Connection.h"
#include "his/db/SavedAsRead.h"

namespace his::db::patient_data {

// The precautions of the ID (trimmed); "" when the history row is missing
// or the text is Null.
QString GetPrecaution(Connection& conn, const QString& idNum);

// Replaces the precautions of the ID (trimmed) with `text` as typed, in one
// transaction (the caller's, when it has one), when they are still `asRead`
// (what GetPrecaution gave the window); otherwise stores nothing and throws
// ChangedElsewhere (his/db/SavedAsRead.h). Gives the number of history rows
// changed (0 when the ID has no history row).
int SavePrecautions(Connection& conn, const QString& idNum, const QString& text, const QString& asRead);
// How a message names the record: "The precautions of 100003" (plural).
RecordName PrecautionsRecordName(const QString& idNum);

} // namespace his::db::patient_data
