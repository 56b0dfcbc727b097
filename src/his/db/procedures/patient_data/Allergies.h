#pragma once
// PATIENT_DATA: the allergies the patient master keeps for a patient.
#include "his/db/Connection.h"

#include <array>
#include <optional>

namespace his::db::patient_data {

// The five allergy slots of the patient master (Allergy1 … Allergy5), in
// slot order, each code as stored ("" for an empty or Null slot); nullopt
// when the hospital number (trimmed) is not in the master.
std::optional<std::array<QString, 5>> AllergyCodes(Connection& conn, const QString& hospNum);

} // namespace his::db::patient_data
