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
//
// A save replaces a date's ticks, or the physiatrist and diagnosis, only as
// the window read them (his/db/SavedAsRead.h): `AsRead` is what the window
// read (nullopt: nothing stored), and what was changed, made or removed
// since then stops the save with ChangedElsewhere, storing nothing. Each
// runs in one transaction (the caller's, when it has one).
#include "his/db/Connection.h"
#include "his/db/SavedAsRead.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>

namespace his::db::clinical_area {

void sp_Save_PT_Treatment(Connection& conn, const QString& HospNum, const QString& IdNum, const QDate& TreatmentDate,
                          const QDate& MonthFirst, const QDate& MonthLast, const QString& EmployeeID,
                          const QString& Flags, const std::optional<QString>& AsRead);
void sp_Save_PT_Treatment_ByModalities(Connection& conn, const QString& HospNum, const QString& IdNum,
                                       const QDate& TreatmentDate, const QDate& MonthFirst, const QDate& MonthLast,
                                       const QString& EmployeeID, const QString& Flags,
                                       const std::optional<QString>& AsRead);

// The sheets, by the table that keeps their ticks.
enum class TreatmentSheetKind { Equipment, Modalities };
// Every date stored for the admission or visit on the sheet, with its ticks.
std::map<QDate, QString> StoredSheetTicks(Connection& conn, TreatmentSheetKind sheet, const QString& IdNum);
// How a message names a date's ticks: "The ticks of 12/14/2026 on the
// treatment sheet of 100007".
RecordName SheetTicksRecordName(const QString& IdNum, const QDate& TreatmentDate);

struct ModalitiesSheetDetails {
    QString DoctorID;
    QString Doctor;
    QString Diagnosis;
    bool operator==(const ModalitiesSheetDetails&) const = default;
};
// Stores the physiatrist (code "0": typed by hand) and the diagnosis of the
// admission or visit, replacing what was stored.
void sp_Save_PT_Others(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& DoctorID,
                       const QString& Doctor, const QString& Diagnosis,
                       const std::optional<ModalitiesSheetDetails>& AsRead);
// "The physiatrist and diagnosis of the modalities sheet of 100007".
RecordName SheetDetailsRecordName(const QString& IdNum);
// The stored physiatrist and diagnosis; nullopt when none is stored.
std::optional<ModalitiesSheetDetails> TreatmentByModDetails(Connection& conn, const QString& IdNum);

} // namespace his::db::clinical_area
