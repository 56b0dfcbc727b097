#pragma once
// PatientContext: the patient chosen in a patient list, as the windows
// opened next read it from the program-wide values (strCurrentHospNum,
// strCurrentIdNum, strCurrentPatientType, strRoomClass, strRoomID,
// strAdmissionDate, strDischargeDate). A list makes a patient current once
// every check has passed; a patient the list refuses keeps only its keys.
#include <QDateTime>
#include <QString>

namespace app {

struct PatientContext {
    QString HospNum;
    QString IdNum;
    QString PatientType;  // "I" admitted, "O" out-patient, "W" walk-in
    QString RoomClass;
    QString RoomID;
    QString AdmissionDate;
    QString DischargeDate;  // "" while not discharged

    // The values as they stand.
    static PatientContext Current();

    // An admission in its room; the dates as the patient search gives them.
    static PatientContext ForAdmission(const QString& hospNum, const QString& idNum, const QString& roomClass,
                                       const QString& roomId, const QDateTime& admitted, const QDateTime& discharged);
    // An out-patient visit: room class "A", room "OPD".
    static PatientContext ForOutPatient(const QString& hospNum, const QString& idNum, const QDateTime& admitted,
                                        const QDateTime& discharged);

    // Makes this the current patient and marks the chart window's result tabs
    // (ultrasound, laboratory, heart station, nuclear medicine, pulmonary) to
    // be loaded.
    void MakeCurrent() const;

    // A date of the context as text, "MM/dd/yyyy hh:mm:ss AM"; "" for a date
    // not set.
    static QString DateText(const QDateTime& when);

    bool operator==(const PatientContext&) const = default;
};

} // namespace app
