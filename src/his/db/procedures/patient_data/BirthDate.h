#pragma once
// PATIENT_DATA: a patient's date of birth as the patient master holds it.
#include "his/db/Connection.h"

#include <QDate>

namespace his::db::patient_data {

// The birth date of the patient `hospNum` (trimmed); an invalid date when the
// number is empty, the patient is unknown or no birth date is recorded.
QDate PatientBirthDate(Connection& conn, const QString& hospNum);

} // namespace his::db::patient_data
