#include "his/db/procedures/station/Polling.h"

namespace his::db::station {

QString detail::PendingWardLine(const QString& alias)
{
    return QStringLiteral("%1.RecordStatus = '' AND %1.IsCash = 0 AND %1.HospNum <> ''").arg(alias);
}

RowSet sp_PTCommunication(Connection& conn)
{
    const auto pending = [](const QString& alias) {
        return detail::PendingWardLine(alias) + QStringLiteral(" AND UPPER(%1.RequestNum) LIKE 'PT%'").arg(alias);
    };
    return conn.query(QStringLiteral(
        "SELECT c.RequestNum, MIN(c.IdNum) AS IdNum, MIN(c.HospNum) AS HospNum, MIN(c.RequestDate) AS RequestDate, "
        "(SELECT COUNT(DISTINCT t.RequestNum) FROM station.tbNurseCommunicationFile t WHERE %1) AS total "
        "FROM station.tbNurseCommunicationFile c WHERE %2 "
        "GROUP BY c.RequestNum ORDER BY MIN(c.RequestDate), c.RequestNum").arg(pending(QStringLiteral("t")), pending(QStringLiteral("c"))));
}

} // namespace his::db::station
