/*
 * Sums the Amount of every billing.tbBillCharges row of the trimmed IdNum as cents, using the
 * dialect's sum expression, and returns that total as Money text in one row.
 */
#include "his/db/procedures/billing/HospitalBill.h"
#include "his/db/Decimal.h"

namespace his::db::billing {

RowSet sp_wusk_computehospitalbillsummarized(Connection& conn, const QString& IdNum)
{
    const QVariant cents = conn.scalar(
        QStringLiteral("SELECT %1 FROM billing.tbBillCharges WHERE IdNum = ?").arg(conn.dialect().sumCents(QStringLiteral("Amount"))),
        {IdNum.trimmed()});
    RowSet out(QStringList{QStringLiteral("HospitalBillSummarized")});
    // With no charge rows the sum comes back Null, which is read as 0 so the column is never Null.
    out.appendRow({Money::fromUnits(cents.isNull() ? 0 : cents.toLongLong()).toString()});
    return out;
}

} // namespace his::db::billing
