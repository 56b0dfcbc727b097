#pragma once
// The nursing-station results component: what the other departments found
// for one admission or visit, read from the radiology and laboratory
// result tables. The program keeps one instance (objNurseResults).
#include "platform/data/RowSet.h"

#include <QString>

namespace his::db { class Connection; }

namespace his::components {

class NurseResults {
public:
    // The results of one kind for the admission or visit idNum (blanks
    // around it are ignored), over the program's own connection:
    //   "1" x-ray, "2" ultrasound, "3" CT: columns "TRANS. NO",
    //       "EXAM. NAME", "TRANS. DATE", "RESULT DATE", "DR. LASTNAME",
    //       "DR. FIRSTNAME", "Dr. MiddleName", "Interpretation" (the reader);
    //   "4" laboratory: "REQUESTNUM", "RESULTDATE", "LabExamID", "LabExam",
    //       "SectionName", one row per exam of a request.
    // Oldest first; no row when the patient has none of that kind. Any
    // other kind raises a DbError.
    platform::RowSet GetResults(db::Connection& connection, const QString& idNum, const QString& kind) const;
};

} // namespace his::components
