#pragma once
// PATIENT_DATA, CLINICAL_AREA: the PT diagnosis kept on the admission
// (tbPatient) or the out-patient visit (tbOutPatient, any ID that is not all
// digits): a code of clinical_area.tbcoPTDiagnosis, or "00" with a free text.
#include "his/db/Connection.h"
#include "his/db/SavedAsRead.h"

#include <QDateTime>
#include <optional>

namespace his::db::patient_data {

// The diagnosis on the patient's record, as a save compares it with what
// its window read (his/db/SavedAsRead.h).
struct PTDiagnosisRecord {
    QString Code;    // PTDiagnosisID; "" when Null
    QString Others;  // PTDiagnosisOthers; "" when Null
    bool operator==(const PTDiagnosisRecord&) const = default;
};

struct StoredPTDiagnosis {
    QString Code;         // PTDiagnosisID; "" when Null
    QString Description;  // the code's Diagnosis; "" for no or an unknown code
    QString Others;       // PTDiagnosisOthers; "" when Null
    PTDiagnosisRecord record() const { return {Code, Others}; }
};

// The diagnosis of the admission or visit (trimmed); nullopt when it has no row.
std::optional<StoredPTDiagnosis> PTDiagnosisOf(Connection& conn, const QString& idNum);

// True when the admission's or visit's PTDiagnosisID is neither Null nor blank.
bool HasStoredPTDiagnosis(Connection& conn, const QString& idNum);

// True when the admission or visit has a row whose PTDiagnosisID is Null: a
// diagnosis picked but never stored. The saves refuse only that; an empty
// code, like a patient without a row, lets them go on. Read as a save's
// check inside the save's transaction (his/db/SaveChecks.h): the patient's
// row is held until the save ends.
bool PTDiagnosisIsNullForSave(Connection& conn, const QString& idNum);

// Stores the code and the free text on the admission or visit, in one
// transaction (the caller's, when it has one), over the diagnosis `asRead`
// that the window read: when the record holds another diagnosis now,
// nothing is stored and ChangedElsewhere is thrown. `date` is written as
// PTDiagnosisDate when given and left as it was otherwise. Gives the number
// of patient rows changed (0 when the ID has no row).
int StorePTDiagnosis(Connection& conn, const QString& idNum, const QString& code, const QString& others,
                     const std::optional<QDateTime>& date, const PTDiagnosisRecord& asRead);
// How a message names the record: "The PT diagnosis of 100003".
RecordName PTDiagnosisRecordName(const QString& idNum);

struct PTDiagnosisCode {
    QString Code;
    QString Diagnosis;
};
// The diagnosis of the build file under `code`; nullopt when there is none.
std::optional<PTDiagnosisCode> PTDiagnosisByCode(Connection& conn, const QString& code);
// The same, read as a save's check (his/db/SaveChecks.h): the build file's
// row is held until the save ends.
std::optional<PTDiagnosisCode> PTDiagnosisByCodeForSave(Connection& conn, const QString& code);

// The diagnoses of the build file a search text finds (trimmed): the one
// whose code it is, first, then those whose description starts with it, in
// description order. Columns Code, Diagnosis, Status; an empty text finds
// every diagnosis.
RowSet SearchPTDiagnoses(Connection& conn, const QString& text);

} // namespace his::db::patient_data
