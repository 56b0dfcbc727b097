#pragma once
// The clinical summary of one confinement: the document the chart window
// writes into its summary box, as a list of runs (a text in one font, size,
// colour and slant). The document holds, in order: the hospital's name and
// address centred (only when the user asked by View), the title, the
// patient's personal data, a rule, the admission block, then the
// medications as a fixed-pitch table and the x-ray, ultrasound and CT-scan
// examinations, each section only when it has rows.
#include "platform/data/RowSet.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QTextEdit;

namespace chart::clinical {

// Colours as Windows colour values (red in the low byte).
inline constexpr qint64 kBlue = 16711680;
inline constexpr qint64 kBlack = 0;

struct ClinicalRun {
    QString Text;
    int Size = 10;
    QString Font;
    qint64 Colour = kBlack;
    bool Italic = false;
    bool operator==(const ClinicalRun&) const = default;
};

// What the patient records give of the confinement.
struct SummaryPatient {
    QString LastName, FirstName, MiddleName;
    QString Age, Sex, CivilStatus, Birthdate;
    QString AdmissionNumber, HospitalNumber;
    QString Room;  // the admission's room; "ER/OPD" for a visit
    QString AttendingPhysician, AdmittingDoctor, AdmittingDiagnosis, ChiefComplaints, FinalDiagnosis;
};

struct SummaryInput {
    // View heads the document with the hospital; the list's double-click does not.
    bool WithHospital = true;
    QString CompanyName, CompanyAddress;
    bool Visit = false;  // the confinement is an out-patient visit
    // The list's "Admision Date/Time" and "Discharged Date/Time" cells.
    QString AdmittedCell, DischargedCell;
    // nullopt: the confinement could not be loaded; the personal data and
    // the admission block are left out.
    std::optional<SummaryPatient> Patient;
    // The confinement-results component's rows of each kind.
    platform::RowSet Medications, Xray, Ultrasound, CTScan;
};

// The runs of the summary. `progress` hears, before each result row is
// printed or skipped, how far through its section the build is (0 … 100).
std::vector<ClinicalRun> ClinicalSummaryRuns(const SummaryInput& input,
                                             const std::function<void(int)>& progress = {});

// Appends the runs at the box's caret, each in its own font and colour.
void WriteClinicalRuns(QTextEdit& box, const std::vector<ClinicalRun>& runs);

// The blanks that centre a text of `length` characters on a line of 80:
// 40 less half the length, a half going to the even number; never below 0.
int CentringIndent(qsizetype length);

// A list cell's date as "MM/dd/yyyy"; an empty cell gives "", a cell that is
// no date comes back unchanged.
QString SummaryDate(const QString& cell);

// `position` (from 1) of `count` rows in percent, within 0 … 100.
int ProgressPercent(int position, int count);

} // namespace chart::clinical
