#pragma once
// CLINICAL_AREA: the department's physical therapists (tbcoPTTechnician), as
// the charging windows list them.
#include "his/db/Connection.h"

#include <vector>

namespace his::db::clinical_area {

struct PTTherapist {
    QString FirstName, MiddleName, LastName, Title;  // a Null column reads ""
};

// Every therapist, by first name (then code).
std::vector<PTTherapist> PTTherapists(Connection& conn);

} // namespace his::db::clinical_area
