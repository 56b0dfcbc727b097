/*
 * Tells whether an inventory item's classification is marked CoveredByPNF = 1: one ItemID row when
 * it is, and no row when the item, its classification or the flag is missing.
 */
#include "his/db/procedures/hemodialysis/Classification.h"

namespace his::db::hemodialysis {

RowSet CheckClassificationType(Connection& conn, const QString& itemId)
{
    return conn.query(QStringLiteral("SELECT m.ItemID FROM inventory.tbInvMaster m "
                                     "JOIN hemodialysis.tbHemoClassification c ON c.ClassificationID = m.ClassificationID "
                                     "WHERE m.ItemID = ? AND c.CoveredByPNF = 1"),
                      {itemId.trimmed()});
}

} // namespace his::db::hemodialysis
