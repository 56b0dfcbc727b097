#pragma once
// PATIENT_DATA, BUILD_FILE, STATION, CLINICAL_AREA: what the chart window
// reads to show one patient: the header of an admission or an out-patient
// visit, the account's company, the cell number, the emergency contact, the
// diet and the latest vital signs (the stored PT diagnosis is PTDiagnosis.h,
// the therapist list clinical_area/Therapists.h). Every value is bound; a
// Null column reads "".
#include "his/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace his::db::patient_data {

// An ID ending in "B" (capital only) is an out-patient visit; any other ID
// an admission.
bool IsVisitId(const QString& idNum);

// The patient master part of the header.
struct ChartPatient {
    QString HospNum;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Sex;
    QString CivilStatus;     // the civil status's description
    QDate BirthDate;         // invalid when not recorded
    QString AccountNumber;   // the master's own account
    QString CompleteAddress; // street, barangay, town, province joined by ", "
    // Whole years from the birth date to `today`; "" without a birth date.
    QString AgeOn(const QDate& today) const;
    // LastName, ", ", FirstName, " ", MiddleName, each with trailing blanks
    // removed, and the end trimmed (a Null middle name leaves no blank).
    QString DisplayName() const;
};

struct ChartAdmission {
    QString IdNum;
    QString HospNum;
    QDateTime AdmissionDate;
    QDateTime DischargeDate;  // invalid while not discharged
    QString RoomID;
    QString RoomClassID;
    QString AccountNumber;    // the admission's account
    QString Company;          // "" for a personal account
    QString HowAdmitted;      // description
    QString AttendingDoctor1Code;
    QString AttendingDoctor1;  // complete names ("DR. " first middle last)
    QString AttendingDoctor2;
    QString AdmittingDoctor;
    QString AdmittingDiagnosis;
    QString ChiefComplaint;
    QString AdmittingImpression;
    QString FinalDiagnosis;
    ChartPatient Patient;
};

struct ChartVisit {
    QString IdNum;
    QString HospNum;
    QDateTime AdmissionDate;
    QDateTime DischargeDate;  // invalid while not discharged
    QString AccountNumber;
    QString Company;
    QString DoctorID;
    QString Doctor;           // the visit's doctor, complete name
    QString HowAdmitted;
    QString ChiefComplaint;
    QString BloodPressure;
    QString Temperature;
    QString Weight;
    std::optional<ChartPatient> Patient;  // nullopt when the master row is missing
};

// The admission `idNum` (trimmed) with its patient; nullopt when there is none.
std::optional<ChartAdmission> LoadChartAdmission(Connection& conn, const QString& idNum);
// The visit `idNum` of patient `hospNum` (both trimmed); nullopt when there
// is no such visit of that patient.
std::optional<ChartVisit> LoadChartVisit(Connection& conn, const QString& idNum, const QString& hospNum);

// The company of an account (build_file.tbCoCompany); nullopt without a row.
std::optional<QString> AccountCompany(Connection& conn, const QString& accountNum);
// The patient's cell number (tbmaster2.CellNum); nullopt without a row.
std::optional<QString> CellNumber(Connection& conn, const QString& hospNum);

struct EmergencyContact {
    QString Name;
    QString Address;
    QString Relation;
    QString TelNum;
};
std::optional<EmergencyContact> EmergencyContactOf(Connection& conn, const QString& hospNum);

// The admission's diet; "" when it has no flag row or no diet.
QString DietOf(Connection& conn, const QString& idNum);

struct VitalSigns {
    QDateTime TakenAt;
    QString BP;
    QString PulseRate;
    QString Temperature;
};
// The newest set of vital signs of the ID (by TRANSDATE, then by its key);
// nullopt when none was taken.
std::optional<VitalSigns> LatestVitalSigns(Connection& conn, const QString& idNum);

} // namespace his::db::patient_data
