#pragma once
// The nursing station's confinement component (objConfinement): the
// admissions and out-patient visits of a patient, for the confinement list
// of the chart window. It only reads, on the connection it is handed.
#include "his/db/Connection.h"

#include <QDateTime>

namespace his::components {

class Confinement {
public:
    // The patient's confinements (hospital number trimmed): every admission
    // and every out-patient visit (walk-in registrations left out), newest
    // first. `admissionDate` is what the chart window holds of its own stay;
    // the list does not depend on it, so a window on a visit (which may hold
    // no admission at all) gets the same list. Columns, in order:
    //   "Admision No."          the admission number, or the visit number ending in "B"
    //   "Admision Date/Time"    "MM/dd/yyyy hh:mm:ss AM"
    //   "Discharged Date/Time"  the same, Null while not discharged
    //   "Room"                  the admission's room, "OPD" for a visit
    db::RowSet GetConfinementPeriod(db::Connection& conn, const QString& hospNum, const QDateTime& admissionDate) const;

    // The text the list shows for a confinement's date and time.
    static QString DateTimeText(const QDateTime& when);
};

} // namespace his::components
