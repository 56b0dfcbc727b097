/*
 * Inserts rows into the ward-request, free-typed request, logbook, discharge-notice and gym
 * tables, and into the patient and admission tables, with fixed filler in every column a test does
 * not vary. Tests call clearPolledTables first. They then add admissions before the notices and
 * gym sheets that carry the same IdNum and HospNum. Text columns written through text() get ''
 * when the caller passed a null QString, so blank values are stored as the stations store them.
 * Each helper runs one statement through exec with positional ? parameters, one list value per
 * placeholder in order.
 */
#pragma once
// Rows of the tables the main window polls, written the way the nursing
// stations write them, for tests that need a known number of waiting items.
#include "his/db/Connection.h"

#include <QDate>
#include <QDateTime>

namespace polling_fixture {

// A text column written as the stations write it: '' rather than Null.
inline QVariant text(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

// Empties the polled tables so a test counts only its own rows.
inline void clearPolledTables(his::db::Connection& c)
{
    // Only these five tables are emptied; patients, admissions and progress entries are not among
    // them.
    for (const char* table : {"station.tbNurseCommunicationFile", "station.tbNursePTRequestLink",
                              "station.tbNurseLogBook", "station.tbNurseDischargeNotice", "clinical_area.tbPT_Gym"})
        c.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
}

// One requested line of a ward request.
inline void addCommunication(his::db::Connection& c, long long commId, const QString& requestNum,
                             const QString& hospNum, const QString& recordStatus = {}, int isCash = 0,
                             const QDateTime& requestDate = QDateTime(QDate(2026, 12, 14), QTime(9, 0)))
{
    // IdNum is always '900001' and the line is the same 350 therapy item each time; only request
    // number, hospital number, date, cash flag and status vary. HospNum and RecordStatus pass
    // through text(), so the defaults and QString() store '' rather than Null.
    c.exec(QStringLiteral("INSERT INTO station.tbNurseCommunicationFile (CommID, RequestNum, IdNum, HospNum, RevenueID, "
                          "ItemID, Description, Quantity, Price, Amount, WithItems, OpenPrice, SearchInventory, "
                          "RequestDate, IsCash, RecordStatus) "
                          "VALUES (?, ?, '900001', ?, 'PT', 'PT001', 'ULTRASOUND THERAPY', 1, 350, 350, 'N', 'N', 0, "
                          "?, ?, ?)"),
           {commId, requestNum, text(hospNum), requestDate, isCash, text(recordStatus)});
}

inline void setCommunicationStatus(his::db::Connection& c, const QString& requestNum, const QString& recordStatus)
{
    // Updates every line that has the request number, for example both lines of a two-line
    // request.
    c.exec(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = ? WHERE RequestNum = ?"),
           {recordStatus, requestNum});
}

// A patient and an admission (discharged or not).
inline void addAdmission(his::db::Connection& c, const QString& idNum, const QString& hospNum, bool discharged = false,
                         const QString& lastName = QStringLiteral("TESTPATIENT"))
{
    // Every patient is JUAN SANTOS under the given last name, which yields display names such as
    // "O'NEIL, JUAN SANTOS".
    c.exec(QStringLiteral("INSERT INTO patient_data.tbmaster (HospNum, LastName, FirstName, MiddleName) "
                          "VALUES (?, ?, 'JUAN', 'SANTOS')"),
           {hospNum, lastName});
    // The admission date is fixed. DcrDate stays Null unless the patient is discharged, and then
    // it is set to a later fixed date.
    c.exec(QStringLiteral("INSERT INTO patient_data.tbPatient (IdNum, HospNum, AdmDate, DcrDate) VALUES (?, ?, ?, ?)"),
           {idNum, hospNum, QDateTime(QDate(2026, 12, 1), QTime(10, 15)),
            discharged ? QVariant(QDateTime(QDate(2026, 12, 10), QTime(14, 0))) : QVariant()});
}

inline void addNotice(his::db::Connection& c, long long noticeId, const QString& idNum, const QString& hospNum,
                      const QDateTime& noticeDate, bool cleared)
{
    // A cleared notice gets a PTClearDate one hour after its notice date; a waiting notice keeps
    // Null.
    c.exec(QStringLiteral("INSERT INTO station.tbNurseDischargeNotice (NoticeID, IdNum, HospNum, noticedate, "
                          "DischargeNurse, PTClearDate) VALUES (?, ?, ?, ?, 'NURSE ON DUTY', ?)"),
           {noticeId, idNum, hospNum, noticeDate, cleared ? QVariant(noticeDate.addSecs(3600)) : QVariant()});
}

inline void clearNotices(his::db::Connection& c)
{
    // Each uncleared notice gets its own notice date as its clear date; notices already cleared
    // keep theirs.
    c.exec(QStringLiteral("UPDATE station.tbNurseDischargeNotice SET PTClearDate = noticedate WHERE PTClearDate IS NULL"));
}

// A free-typed request: "P" pending, "X" processed, "R" revoked.
inline void addFreeTypedRequest(his::db::Connection& c, const QString& requestNum, const QString& idNum,
                                const QString& status)
{
    c.exec(QStringLiteral("INSERT INTO station.tbNursePTRequestLink (RequestNum, IDNum, Remarks, Status) "
                          "VALUES (?, ?, 'PLEASE SEE PATIENT FOR GAIT TRAINING', ?)"),
           {requestNum, idNum, status});
}

// A package line of the department: processed ("X") and printed or not.
inline void addPackageLine(his::db::Connection& c, const QString& requestNum, const QString& recordStatus, bool printed,
                           const QString& revenueId = QStringLiteral("PT"),
                           const QString& packageId = QStringLiteral("PKG01"))
{
    // RecordStatus goes through text(). An empty packageId is stored as Null, and an unprinted
    // line has a Null RequestPrintDate.
    c.exec(QStringLiteral("INSERT INTO station.tbNurseLogBook (RequestNum, HospNum, IdNum, PatientType, ItemID, ItemName, "
                          "RevenueID, Requestdate, UserID, RecordStatus, Packageid, RequestPrintDate) "
                          "VALUES (?, 'T900001', '900001', 'I', 'PT001', 'ULTRASOUND THERAPY', ?, ?, '0001', ?, ?, ?)"),
           {requestNum, revenueId, QDateTime(QDate(2026, 12, 14), QTime(8, 0)), text(recordStatus),
            packageId.isEmpty() ? QVariant() : QVariant(packageId),
            printed ? QVariant(QDateTime(QDate(2026, 12, 14), QTime(9, 0))) : QVariant()});
}

inline void addGymSheet(his::db::Connection& c, const QString& requestNum, const QString& hospNum,
                        const QString& idNum, const QDate& alert, const QDate& due)
{
    // The Gym column always holds the same fixed text; only the keys and the alert and due dates
    // vary.
    c.exec(QStringLiteral("INSERT INTO clinical_area.tbPT_Gym (RequestNum, HospNum, IdNum, Gym, AlertDate, DueDate) "
                          "VALUES (?, ?, ?, '1|0|1|', ?, ?)"),
           {requestNum, hospNum, idNum, alert, due});
}

// The server's today.
inline QDate serverToday(his::db::Connection& c) { return c.serverNow().date(); }

} // namespace polling_fixture
