/*
 * Recounts the ledger lines of source "L" for one admission or visit and writes their count and
 * net amount into its billing.tbReceivableOtherInfo row, all in one transaction. The row is
 * created or updated through the dialect's upsert keyed by IdNum.
 */
#include "his/db/procedures/billing/ReceivableOtherInfo.h"
#include "his/db/Decimal.h"

namespace his::db::billing {

void sp_Wusk_UpdateReceivableOtherInfo(Connection& conn, const QString& idNum, const QString& flag)
{
    const QString id = idNum.trimmed();
    conn.transaction([&] {
        // A charge counts once; its reversals (which carry its source) only
        // bring the amount down.
        const RowSet totals = conn.query(
            QStringLiteral("SELECT COUNT(CASE WHEN ReversalOf IS NULL THEN 1 END) AS n, ")
                + conn.dialect().sumCents(QStringLiteral("Amount"))
                + QStringLiteral(" AS cents FROM billing.tbBillCharges WHERE IdNum = ? AND Source = 'L'"),
            {id});
        // The count skips rows that carry ReversalOf, while the sum takes in every row, reversals
        // included; for example a 300.00 charge and its −300.00 reversal give count 1 and amount
        // 0.
        const long long count = totals.integer(0, QStringLiteral("n"));
        const Money amount = Money::fromUnits(totals.integer(0, QStringLiteral("cents")));
        // Flag is trimmed and cut to its first character, and UpdatedAt takes the server's time.
        conn.exec(Dialect::upsert(QStringLiteral("billing.tbReceivableOtherInfo"), {QStringLiteral("IdNum")},
                                  {QStringLiteral("IdNum"), QStringLiteral("LateChargeCount"),
                                   QStringLiteral("LateChargeAmount"), QStringLiteral("Flag"),
                                   QStringLiteral("UpdatedAt")}),
                  {id, count, QVariant::fromValue(amount), flag.trimmed().left(1), conn.serverNow()});
    });
}

} // namespace his::db::billing
