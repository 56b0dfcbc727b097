#pragma once
// PATIENT_DATA, BUILD_FILE: what the rate rule asks about the patient being
// charged besides the room class and the HMO account (clinical_area's
// PT_GetRoomClass and fn_IsHMO): an ICU station and an emergency-room visit.
#include "his/db/Connection.h"

namespace his::db::patient_data {

// True when the admission (trimmed) lies in a room of station "ICU", "NUR"
// or "PICU" (exact, case-sensitive); False for a visit, an unknown number or
// a room without a station.
bool IsICUStation(Connection& conn, const QString& idNum);

// True when the out-patient visit (trimmed) has an all-digit ER number.
bool IsERPatient(Connection& conn, const QString& idNum);

} // namespace his::db::patient_data
