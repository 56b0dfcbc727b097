/*
 * Deletes the print lines of one slip from tbPTChargePrint, matching the slip number after
 * trimming it.
 */
#include "his/db/procedures/clinical_area/ChargeSlipPrint.h"

namespace his::db::clinical_area {

void ClearChargeSlipPrint(Connection& conn, const QString& chargeSlip)
{
    conn.exec(QStringLiteral("DELETE FROM clinical_area.tbPTChargePrint WHERE ChargeSlip = ?"), {chargeSlip.trimmed()});
}

} // namespace his::db::clinical_area
