/*
 * Builds the SQL conditions for the department's pending ward requests and runs the request list
 * and the three yes-or-no checks. The ward rule and the PT prefix range are text fragments placed
 * under an alias the caller picks, so each query can apply them to its own table reference.
 */
#include "his/db/procedures/station/Polling.h"

namespace his::db::station {

QString detail::PendingWardLine(const QString& alias)
{
    return QStringLiteral("%1.RecordStatus = '' AND %1.IsCash = 0 AND %1.HospNum <> ''").arg(alias);
}

QString detail::PendingPTLine(const Dialect& d, const QString& alias)
{
    const QString number = d.byteOrder(QStringLiteral("UPPER(%1.RequestNum)").arg(alias));
    // Every number that starts with "PT" sorts at or after "PT" and before "PU". So "PT0042"
    // passes, while "PS99" and "PU1" do not.
    return PendingWardLine(alias) + QStringLiteral(" AND %1 >= 'PT' AND %1 < 'PU'").arg(number);
}

namespace {

QString pending(const Dialect& d, const QString& alias) { return detail::PendingPTLine(d, alias); }

} // namespace

RowSet sp_PTCommunication(Connection& conn)
{
    const Dialect& d = conn.dialect();
    // The subquery uses alias t, not c, so it is not tied to the outer row and every row gets the
    // same total. For example, three pending requests with five lines between them give three
    // rows, each with total 3.
    return conn.query(QStringLiteral(
        "SELECT c.RequestNum, MIN(c.IdNum) AS IdNum, MIN(c.HospNum) AS HospNum, MIN(c.RequestDate) AS RequestDate, "
        "(SELECT COUNT(DISTINCT t.RequestNum) FROM station.tbNurseCommunicationFile t WHERE %1) AS total "
        "FROM station.tbNurseCommunicationFile c WHERE %2 "
        "GROUP BY c.RequestNum ORDER BY MIN(c.RequestDate), c.RequestNum").arg(pending(d, QStringLiteral("t")), pending(d, QStringLiteral("c"))));
}

bool PTCommunicationWaiting(Connection& conn)
{
    return !conn.query(QStringLiteral("SELECT 1 FROM station.tbNurseCommunicationFile c WHERE %1 LIMIT 1")
                           .arg(pending(conn.dialect(), QStringLiteral("c"))))
                .isEmpty();
}

bool FreeTypedRequestWaiting(Connection& conn)
{
    return !conn.query(QStringLiteral("SELECT 1 FROM station.tbNursePTRequestLink WHERE Status = 'P' LIMIT 1")).isEmpty();
}

bool UnprintedPackageWaiting(Connection& conn)
{
    return !conn.query(QStringLiteral("SELECT 1 FROM station.tbNurseLogBook A "
                                      "WHERE A.RevenueID = 'PT' AND A.RecordStatus = 'X' AND A.RequestPrintDate IS NULL "
                                      "AND A.Packageid <> '' LIMIT 1"))
                .isEmpty();
}

} // namespace his::db::station
