#pragma once
// CLINICAL_AREA: the department's note templates (coded interpretations,
// clinical_area.tbPTNotes) that therapists append to a rehab note. Texts are
// stored exactly as typed.
#include "his/db/Connection.h"

namespace his::db::clinical_area {

// Creates (Mode "0") or updates (Mode "1") a template. A new template takes
// the next code of the series PTNOTES (1 to 32767; beyond that the save is
// refused) and records CreatedBy; an update rewrites the template `Code`
// (none is an error) and records UpdatedBy. Status is "Active" or
// "InActive"; arguments 4 and 5 are not used. One row: the column "Code" of
// the template written.
RowSet sp_PT_Notes(Connection& conn, const QString& Code, const QString& Interpretation, const QString& Description,
                   const QString& Unused4, const QString& Unused5, const QString& CreatedBy, const QString& UpdatedBy,
                   const QString& Status, const QString& Mode);

// Every template, inactive ones included, in code order; with a search text
// only those whose description holds it (either case). Columns "Code",
// "Description", "Status".
RowSet PTNotesList(Connection& conn, const QString& search = {});

// The active templates for the picker, in code order; with a search text
// only those whose description holds it. Columns "Description", "Code".
RowSet PTNotesActive(Connection& conn, const QString& search = {});

// The text of the template `code` (taken as text, never as a number). One
// row, column "Interpretation", or none.
RowSet PTNoteInterpretation(Connection& conn, const QString& code);

// One template for the build window. One row, columns "Code",
// "Interpretation", "Description", "Status", or none.
RowSet PTNoteForEdit(Connection& conn, const QString& code);

} // namespace his::db::clinical_area
