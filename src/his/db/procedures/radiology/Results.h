#pragma once
// RADIOLOGY: the results of one section for one admission or visit, as the
// nursing results component and the nuclear and pulmonary lists read them.
#include "his/db/Connection.h"

namespace his::db::radiology {

// The results of section ("XR", "US", "CT", "NU", "PA") for the admission
// or visit idNum, oldest first. Columns: the transaction number under
// transNoColumn (the callers spell it "TRANS. NO" or "TRANS. NO."),
// "EXAM. NAME", "TRANS. DATE", "RESULT DATE", "DR. LASTNAME",
// "DR. FIRSTNAME", "Dr. MiddleName" (the reader), "Interpretation".
RowSet SectionResults(Connection& conn, const QString& idNum, const QString& section, const QString& transNoColumn);

} // namespace his::db::radiology
