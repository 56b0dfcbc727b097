#pragma once
// PATIENT_DATA: the header of a treatment sheet: the patient of an admission
// or an out-patient visit, found by its number alone.
#include "his/db/Connection.h"

#include <QDate>
#include <QString>
#include <optional>

namespace his::db::patient_data {

struct SheetPatient {
    QString HospNum;
    QString IdNum;
    QString PatientName;  // "FIRST MIDDLE LAST" in capitals
    QDate BirthDate;      // invalid when not recorded
    QString Sex;
    QString Age;          // whole years on the server's date; "" without a birth date
};

// The admission or visit `idNum` (trimmed) with its patient; nullopt when
// neither exists.
std::optional<SheetPatient> TreatmentSheetPatient(Connection& conn, const QString& idNum);

} // namespace his::db::patient_data
