/*
 * Reads and clears the discharge notices the nursing stations send, and every read and the
 * clearance narrow the notices to the newest one of each admission through the condition
 * NewestNotice builds. The two list reads share noticeList, which adds its own condition to that
 * one, while the patient read and the clearance use it directly. The clearance runs through
 * SaveChecked: stillAdmitted re-reads the admission, and the body locks the newest notice, refuses
 * it when it is missing, already cleared or still has pending requests, and only then stamps the
 * clearance on it.
 */
#include "his/db/procedures/clinical_area/DischargeNotices.h"
#include "his/db/SaveChecks.h"
#include "his/db/procedures/radiology/PendingRequests.h"

namespace his::db::clinical_area {

QString detail::NewestNotice(const QString& alias)
{
    // A notice passes only when no notice of the same admission has a later noticedate, or the
    // same noticedate and a higher NoticeID. For example, two notices dated alike with NoticeIDs 7
    // and 9 leave only 9, so a tie on the date does not list the admission twice.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM station.tbNurseDischargeNotice newer "
                          "WHERE newer.IdNum = %1.IdNum AND (newer.noticedate > %1.noticedate "
                          "OR (newer.noticedate = %1.noticedate AND newer.NoticeID > %1.NoticeID)))")
        .arg(alias);
}

namespace {

// The list's columns over the newest notices that also pass `where`.
RowSet noticeList(Connection& conn, const QString& where)
{
    // The inner join to tbPatient drops any notice whose admission is not there, while the left
    // join keeps a patient missing from tbmaster. COALESCE keeps a missing middle name from
    // emptying the whole name.
    return conn.query(QStringLiteral(
        "SELECT m.LastName || ', ' || m.FirstName || COALESCE(' ' || m.MiddleName, '') AS PatientName, "
        "p.RoomID AS RoomID, n.IdNum AS IdNum, n.DischargeNurse AS DischargeNurse, n.noticedate AS noticedate, "
        "n.PTClearDate AS ClearDate "
        "FROM station.tbNurseDischargeNotice n "
        "JOIN patient_data.tbPatient p ON p.IdNum = n.IdNum "
        "LEFT JOIN patient_data.tbmaster m ON m.HospNum = p.HospNum "
        "WHERE %1 AND %2 "
        "ORDER BY n.noticedate, n.NoticeID").arg(detail::NewestNotice(QStringLiteral("n")), where));
}

// The clearance is of an admission on the list of notices, which lists
// admissions not yet discharged: one discharged since the window read it
// is refused.
SaveCheck stillAdmitted(const QString& id)
{
    return [id](Connection& conn) {
        const RowSet admission =
            ReadForCheck(conn, QStringLiteral("SELECT DcrDate FROM patient_data.tbPatient WHERE IdNum = ?"), {id});
        // The empty check comes first, so DcrDate is never read from a row that does not exist.
        if (admission.isEmpty())
            throw SaveRefused(QStringLiteral("The admission %1 is no longer in the hospital's records: it was removed at "
                                             "another workstation after this window read it; nothing was saved.")
                                  .arg(id));
        if (!admission.isNull(0, QStringLiteral("DcrDate")))
            throw SaveRefused(QStringLiteral("The admission %1 was discharged at another workstation after this window "
                                             "read it; nothing was saved.")
                                  .arg(id));
    };
}

} // namespace

RowSet spPT_LoadDischargeNotice(Connection& conn)
{
    return noticeList(conn, QStringLiteral("p.DcrDate IS NULL"));
}

RowSet spPTComDisplayDischarges(Connection& conn)
{
    const Dialect& d = conn.dialect();
    // Only the date part of noticedate is compared with the server's today, so a notice sent at
    // any hour of today is listed.
    return noticeList(conn, d.dateOf(QStringLiteral("n.noticedate")) + QStringLiteral(" = ") + d.today());
}

RowSet spPT_LoadDischargeNoticePatient(Connection& conn, const QString& IdNum)
{
    // Left joins keep a notice whose admission or patient record is missing. NULLIF turns an empty
    // Doctor into a null, so the attending doctor fills it as well.
    return conn.query(QStringLiteral(
        "SELECT m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName, "
        "n.HospNum AS HospNum, n.IdNum AS IdNum, p.AdmDate AS AdmDate, "
        "COALESCE(NULLIF(n.Doctor, ''), 'DR. ' || d.FirstName || ' ' || d.LastName) AS Doctor, "
        "p.RoomID AS RoomID, n.noticedate AS noticedate, n.OrderedDate AS OrderedDate, "
        "n.DischargeNurse AS DischargeNurse, n.Remarks AS Remarks, n.PTClearBy AS UserID, "
        "n.PTClearDate AS ClearDate, n.PTClearRemarks AS ClearRemarks "
        "FROM station.tbNurseDischargeNotice n "
        "LEFT JOIN patient_data.tbPatient p ON p.IdNum = n.IdNum "
        "LEFT JOIN patient_data.tbmaster m ON m.HospNum = n.HospNum "
        "LEFT JOIN build_file.tbCoDoctor d ON d.DoctorID = p.AttendingDoctor1 "
        "WHERE n.IdNum = ? AND %1").arg(detail::NewestNotice(QStringLiteral("n"))),
        {IdNum.trimmed()});
}

void spPT_ClearPatientForDischarge(Connection& conn, const QString& IdNum, const QString& EmployeeID,
                                   const QString& ClearRemarks)
{
    using Reason = ClearanceRefused::Reason;
    // The trimmed number is the one the admission check, the notice read and the pending-request
    // search all use.
    const QString id = IdNum.trimmed();
    if (id.isEmpty())
        throw ClearanceRefused(Reason::NoAdmission, QStringLiteral("There is no admission number to clear."));
    SaveChecked(conn, {stillAdmitted(id)}, [&] {
        // The lock on the newest notice makes a clearance of the same notice at another
        // workstation wait, so PTClearDate is read after that one has finished and the second save
        // is refused as AlreadyCleared.
        const RowSet notice = conn.query(QStringLiteral("SELECT n.NoticeID, n.PTClearDate FROM station.tbNurseDischargeNotice n "
                                                        "WHERE n.IdNum = ? AND %1")
                                             .arg(detail::NewestNotice(QStringLiteral("n")))
                                             + conn.dialect().forUpdate(),
                                         {id});
        if (notice.isEmpty())
            throw ClearanceRefused(Reason::NoNotice,
                                   QStringLiteral("The admission %1 has no discharge notice to clear.").arg(id));
        if (!notice.isNull(0, QStringLiteral("PTClearDate")))
            throw ClearanceRefused(Reason::AlreadyCleared,
                                   QStringLiteral("The admission %1 has already been cleared for discharge.").arg(id));
        // Pending requests are checked after the notice, so an admission with neither is reported
        // as NoNotice.
        if (!radiology::spRadio_PendingRequestPatient(conn, id, QStringLiteral("PT")).isEmpty())
            throw ClearanceRefused(Reason::PendingRequests,
                                   QStringLiteral("The admission %1 still has pending requests.").arg(id));
        // The update is keyed on the NoticeID read under the lock, so older notices of the
        // admission keep their clearance fields.
        conn.exec(QStringLiteral("UPDATE station.tbNurseDischargeNotice SET PTClearDate = ")
                      + conn.dialect().now()
                      + QStringLiteral(", PTClearBy = ?, PTClearRemarks = ? WHERE NoticeID = ?"),
                  {EmployeeID.trimmed(), ClearRemarks, notice.value(0, QStringLiteral("NoticeID"))});
    });
}

} // namespace his::db::clinical_area
