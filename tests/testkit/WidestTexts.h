#pragma once
// The widest texts of each kind the test hospital holds, as the windows show
// them: a window that shows these whole shows every name and amount of the
// hospital whole.
#include <QString>

namespace his::db { class Connection; }

namespace testkit {

struct WidestTexts {
    QString PatientName;       // "LAST, FIRST MIDDLE"
    QString Diagnosis;         // a PT diagnosis of the build file
    QString AdmittingDiagnosis;
    QString Particular;        // a PT exam, another revenue's item or a stock item
    QString Therapist;         // as the therapist lists show one
    QString Company;
    QString FeeDoctor;         // "LAST ,FIRST MIDDLE"
    QString GivenNameDoctor;   // "DR. FIRST LAST"
    QString SurnameDoctor;     // "DR. LAST,FIRST MIDDLE"
    QString CompleteDoctor;    // "DR. FIRST MIDDLE LAST", as the chart's header shows one
};

// The widest by the application's font.
WidestTexts WidestDemoTexts(his::db::Connection& conn);

} // namespace testkit
