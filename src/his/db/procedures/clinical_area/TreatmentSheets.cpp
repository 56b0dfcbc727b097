/*
 * Stores the daily tick flags of the two PT treatment sheets (equipment and modalities), and the
 * physiatrist and diagnosis header of the modalities sheet. Each save runs in one transaction. It
 * reads the current row with the save lock, checks it against what the window read through
 * RequireAsRead, and then writes it with StoreRowAsRead, stamped with the server's time. The
 * public entry points take the sheet's month but derive the month from the treatment date. The
 * readers give the window the values it later passes back as AsRead.
 */
#include "his/db/procedures/clinical_area/TreatmentSheets.h"

namespace his::db::clinical_area {

namespace {

QString tableOf(TreatmentSheetKind sheet)
{
    // Any kind other than Equipment maps to the by-modality table.
    return sheet == TreatmentSheetKind::Equipment ? QStringLiteral("clinical_area.tbPTTreatment")
                                                  : QStringLiteral("clinical_area.tbPTTreatmentByMod");
}

// The ticks of a date are kept under the month the date falls in, whatever
// month the sheet showed when it was sent: a sheet of a month holds the
// dates of that month, and every date is in the sheet of its own month.
void saveSheetDate(Connection& conn, TreatmentSheetKind sheet, const QString& HospNum, const QString& IdNum,
                   const QDate& TreatmentDate, const QString& EmployeeID, const QString& Flags,
                   const std::optional<QString>& AsRead)
{
    // The date is checked before the transaction starts, so an invalid one locks and reads
    // nothing.
    if (!TreatmentDate.isValid())
        throw DbError(QStringLiteral("The treatment date is required."));
    const QString table = tableOf(sheet);
    // A date in February of a leap year gives the 1st and, one month on less a day, the 29th; a
    // date in April gives the 1st and the 30th.
    const QDate MonthFirst(TreatmentDate.year(), TreatmentDate.month(), 1);
    const QDate MonthLast = MonthFirst.addMonths(1).addDays(-1);
    conn.transaction([&] {
        const RecordName record = SheetTicksRecordName(IdNum, TreatmentDate);
        // The lock LockFor gives for a save is taken inside the transaction, so the comparison and
        // the write act on the same row state.
        const RowSet now = conn.query(QStringLiteral("SELECT Flags FROM %1 WHERE IdNum = ? AND TreatmentDate = ?").arg(table)
                                          + LockFor(conn, Reading::ForSave),
                                      {IdNum.trimmed(), TreatmentDate});
        // A date with no row is passed to RequireAsRead as nullopt, the same form as an AsRead
        // taken when no ticks were stored.
        RequireAsRead(now.isEmpty() ? std::nullopt : std::optional<QString>(now.text(0, QStringLiteral("Flags"))), AsRead,
                      record);
        const QDateTime at = conn.serverNow();
        // The key is IdNum with TreatmentDate; the last flag tells StoreRowAsRead whether the row
        // existed when it was locked.
        StoreRowAsRead(conn, table, {QStringLiteral("IdNum"), QStringLiteral("TreatmentDate")},
                       {QStringLiteral("IdNum"), QStringLiteral("TreatmentDate"), QStringLiteral("HospNum"),
                        QStringLiteral("MonthFirst"), QStringLiteral("MonthLast"), QStringLiteral("UserID"),
                        QStringLiteral("Flags"), QStringLiteral("SavedAt")},
                       {IdNum.trimmed(), TreatmentDate, HospNum.trimmed(), MonthFirst, MonthLast, EmployeeID.trimmed(),
                        Flags, at},
                       !now.isEmpty(), record);
    });
}

std::optional<ModalitiesSheetDetails> detailsOf(Connection& conn, const QString& IdNum, Reading how)
{
    const RowSet rows = conn.query(
        QStringLiteral("SELECT DoctorID, Doctor, Diagnosis FROM clinical_area.tbPTByModDetails WHERE Idnum = ?")
            + LockFor(conn, how),
        {IdNum.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    return ModalitiesSheetDetails{rows.text(0, QStringLiteral("DoctorID")), rows.text(0, QStringLiteral("Doctor")),
                                  rows.text(0, QStringLiteral("Diagnosis"))};
}

} // namespace

// The caller's month bounds are ignored, so a tick sent from another month's sheet is filed under
// the month of its own date.
void sp_Save_PT_Treatment(Connection& conn, const QString& HospNum, const QString& IdNum, const QDate& TreatmentDate,
                          const QDate& /*MonthFirst*/, const QDate& /*MonthLast*/, const QString& EmployeeID,
                          const QString& Flags, const std::optional<QString>& AsRead)
{
    saveSheetDate(conn, TreatmentSheetKind::Equipment, HospNum, IdNum, TreatmentDate, EmployeeID, Flags, AsRead);
}

void sp_Save_PT_Treatment_ByModalities(Connection& conn, const QString& HospNum, const QString& IdNum,
                                       const QDate& TreatmentDate, const QDate& /*MonthFirst*/,
                                       const QDate& /*MonthLast*/, const QString& EmployeeID, const QString& Flags,
                                       const std::optional<QString>& AsRead)
{
    saveSheetDate(conn, TreatmentSheetKind::Modalities, HospNum, IdNum, TreatmentDate, EmployeeID, Flags, AsRead);
}

// The map is keyed by date so the window can look up each day's AsRead value; a day with no row is
// absent from the map rather than empty.
std::map<QDate, QString> StoredSheetTicks(Connection& conn, TreatmentSheetKind sheet, const QString& IdNum)
{
    const RowSet rows = conn.query(
        QStringLiteral("SELECT TreatmentDate, Flags FROM %1 WHERE IdNum = ?").arg(tableOf(sheet)), {IdNum.trimmed()});
    std::map<QDate, QString> ticks;
    for (int r = 0; r < rows.rowCount(); ++r)
        ticks[rows.date(r, QStringLiteral("TreatmentDate"))] = rows.text(r, QStringLiteral("Flags"));
    return ticks;
}

RecordName SheetTicksRecordName(const QString& IdNum, const QDate& TreatmentDate)
{
    // IdNum is trimmed here as it is in the queries, so the name shows the same key the save used.
    return {QStringLiteral("The ticks of %1 on the treatment sheet of %2")
                .arg(TreatmentDate.toString(QStringLiteral("MM/dd/yyyy")), IdNum.trimmed()),
            true};
}

RecordName SheetDetailsRecordName(const QString& IdNum)
{
    return {QStringLiteral("The physiatrist and diagnosis of the modalities sheet of ") + IdNum.trimmed(), true};
}

void sp_Save_PT_Others(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& DoctorID,
                       const QString& Doctor, const QString& Diagnosis,
                       const std::optional<ModalitiesSheetDetails>& AsRead)
{
    // The read, lock, compare and store steps follow the same order as saveSheetDate, with one
    // header row per Idnum.
    conn.transaction([&] {
        const RecordName record = SheetDetailsRecordName(IdNum);
        const std::optional<ModalitiesSheetDetails> now = detailsOf(conn, IdNum, Reading::ForSave);
        RequireAsRead(now, AsRead, record);
        const QDateTime at = conn.serverNow();
        StoreRowAsRead(conn, QStringLiteral("clinical_area.tbPTByModDetails"), {QStringLiteral("Idnum")},
                       {QStringLiteral("Idnum"), QStringLiteral("HospNum"), QStringLiteral("DoctorID"),
                        QStringLiteral("Doctor"), QStringLiteral("Diagnosis"), QStringLiteral("UpdatedAt")},
                       {IdNum.trimmed(), HospNum.trimmed(), DoctorID.trimmed(), Doctor, Diagnosis, at}, now.has_value(),
                       record);
    });
}

std::optional<ModalitiesSheetDetails> TreatmentByModDetails(Connection& conn, const QString& IdNum)
{
    // This read uses Reading::ForWindow rather than ForSave; the value it returns is what a later
    // sp_Save_PT_Others receives as AsRead.
    return detailsOf(conn, IdNum, Reading::ForWindow);
}

} // namespace his::db::clinical_area
