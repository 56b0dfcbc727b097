#pragma once
// BUILD_FILE: the PT procedures of the price list as the procedure chooser of
// the sorted-by-procedure report lists them. Columns PTExamID, PTExam.
#include "his/db/Connection.h"

namespace his::db::build_file {

// The active procedures, by name.
RowSet ActivePTExams(Connection& conn);
// The active procedures whose name begins with the text (any case; % and _
// are taken as they are typed), by name.
RowSet SearchActivePTExams(Connection& conn, const QString& text);
// The procedure of that code, active or not; no row when there is none.
RowSet PTExamByCode(Connection& conn, const QString& code);

} // namespace his::db::build_file
