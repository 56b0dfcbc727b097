/*
 * Hands out counter numbers by moving a counter row with one UPDATE … RETURNING inside the
 * caller's transaction. TakeCounter first asks the innermost CounterReservation registered for
 * that connection; a reservation moves a reserved counter by its whole count on the first take,
 * then hands out that block and passes any other request to its outer reservation. Each
 * reservation registers itself per thread and per connection when built and restores the outer one
 * when destroyed.
 */
#include "his/db/Counter.h"

#include <unordered_map>

namespace his::db {

namespace {

// The innermost live reservation of each connection.
std::unordered_map<const Connection*, CounterReservation*>& Reservations()
{
    // thread_local: a reservation is seen only by TakeCounter calls made on the thread that
    // created it.
    static thread_local std::unordered_map<const Connection*, CounterReservation*> live;
    return live;
}

QString SeriesTable(const QString& schema) { return schema + QStringLiteral(".tbCounter"); }

// Moves the counter by count in one statement; returns the value it holds after.
long long Advance(Connection& conn, const QString& table, const QString& column, const QString& keyColumn,
                  const QVariant& keyValue, int count)
{
    if (!conn.inTransaction())
        throw DbError(QStringLiteral("A number of %1.%2 was asked for outside a saving transaction.").arg(table, column));
    // With a count of 1 the increment is written into the statement, so only the key is bound;
    // otherwise the count is bound first, matching its placeholder's place.
    const QString sql = count == 1
        ? QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3 = ? RETURNING %2").arg(table, column, keyColumn)
        : QStringLiteral("UPDATE %1 SET %2 = %2 + ? WHERE %3 = ? RETURNING %2").arg(table, column, keyColumn);
    const RowSet rs = count == 1 ? conn.query(sql, {keyValue}) : conn.query(sql, {count, keyValue});
    // No row returned means no counter row matches the key.
    if (rs.isEmpty())
        throw DbError(QStringLiteral("The counter %1.%2 (%3 = %4) is missing; nothing was saved.")
                          .arg(table, column, keyColumn, keyValue.toString()));
    return rs.value(0, 0).toLongLong();
}

} // namespace

long long TakeCounter(Connection& conn, const QString& table, const QString& column, const QString& keyColumn,
                      const QVariant& keyValue, CounterMode mode)
{
    const auto live = Reservations().find(&conn);
    if (live != Reservations().end())
        if (const auto n = live->second->take(table, column, keyColumn, keyValue, mode))
            return *n;
    const long long after = Advance(conn, table, column, keyColumn, keyValue, 1);
    // A row holding 100 becomes 101; Next gives 100, LastGiven gives 101.
    return mode == CounterMode::Next ? after - 1 : after;
}

long long TakeSeries(Connection& conn, const QString& schema, const QString& series)
{
    return TakeCounter(conn, SeriesTable(schema), QStringLiteral("NextValue"), QStringLiteral("CounterName"), series,
                       CounterMode::Next);
}

CounterReservation::CounterReservation(Connection& conn) : m_conn(conn)
{
    auto& live = Reservations();
    const auto it = live.find(&conn);
    // An existing reservation on this connection becomes the outer one, and this one answers
    // first.
    if (it != live.end())
        m_outer = it->second;
    live[&conn] = this;
}

CounterReservation::~CounterReservation()
{
    // Relies on reservations ending in reverse order of creation, as scoped ones do.
    if (m_outer)
        Reservations()[&m_conn] = m_outer;
    else
        Reservations().erase(&m_conn);
}

void CounterReservation::reserve(const QString& table, const QString& column, const QString& keyColumn,
                                 const QVariant& keyValue, int count)
{
    // A zero or negative count reserves nothing, so takes of that counter go the usual way.
    if (count > 0)
        m_blocks.push_back({table, column, keyColumn, keyValue, count});
}

void CounterReservation::reserveSeries(const QString& schema, const QString& series, int count)
{
    reserve(SeriesTable(schema), QStringLiteral("NextValue"), QStringLiteral("CounterName"), series, count);
}

std::optional<long long> CounterReservation::take(const QString& table, const QString& column,
                                                  const QString& keyColumn, const QVariant& keyValue, CounterMode mode)
{
    for (Block& b : m_blocks) {
        if (b.table != table || b.column != column || b.keyColumn != keyColumn || b.keyValue != keyValue)
            continue;
        // A used-up block ends the search even if a later block names the same counter; the
        // request then goes to the outer reservation or back to TakeCounter.
        if (b.given >= b.count)
            break;
        if (!b.taken) {
            const long long after = Advance(m_conn, table, column, keyColumn, keyValue, b.count);
            // Next with the row at 100 and count 3: after is 103 and first is 100, giving 100,
            // 101, 102. LastGiven from 100: first is 101, giving 101 to 103.
            b.first = (mode == CounterMode::Next ? after : after + 1) - b.count;
            b.taken = true;
        }
        return b.first + b.given++;
    }
    if (m_outer)
        return m_outer->take(table, column, keyColumn, keyValue, mode);
    return std::nullopt;
}

} // namespace his::db
