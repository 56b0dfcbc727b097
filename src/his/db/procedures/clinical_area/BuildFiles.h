#pragma once
// CLINICAL_AREA: the department's two small build files, the therapists
// (tbcoPTTechnician) and the PT diagnoses (tbcoPTDiagnosis). Lists give
// every column in the table's order (the build-file windows read them by
// position). Texts reach the database as typed; a search text is data, so
// "%", "_" and quotes in it are matched as themselves.
#include "his/db/Connection.h"

namespace his::db::clinical_area {

// --- therapists: Code, LastName, FirstName, MiddleName, Title, Status

// Every therapist, by code.
RowSet TherapistList(Connection& conn);
// The therapist of that code (none when there is no such code).
RowSet TherapistByCode(Connection& conn, const QString& Code);
// The therapists whose last or first name starts with Search, by code.
RowSet spPT_SearchPTTechnician(Connection& conn, const QString& Search);
// Code "NEW" adds a therapist under the next code of the TECHNICIAN series
// ("001", "002", …); any other code changes that therapist's names, title
// and status, an unknown code being refused. Status is "A" or "I". Gives one
// row: the therapist's Code.
RowSet spPT_SavePTTechnician(Connection& conn, const QString& Code, const QString& LastName,
                             const QString& FirstName, const QString& MiddleName, const QString& Title,
                             const QString& Status);

// --- PT diagnoses: Code, Diagnosis, Status

// Every diagnosis, by code.
RowSet DiagnosisList(Connection& conn);
// The diagnosis of that code (none when there is no such code).
RowSet DiagnosisByCode(Connection& conn, const QString& Code);
// The diagnoses whose text starts with Search (as typed), by code.
RowSet DiagnosisSearch(Connection& conn, const QString& Search);
// The diagnosis-code search: the diagnoses whose code starts with Search, or
// whose text holds every word of it, in any case and in any order, by code.
// A blank Search gives every diagnosis.
RowSet DiagnosisCatalogueSearch(Connection& conn, const QString& Search);
// Code "NEW" adds a diagnosis under the next code of the DIAGNOSIS series
// ("01", "02", …; "00" is OTHERS and never given); any other code changes
// that diagnosis, an unknown code being refused. "00" OTHERS cannot be made
// inactive. Gives one row: the diagnosis's Code.
RowSet spPT_SavePTDiagnosis(Connection& conn, const QString& Code, const QString& Diagnosis, const QString& Status);

// The code a new entry is given ("NEW").
inline const QString kNewBuildFileCode = QStringLiteral("NEW");
// The diagnosis that stands for a free text kept on the patient's record.
inline const QString kOthersDiagnosisCode = QStringLiteral("00");

} // namespace his::db::clinical_area
