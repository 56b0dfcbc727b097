/*
 * Accepts a pending ward request as a referral, lists accepted referrals and lists package lines
 * not yet printed. Acceptance reads the request's pending lines, inserts one tbPTReferral row and
 * marks those lines "A", all in one transaction. The referral listing joins each referral back to
 * the first communication line of its request for its display fields.
 */
#include "his/db/procedures/clinical_area/WardReferrals.h"
#include "his/db/procedures/station/WardRequests.h"

namespace his::db::clinical_area {

void spPT_ReferralfromNurse(Connection& conn, const QString& Key, const QString& EmployeeID)
{
    const QString key = Key.trimmed();
    conn.transaction([&] {
        // An aggregate always returns one row, so n == 0 is the real not-pending test. MIN picks
        // one IdNum and one HospNum across the request's lines.
        const RowSet request = conn.query(
            QStringLiteral("SELECT MIN(IdNum) AS IdNum, MIN(HospNum) AS HospNum, COUNT(*) AS n "
                           "FROM station.tbNurseCommunicationFile WHERE RequestNum = ? AND RecordStatus = '' AND IsCash = 0"),
            {key});
        if (request.isEmpty() || request.integer(0, QStringLiteral("n")) == 0)
            throw DbError(station::NoLongerPending());
        // If the insert or the update throws, the transaction leaves neither in place.
        conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPTReferral (RequestNum, IdNum, HospNum, AcceptedBy, AcceptedAt) "
                                 "VALUES (?, ?, ?, ?, %1)").arg(conn.dialect().now()),
                  {key, request.value(0, QStringLiteral("IdNum")), request.value(0, QStringLiteral("HospNum")),
                   EmployeeID.trimmed()});
        // This uses the same condition as the read, so lines already given a status, or cash
        // lines, stay untouched.
        conn.exec(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'A', ProcessBy = ?, "
                                 "ProcessDate = %1 WHERE RequestNum = ? AND RecordStatus = '' AND IsCash = 0")
                      .arg(conn.dialect().now()),
                  {EmployeeID.trimmed(), key});
    });
}

// The range runs from FromDate at midnight to midnight after ToDate; 03/01 to 03/01 reads one
// whole day. MIN(CommID) picks one line per request, so a request with several lines still gives
// one row. A Null LastName or FirstName makes the whole name Null, which COALESCE turns into "".
RowSet spPT_AcceptedReferralfromNurse(Connection& conn, const QString& Search, const QDate& FromDate, const QDate& ToDate)
{
    return conn.query(
        QStringLiteral(
            "SELECT r.RequestNum AS RequestNum, r.IdNum AS IdNum, "
            "COALESCE(m.LastName || ', ' || m.FirstName || COALESCE(' ' || m.MiddleName, ''), '') AS \"Patient Name\", "
            "COALESCE(c.RoomID, '') AS \"Room\", r.AcceptedBy AS \"Accepted By\", r.AcceptedAt AS \"Accepted Date\", "
            "c.RequestDate AS \"Request Date\", COALESCE(c.Description, '') AS \"Procedure\", "
            "COALESCE(c.StationID, '') AS \"Station\", COALESCE(c.DoctorName, '') AS \"Doctor\" "
            "FROM clinical_area.tbPTReferral r "
            "LEFT JOIN patient_data.tbmaster m ON m.HospNum = r.HospNum "
            "LEFT JOIN station.tbNurseCommunicationFile c ON c.CommID = "
            "(SELECT MIN(f.CommID) FROM station.tbNurseCommunicationFile f WHERE f.RequestNum = r.RequestNum) "
            "WHERE r.AcceptedAt >= ? AND r.AcceptedAt < ? AND ")
            + Dialect::likePrefix(QStringLiteral("COALESCE(m.LastName, '')"))
            + QStringLiteral(" ORDER BY r.AcceptedAt, r.RequestNum"),
        {QDateTime(FromDate, QTime(0, 0)), QDateTime(ToDate.addDays(1), QTime(0, 0)), Dialect::prefixPattern(Search)});
}

// The revenue ID is trimmed and upper-cased, so "pt" matches "PT". The left joins give "" when no
// patient or package row matches.
RowSet sp_Get_Package_List(Connection& conn, const QString& RevenueID)
{
    return conn.query(QStringLiteral(
        "SELECT A.HospNum AS HospNum, A.IdNum AS IdNum, "
        "COALESCE(m.LastName || ', ' || m.FirstName || COALESCE(' ' || m.MiddleName, ''), '') AS \"Patient Name\", "
        "A.ItemName AS \"Exam\", A.Packageid AS PackageID, A.Quantity AS \"Quantity\", A.Requestdate AS \"Trans Date\", "
        "A.Amount AS \"Amount\", A.UserID AS \"Requested By\", COALESCE(A.RefNum, '') AS RefNum, "
        "COALESCE(A.RequestingDept, '') AS \"Station\", A.RequestNum AS RequestNum, "
        "COALESCE(k.PackageName, '') AS \"Package Name\" "
        "FROM station.tbNurseLogBook A "
        "LEFT JOIN patient_data.tbmaster m ON m.HospNum = A.HospNum "
        "LEFT JOIN build_file.tbCoPackage k ON k.PackageID = A.Packageid "
        "WHERE A.RevenueID = ? AND A.RecordStatus = 'X' AND A.RequestPrintDate IS NULL AND A.Packageid <> '' "
        "ORDER BY A.Requestdate, A.RequestNum"),
                      {RevenueID.trimmed().toUpper()});
}

} // namespace his::db::clinical_area
