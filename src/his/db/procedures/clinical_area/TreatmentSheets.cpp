#include "his/db/procedures/clinical_area/TreatmentSheets.h"

namespace his::db::clinical_area {

namespace {

// The ticks of a date are kept under the month the date falls in, whatever
// month the sheet showed when it was sent: a sheet of a month holds the
// dates of that month, and every date is in the sheet of its own month.
void saveSheetDate(Connection& conn, const QString& table, const QString& HospNum, const QString& IdNum,
                   const QDate& TreatmentDate, const QString& EmployeeID, const QString& Flags)
{
    if (!TreatmentDate.isValid())
        throw DbError(QStringLiteral("The treatment date is required."));
    const QDate MonthFirst(TreatmentDate.year(), TreatmentDate.month(), 1);
    const QDate MonthLast = MonthFirst.addMonths(1).addDays(-1);
    const QDateTime now = conn.serverNow();
    conn.exec(Dialect::upsert(table, {QStringLiteral("IdNum"), QStringLiteral("TreatmentDate")},
                              {QStringLiteral("IdNum"), QStringLiteral("TreatmentDate"), QStringLiteral("HospNum"),
                               QStringLiteral("MonthFirst"), QStringLiteral("MonthLast"), QStringLiteral("UserID"),
                               QStringLiteral("Flags"), QStringLiteral("SavedAt")}),
              {IdNum.trimmed(), TreatmentDate, HospNum.trimmed(), MonthFirst, MonthLast, EmployeeID.trimmed(), Flags,
               now});
}

} // namespace

void sp_Save_PT_Treatment(Connection& conn, const QString& HospNum, const QString& IdNum, const QDate& TreatmentDate,
                          const QDate& /*MonthFirst*/, const QDate& /*MonthLast*/, const QString& EmployeeID,
                          const QString& Flags)
{
    saveSheetDate(conn, QStringLiteral("clinical_area.tbPTTreatment"), HospNum, IdNum, TreatmentDate, EmployeeID, Flags);
}

void sp_Save_PT_Treatment_ByModalities(Connection& conn, const QString& HospNum, const QString& IdNum,
                                       const QDate& TreatmentDate, const QDate& /*MonthFirst*/,
                                       const QDate& /*MonthLast*/, const QString& EmployeeID, const QString& Flags)
{
    saveSheetDate(conn, QStringLiteral("clinical_area.tbPTTreatmentByMod"), HospNum, IdNum, TreatmentDate, EmployeeID,
                  Flags);
}

void sp_Save_PT_Others(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& DoctorID,
                       const QString& Doctor, const QString& Diagnosis)
{
    const QDateTime now = conn.serverNow();
    conn.exec(Dialect::upsert(QStringLiteral("clinical_area.tbPTByModDetails"), {QStringLiteral("Idnum")},
                              {QStringLiteral("Idnum"), QStringLiteral("HospNum"), QStringLiteral("DoctorID"),
                               QStringLiteral("Doctor"), QStringLiteral("Diagnosis"), QStringLiteral("UpdatedAt")}),
              {IdNum.trimmed(), HospNum.trimmed(), DoctorID.trimmed(), Doctor, Diagnosis, now});
}

std::optional<ModalitiesSheetDetails> TreatmentByModDetails(Connection& conn, const QString& IdNum)
{
    const RowSet rows = conn.query(
        QStringLiteral("SELECT DoctorID, Doctor, Diagnosis FROM clinical_area.tbPTByModDetails WHERE Idnum = ?"),
        {IdNum.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    return ModalitiesSheetDetails{rows.text(0, QStringLiteral("DoctorID")), rows.text(0, QStringLiteral("Doctor")),
                                  rows.text(0, QStringLiteral("Diagnosis"))};
}

} // namespace his::db::clinical_area
