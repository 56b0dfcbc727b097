#include "his/db/Counter.h"

namespace his::db {

long long TakeCounter(Connection& conn, const QString& table, const QString& column, const QString& keyColumn,
                      const QVariant& keyValue, CounterMode mode)
{
    if (!conn.inTransaction())
        throw DbError(QStringLiteral("A number of %1.%2 was asked for outside a saving transaction.").arg(table, column));
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3 = ? RETURNING %2").arg(table, column, keyColumn);
    const RowSet rs = conn.query(sql, {keyValue});
    if (rs.isEmpty())
        throw DbError(QStringLiteral("The counter %1.%2 (%3 = %4) is missing; nothing was saved.")
                          .arg(table, column, keyColumn, keyValue.toString()));
    const long long after = rs.value(0, 0).toLongLong();
    return mode == CounterMode::Next ? after - 1 : after;
}

long long TakeSeries(Connection& conn, const QString& schema, const QString& series)
{
    return TakeCounter(conn, schema + QStringLiteral(".tbCounter"), QStringLiteral("NextValue"),
                       QStringLiteral("CounterName"), series, CounterMode::Next);
}

} // namespace his::db
