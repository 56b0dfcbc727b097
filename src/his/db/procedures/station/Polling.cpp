#include "his/db/procedures/station/Polling.h"

namespace his::db::station {

RowSet sp_PTCommunication(Connection& conn)
{
    static const QString pending = QStringLiteral(
        "RecordStatus = '' AND IsCash = 0 AND HospNum <> '' AND UPPER(RequestNum) LIKE 'PT%'");
    return conn.query(QStringLiteral(
        "SELECT c.RequestNum, MIN(c.IdNum) AS IdNum, MIN(c.HospNum) AS HospNum, MIN(c.RequestDate) AS RequestDate, "
        "(SELECT COUNT(DISTINCT t.RequestNum) FROM station.tbNurseCommunicationFile t WHERE %1) AS total "
        "FROM station.tbNurseCommunicationFile c WHERE %1 "
        "GROUP BY c.RequestNum ORDER BY MIN(c.RequestDate), c.RequestNum").arg(pending));
}

} // namespace his::db::station
