/*
 * Lists what a department still owes an admission or visit, from one UNION ALL query with three
 * branches.
 */
#include "his/db/procedures/radiology/PendingRequests.h"
#include "his/db/procedures/station/Polling.h"

namespace his::db::radiology {

RowSet spRadio_PendingRequestPatient(Connection& conn, const QString& IdNum, const QString& DeptCode)
{
    const QString id = IdNum.trimmed();
    const QString dept = DeptCode.trimmed().toUpper();
    // A blank number or department returns the four headed columns with no rows, without querying.
    if (id.isEmpty() || dept.isEmpty())
        return RowSet(QStringList{QStringLiteral("Source"), QStringLiteral("RequestNum"), QStringLiteral("Item"),
                                  QStringLiteral("RequestDate")});
    // One .arg call fills %1 with the ward's pending rule for alias c, and %2 with a prefix test
    // on RequestNum. The FREE branch binds the department to `? = 'PT'`, so it yields rows only
    // for PT. ORDER BY 4, 2 sorts by RequestDate, then by RequestNum.
    const QString sql =
        QStringLiteral("SELECT 'WARD' AS Source, c.RequestNum AS RequestNum, c.Description AS Item, "
                       "c.RequestDate AS RequestDate FROM station.tbNurseCommunicationFile c "
                       "WHERE c.IdNum = ? AND %1 AND %2 "
                       "UNION ALL "
                       "SELECT 'FREE', f.RequestNum, COALESCE(f.Remarks, ''), f.RequestDate "
                       "FROM station.tbNursePTRequestLink f WHERE f.IDNum = ? AND f.Status = 'P' AND ? = 'PT' "
                       "UNION ALL "
                       "SELECT 'ORDER', o.RequestNum, o.ItemName, o.Requestdate FROM station.tbNurseLogBook o "
                       "WHERE o.IdNum = ? AND UPPER(o.RevenueID) = ? AND o.RecordStatus = '' "
                       "ORDER BY 4, 2")
            .arg(station::detail::PendingWardLine(QStringLiteral("c")), Dialect::likePrefix(QStringLiteral("c.RequestNum")));
    // The parameters follow the branches: the number and the department prefix pattern, then the
    // number and the department, then the number and the department.
    return conn.query(sql, {id, Dialect::prefixPattern(dept), id, dept, id, dept});
}

} // namespace his::db::radiology
