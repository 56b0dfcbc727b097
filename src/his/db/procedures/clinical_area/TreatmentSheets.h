#pragma once
// CLINICAL_AREA: the monthly treatment sheets of a patient, by gym equipment
// (tbPTTreatment) and by modalities (tbPTTreatmentByMod): each save records
// the ticks of one treatment date as a flag text, one "0" or "1" followed by
// "|" per item, under the first and last day of the treatment date's own
// month. The month the sheet window showed (MonthFirst, MonthLast) is taken
// as sent and stores nothing: a date outside it is kept under the month it
// falls in, never under one it does not. Saving a date again replaces its
// ticks. The modalities sheet also keeps the patient's physiatrist and
// diagnosis (tbPTByModDetails).
#include "his/db/Connection.h"

#include <QDate>
#include <QString>
#include <optional>

namespace his::db::clinical_area {

void sp_Save_PT_Treatment(Connection& conn, const QString& HospNum, const QString& IdNum, const QDate& TreatmentDate,
                          const QDate& MonthFirst, const QDate& MonthLast, const QString& EmployeeID,
                          const QString& Flags);
void sp_Save_PT_Treatment_ByModalities(Connection& conn, const QString& HospNum, const QString& IdNum,
                                       const QDate& TreatmentDate, const QDate& MonthFirst, const QDate& MonthLast,
                                       const QString& EmployeeID, const QString& Flags);
// Stores the physiatrist (code "0": typed by hand) and the diagnosis of the
// admission or visit, replacing what was stored.
void sp_Save_PT_Others(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& DoctorID,
                       const QString& Doctor, const QString& Diagnosis);

struct ModalitiesSheetDetails {
    QString DoctorID;
    QString Doctor;
    QString Diagnosis;
};
// The stored physiatrist and diagnosis; nullopt when none is stored.
std::optional<ModalitiesSheetDetails> TreatmentByModDetails(Connection& conn, const QString& IdNum);

} // namespace his::db::clinical_area
