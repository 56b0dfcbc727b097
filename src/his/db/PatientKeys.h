#pragma once
// The forms of the patient keys: an admission number is all digits, an
// out-patient visit number ends in "B", a walk-in's starts with "W".
#include <QString>

namespace his::db {

// True for a non-empty text of ASCII digits only (the old "is numeric" test).
bool IsAllDigits(const QString& text);
// An admission number (trimmed, all digits); anything else is a visit or a walk-in.
bool IsAdmissionNumber(const QString& idNum);
// A walk-in's number (trimmed): "W" followed by digits ("W0000012").
bool IsWalkInNumber(const QString& idNum);
// The table that holds the admission or visit: patient_data.tbPatient for an
// admission number, patient_data.tbOutPatient otherwise.
QString PatientTableOf(const QString& idNum);

} // namespace his::db
