#pragma once
// What the chart window hands its clinical pages (the nursing profile, the
// vital signs, the confinement list with the clinical summary): the
// window's own patient, the header texts the pages use, the hospital's name
// and address for the summary's heading, and the connection and components
// the pages read through. Each page works on the context it was handed
// last; the program-wide values are read only where a window builds one
// (FromProgramValues).
#include <QDateTime>
#include <QString>

namespace his::db { class Connection; }
namespace his::components {
class Confinement;
class ConfinementResults;
class PatientSearch;
}

namespace chart::clinical {

struct ClinicalContext {
    // ---- the window's patient
    QString HospNum;
    QString IdNum;        // an admission number, or a visit number ending in "B"
    QString PatientType;  // "I", "O" or "W"
    QString RoomClass;
    QDateTime AdmissionDate;  // of the window's admission or visit; invalid when not known
    QString PatientName;      // as the window's header shows it

    // ---- the hospital, for the heading of the clinical summary
    QString CompanyName;
    QString CompanyAddress;

    // ---- what the pages read through
    his::db::Connection* Connection = nullptr;
    his::components::PatientSearch* PatientSearch = nullptr;            // objPatientSearch
    his::components::Confinement* Confinement = nullptr;                // objConfinement
    his::components::ConfinementResults* ConfinementResults = nullptr;  // objConfinementResults

    // The running program's hospital, connection and components; the
    // patient is the window's to fill.
    static ClinicalContext FromProgramValues();

    // The window's patient is an out-patient visit (its ID ends in "B").
    bool IsVisit() const;
};

} // namespace chart::clinical
