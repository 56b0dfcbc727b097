#pragma once
// The rules of the vital-signs page: the monitoring protocols, the checks a
// set of vital signs must pass before it is saved (in their order), and the
// save itself: the set, the patient's monitoring marker and the audit entry
// in one transaction.
#include "platform/ui/MsgBox.h"
#include "shared/dates/DateRule.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace his::db { class Connection; }

namespace chart::clinical {

// The monitoring protocols, in the order of the page's list; a protocol's
// code is its position counted from 1.
extern const std::array<const char*, 6> kMonitoringProtocols;

// The highest systolic and the lowest diastolic pressure a set may carry.
inline constexpr double kSystolicLimit = 300;
inline constexpr double kDiastolicLimit = 50;

// The number a text begins with (blanks before it skipped; a sign, digits,
// a decimal point); 0 when it begins with none.
double LeadingNumber(const QString& text);

// What the user typed and chose, as the page's boxes hold it.
struct VitalSignsEntry {
    QString Systolic;
    QString Diastolic;
    QString Temperature;
    QString RespiratoryRate;
    QString PulseRate;
    QString O2Sat;
    int Protocol = -1;  // index into kMonitoringProtocols; -1 none chosen
};

// Where a refusal puts the focus.
enum class VitalSignsField { None, Protocol, Temperature, RespiratoryRate, Systolic, Diastolic, TakenAt };

struct VitalSignsRefusal {
    QString Text;
    platform::ui::MsgBoxStyle Icon;
    VitalSignsField Focus;
};

// The first check the entry fails, in this order: the patient is known (an
// admission the patient search loads), a protocol is chosen, both pressures,
// the temperature and the respiratory rate are given (a box of blanks counts
// as given), the systolic is at most 300 and the diastolic at least 50
// (these two skip a box that is blank once trimmed). nullopt: it passes.
std::optional<VitalSignsRefusal> CheckVitalSigns(const VitalSignsEntry& entry, bool patientKnown);

// A set taken after the present moment, before the day the patient was born,
// or at a time the hospital's clock skips (an invalid date and time), is
// refused (nullopt: it passes).
std::optional<VitalSignsRefusal> CheckTakenAt(const QDateTime& takenAt, shared::DateFacts& facts);

// One set of vital signs as it is stored.
struct VitalSignsSet {
    QString HospNum;        // whose birth the set may not precede
    QString IdNum;
    QDateTime TakenAt;
    QString BloodPressure;  // trimmed systolic "/" trimmed diastolic
    QString Temperature;
    QString PulseRate;
    QString RespiratoryRate;
    QString O2Sat;
    QString Protocol;
    QString ProtocolCode;   // "1" … "6"
    QString ValidatedUser;  // who answered for the set: the encoder and the audit's employee
    QString PatientName;    // for the audit entry
    QDateTime ServerDate;   // when the save began, for the audit entry
};

// The set the entry makes, taken at `takenAt` under the validated user.
VitalSignsSet VitalSignsSetOf(const QString& idNum, const VitalSignsEntry& entry, const QDateTime& takenAt);

// The audit entry's remarks: "Save Vital Signs for : NAME  ( date time )",
// the date and time in the workstation's general format.
QString VitalSignsAuditRemarks(const QString& patientName, const QDateTime& serverDate);

// Saves the set: the vital signs, the monitoring marker and the audit entry
// land together or not at all. A set taken after the present moment or
// before the patient was born is refused inside the save as well. Throws what failed; nothing is then
// written.
void SaveVitalSigns(his::db::Connection& conn, const VitalSignsSet& set);

} // namespace chart::clinical
