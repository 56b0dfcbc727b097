/*
 * Lists, reads, checks and settles the department's ward requests and its free-typed requests.
 * Ward requests are lines of station.tbNurseCommunicationFile grouped by request number. Each
 * change is an UPDATE that only touches rows still pending; one that changes nothing throws the
 * shared NoLongerPending message, because another workstation acted first. A caller loads the
 * list, reads a patient's lines, may recheck them with RequestsStillPending, and then charges or
 * cancels.
 */
#include "his/db/procedures/station/WardRequests.h"
#include "his/db/procedures/station/Polling.h"

namespace his::db::station {

// All three refusals below use this one message, so the user sees the same text whichever change
// came too late.
QString NoLongerPending()
{
    return QStringLiteral("The request is no longer pending: it was charged, accepted or revoked at another "
                          "workstation.");
}

namespace {

QVariant employeeOf(const Connection& conn)
{
    // An empty employee code becomes a typed null, so ProcessBy is stored as NULL rather than an
    // empty string.
    return conn.employeeCode().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(conn.employeeCode());
}

} // namespace

// Returns one row per pending request, with COUNT(*) as its line count. STAT requests come first,
// and TRIM lets a padded 'STAT ' count too. For example, a normal request at 08:00 and a STAT one
// at 09:00 list the STAT one first; the rest follow by request date.
RowSet sp_PT_LoadRequest(Connection& conn)
{
    // The patient's name from the patient master; the room and station of
    // the request's first line.
    return conn.query(QStringLiteral(
        "SELECT c.RequestNum AS RequestNum, MIN(c.IdNum) AS IdNum, MIN(c.RequestDate) AS \"Request Date\", "
        "MIN(COALESCE(c.RoomID, '')) AS \"Room\", "
        "MIN(COALESCE(m.LastName || ', ' || m.FirstName || COALESCE(' ' || m.MiddleName, ''), '')) AS \"Patient Name\", "
        "c.RequestNum AS \"Request #\", MIN(COALESCE(c.StationID, '')) AS \"Station\", "
        "MIN(COALESCE(c.RequestBy, '')) AS \"Nurse\", MIN(COALESCE(c.Remarks, '')) AS \"Remarks\", "
        "MIN(c.HospNum) AS HospNum, COUNT(*) AS \"Items\", MIN(c.Priority) AS \"Priority\", "
        "MIN(COALESCE(c.DoctorID, '')) AS DoctorID, MIN(COALESCE(c.DoctorName, '')) AS \"Doctor\" "
        "FROM station.tbNurseCommunicationFile c "
        "LEFT JOIN patient_data.tbmaster m ON m.HospNum = c.HospNum "
        "WHERE %1 "
        "GROUP BY c.RequestNum "
        "ORDER BY CASE WHEN TRIM(MIN(c.Priority)) = 'STAT' THEN 0 ELSE 1 END, MIN(c.RequestDate), c.RequestNum")
                          .arg(detail::PendingPTLine(conn.dialect(), QStringLiteral("c"))));
}

RowSet sp_PT_RequestExam(Connection& conn, const QString& IdNum)
{
    // Returns the lines of every pending PT request of the patient, not just one request. Within a
    // request, lines are ordered by CommID.
    return conn.query(QStringLiteral(
        "SELECT c.RevenueID AS Department, c.ItemID AS Code, c.Description AS Description, c.Price AS Price, "
        "c.Quantity AS Quantity, c.Amount AS Amount, c.WithItems AS WithItems, c.OpenPrice AS OpenPrice, "
        "c.SearchInventory AS SearchInventory, COALESCE(c.LocationID, '') AS LocationID, "
        "COALESCE(c.InvCode, '') AS InvCode, c.RequestNum AS RequestNum "
        "FROM station.tbNurseCommunicationFile c WHERE c.IdNum = ? AND %1 "
        "ORDER BY c.RequestDate, c.RequestNum, c.CommID")
                          .arg(detail::PendingPTLine(conn.dialect(), QStringLiteral("c"))),
                      {IdNum});
}

bool RequestsStillPending(Connection& conn, const QString& IdNum, const QStringList& requestNums)
{
    // An empty list gives true. The first number with no pending line for this patient ends the
    // check with false. Only the pending rule is tested here, not the PT prefix.
    for (const QString& number : requestNums) {
        const RowSet found = conn.query(
            QStringLiteral("SELECT 1 FROM station.tbNurseCommunicationFile c WHERE c.RequestNum = ? AND c.IdNum = ? "
                           "AND %1 LIMIT 1%2")
                .arg(detail::PendingWardLine(QStringLiteral("c")), conn.dialect().forUpdate()),
            {number.trimmed(), IdNum.trimmed()});
        if (found.isEmpty())
            return false;
    }
    return true;
}

void sp_PT_CancelNurseRequests(Connection& conn, const QString& RequestNum, const QString& IdNum, const QString& Key)
{
    // The key (field 1) and the shown number (field 6) are one request
    // number; the key decides, the patient must match.
    Q_UNUSED(RequestNum);
    // Cancels every pending line of the request at once by setting RecordStatus 'R'. If no line
    // changes, none was still pending for this patient, and the shared message is raised.
    conn.transaction([&] {
        const int changed = conn.exec(
            QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'R', ProcessBy = ?, ProcessDate = %1 "
                           "WHERE RequestNum = ? AND IdNum = ? AND RecordStatus = '' AND IsCash = 0")
                .arg(conn.dialect().now()),
            {employeeOf(conn), Key.trimmed(), IdNum.trimmed()});
        if (changed == 0)
            throw DbError(NoLongerPending());
    });
}

// Lists only Status 'P' rows. The patient's HospNum comes from the admission when there is one,
// otherwise from the visit. The doctor subquery's LIMIT 1 keeps one name per row.
RowSet ListManualRequests(Connection& conn)
{
    // Admissions and out-patient visits alike; a request whose patient is
    // unknown is listed with an empty name rather than hidden.
    return conn.query(QStringLiteral(
        "SELECT A.RequestNum AS \"No.\", "
        "COALESCE(m.LastName || ', ' || m.FirstName || COALESCE(' ' || m.MiddleName, ''), '') AS PatientName, "
        "A.IDNum AS IDNum, COALESCE(A.Remarks, '') AS Remarks, "
        "COALESCE((SELECT d.LastName || ' ,' || d.FirstName FROM build_file.tbCoDoctor d "
        "WHERE d.DoctorID = A.RequestDocID LIMIT 1), '') AS RequestDocID "
        "FROM station.tbNursePTRequestLink A "
        "LEFT JOIN patient_data.tbPatient p ON p.IdNum = A.IDNum "
        "LEFT JOIN patient_data.tbOutPatient o ON o.IdNum = A.IDNum "
        "LEFT JOIN patient_data.tbmaster m ON m.HospNum = COALESCE(p.HospNum, o.HospNum) "
        "WHERE A.Status = 'P' ORDER BY A.RequestDate, A.RequestNum"));
}

void ProcessManualRequest(Connection& conn, const QString& RequestNum, const QString& UserID, const QDateTime& at)
{
    // Requiring Status 'P' in the WHERE means a request is processed only once. A second call, or
    // one after a revoke, changes nothing and throws.
    if (conn.exec(QStringLiteral("UPDATE station.tbNursePTRequestLink SET Status = 'X', ProcessBy = ?, ProcessDate = ? "
                                 "WHERE RequestNum = ? AND Status = 'P'"),
                  {UserID.trimmed(), at, RequestNum.trimmed()})
        == 0)
        throw DbError(NoLongerPending());
}

void RevokeManualRequest(Connection& conn, const QString& RequestNum, const QString& UserID, const QDateTime& at,
                         const QString& reason)
{
    // This uses the same pending guard as processing; the reason is stored exactly as given,
    // without trimming.
    if (conn.exec(QStringLiteral("UPDATE station.tbNursePTRequestLink SET Status = 'R', RevokeBy = ?, RevokeDate = ?, "
                                 "RevokeReason = ? WHERE RequestNum = ? AND Status = 'P'"),
                  {UserID.trimmed(), at, reason, RequestNum.trimmed()})
        == 0)
        throw DbError(NoLongerPending());
}

int StampPackagePrint(Connection& conn, const QString& RequestNum, const QString& EmployeeCode, const QDateTime& at)
{
    // Stamps every logbook row with this request number, whatever its status, and returns the
    // count. It returns zero when no such row exists, and it does not throw.
    return conn.exec(QStringLiteral("UPDATE station.tbNurseLogBook SET RequestPrintedBy = ?, RequestPrintDate = ? "
                                    "WHERE RequestNum = ?"),
                     {EmployeeCode.trimmed(), at, RequestNum.trimmed()});
}

} // namespace his::db::station
