#pragma once
// HospitalInfo: the hospital's settings, read once at start-up from the
// first row of patient_data.tbHospitalInfo and clinical_area.tbHospitalInfo
// into the program-wide values. A Null text reads "", a Null switch false;
// a table without a row leaves its values as they start ("" and false).
#include "platform/data/RowSet.h"

namespace his::db { class Connection; }

namespace shared { struct ProgramValues; }

namespace app {

// The usual truth rule: Null, zero and false are false; any other number
// and true are true.
bool TruthValue(const QVariant& value);

// Takes the first row of each result (a later row is ignored).
void ApplyHospitalInfo(const platform::RowSet& patientData, const platform::RowSet& clinicalArea,
                       shared::ProgramValues& values);
// Reads both tables on `conn` and applies them.
void ReadHospitalInfo(his::db::Connection& conn, shared::ProgramValues& values);

} // namespace app
