/*
 * Two existence checks: whether a trimmed item ID is on the PNF list, and whether a trimmed ID is
 * marked as a PHIC member.
 */
#include "his/db/procedures/station/Pricing.h"

namespace his::db::station {

RowSet CheckIfPNF(Connection& conn, const QString& itemId)
{
    return conn.query(QStringLiteral("SELECT ItemID FROM inventory.tbInvMaster WHERE ItemID = ? AND IsPNF = 1"),
                      {itemId.trimmed()});
}

RowSet CheckIfValidPHICPatient(Connection& conn, const QString& idNum)
{
    const QString id = idNum.trimmed();
    // The ID is bound twice, once for each table. A match in both the admission table and the
    // out-patient table gives two rows.
    return conn.query(QStringLiteral("SELECT IdNum FROM patient_data.tbPatient WHERE IdNum = ? AND PHICMember = 'Y' "
                                     "UNION ALL "
                                     "SELECT IdNum FROM patient_data.tbOutPatient WHERE IdNum = ? AND PHICMember = 'Y'"),
                      {id, id});
}

} // namespace his::db::station
