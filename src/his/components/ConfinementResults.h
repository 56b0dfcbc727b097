#pragma once
// The nursing station's confinement-results component
// (objConfinementResults): what was given and done during one admission or
// out-patient visit, one kind at a time, for the clinical summary of the
// chart window. It only reads, on the connection it is handed.
#include "his/db/Connection.h"

namespace his::components {

class ConfinementResults {
public:
    // The kinds of results.
    static constexpr const char* Medications = "1";
    static constexpr const char* Xray = "2";
    static constexpr const char* Ultrasound = "3";
    static constexpr const char* CTScan = "4";

    // The results of one kind of the confinement (number trimmed), oldest
    // first. Medications (station.tbNurseMedication): "TRANSDATE"
    // ("MM/dd/yyyy"), "Drug Name", "Dosage", "Quantity" (the number without
    // trailing zeros). X-ray, ultrasound and CT-scan examinations
    // (radiology.tbRadioResult of section XR, US or CT): "Examination",
    // "Exam. Date" ("MM/dd/yyyy"), "Interpretation". A Null stays Null.
    // Another kind is refused with a db::DbError.
    db::RowSet GetConfinementResults(db::Connection& conn, const QString& admissionNumber, const QString& kind) const;
};

} // namespace his::components
