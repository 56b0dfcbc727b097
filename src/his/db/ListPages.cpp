#include "his/db/ListPages.h"

#include <algorithm>

namespace his::db {

namespace {

QString whereOf(const QStringList& conditions)
{
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

QString orderByOf(const std::vector<OrderKey>& order)
{
    QStringList terms;
    for (const OrderKey& key : order)
        terms << (key.descending ? key.expression + QStringLiteral(" DESC") : key.expression);
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// A run of neighbouring terms of one direction, compared as one row value:
// an index in the list's order answers "(a, b) > (?, ?)" by a range.
struct Run {
    QStringList expressions;
    QStringList placeholders;  // each term's value to compare with
    int first = 0;  // the run's first term
    bool descending = false;

    static QString asRow(const QStringList& terms)
    {
        return terms.size() == 1 ? terms.front() : QStringLiteral("(") + terms.join(QStringLiteral(", ")) + u')';
    }
    QString value() const { return asRow(expressions); }
    QString bound() const { return asRow(placeholders); }
};

// `types`: each term's type, to read its value back as (empty: as bound).
std::vector<Run> runsOf(const std::vector<OrderKey>& order, const QStringList& types)
{
    std::vector<Run> runs;
    for (int i = 0; i < int(order.size()); ++i) {
        const OrderKey& key = order[size_t(i)];
        if (runs.empty() || runs.back().descending != key.descending)
            runs.push_back({{}, {}, i, key.descending});
        runs.back().expressions << key.expression;
        runs.back().placeholders << (types.isEmpty() ? QStringLiteral("?") : QStringLiteral("CAST(? AS %1)").arg(types[i]));
    }
    return runs;
}

struct Condition {
    QString sql;
    QVariantList values;
};

// The rows that come after the row whose terms are `last`, in the order:
// those after it in the first run, or level with it there and after it in
// the rest. The first run's bound stands alone too, for the index's range.
Condition after(const std::vector<OrderKey>& order, const QVariantList& last, const QStringList& types)
{
    const std::vector<Run> runs = runsOf(order, types);
    const auto valuesOf = [&](const Run& run) { return last.mid(run.first, run.expressions.size()); };
    const auto compare = [&](const Run& run, bool strict) {
        const QString op = run.descending ? (strict ? QStringLiteral("<") : QStringLiteral("<="))
                                          : (strict ? QStringLiteral(">") : QStringLiteral(">="));
        return run.value() + u' ' + op + u' ' + run.bound();
    };
    Condition c;
    for (int i = int(runs.size()) - 1; i >= 0; --i) {
        const Run& run = runs[size_t(i)];
        if (c.sql.isEmpty()) {
            c.sql = compare(run, true);
            c.values = valuesOf(run);
            continue;
        }
        c.sql = QStringLiteral("(%1 OR (%2 = %3 AND %4))")
                    .arg(compare(run, true), run.value(), run.bound(), c.sql);
        c.values = valuesOf(run) + valuesOf(run) + c.values;
    }
    if (runs.size() > 1) {
        c.sql = compare(runs.front(), false) + QStringLiteral(" AND ") + c.sql;
        c.values = valuesOf(runs.front()) + c.values;
    }
    return c;
}

QString keyName(int i) { return Dialect::alias(QStringLiteral("list key %1").arg(i)); }

class Pages final : public platform::RowSource {
public:
    Pages(Connection& conn, ListStatement list) : m_conn(conn), m_list(std::move(list)) {}

    platform::RowSet next(int count) override
    {
        const int wanted = m_list.limit > 0 ? std::min(count, m_list.limit - m_read) : count;
        if (m_end || wanted <= 0) {
            m_end = true;
            return platform::RowSet(m_columns);
        }
        // Each term also as a column of its own, read back exactly as the
        // engine holds it, to start the next page from. On PostgreSQL it is
        // read as text (a time keeps its microseconds) and compared as its
        // own type, which the first page asks for: a number compared as text
        // would put 10 before 9.
        const bool asText = !m_conn.dialect().isSQLite();
        const bool askTypes = asText && m_types.isEmpty();
        QString sql = QStringLiteral("SELECT ") + m_list.columns;
        for (int i = 0; i < int(m_list.order.size()); ++i) {
            const QString& term = m_list.order[size_t(i)].expression;
            sql += QStringLiteral(", ") + (asText ? QStringLiteral("CAST(%1 AS TEXT)").arg(term) : term)
                   + QStringLiteral(" AS ") + keyName(i);
        }
        for (int i = 0; askTypes && i < int(m_list.order.size()); ++i)
            sql += QStringLiteral(", pg_typeof(%1)::text AS %2")
                       .arg(m_list.order[size_t(i)].expression, Dialect::alias(QStringLiteral("list type %1").arg(i)));
        sql += u' ' + m_list.from;
        QStringList where = m_list.where;
        QVariantList values = m_list.values;
        if (!m_last.isEmpty()) {
            const Condition c = after(m_list.order, m_last, m_types);
            where << c.sql;
            values << c.values;
        }
        // One row more than the page, to know whether another follows.
        sql += whereOf(where) + orderByOf(m_list.order) + QStringLiteral(" LIMIT %1").arg(wanted + 1);
        platform::RowSet got = m_conn.query(sql, values);

        const int keys = int(m_list.order.size());
        const int shown = got.columnCount() - keys * (askTypes ? 2 : 1);
        if (askTypes && got.rowCount() > 0)
            for (int k = 0; k < keys; ++k)
                m_types << got.text(0, shown + keys + k);
        m_columns = got.columns().mid(0, shown);
        platform::RowSet page(m_columns);
        const int taken = std::min(got.rowCount(), wanted);
        page.reserve(size_t(taken));
        for (int r = 0; r < taken; ++r) {
            std::vector<QVariant>& row = got.rows()[size_t(r)];
            if (r == taken - 1) {
                m_last.clear();
                for (int k = shown; k < shown + keys; ++k)
                    m_last << row[size_t(k)];
            }
            row.resize(size_t(shown));
            page.appendRow(std::move(row));
        }
        m_read += taken;
        m_end = got.rowCount() <= wanted || (m_list.limit > 0 && m_read >= m_list.limit);
        return page;
    }

    bool atEnd() const override { return m_end; }

private:
    Connection& m_conn;
    const ListStatement m_list;
    QStringList m_columns;
    QVariantList m_last;  // the terms of the last row read
    QStringList m_types;  // on PostgreSQL, the type of each term
    int m_read = 0;
    bool m_end = false;
};

} // namespace

RowSet ReadWhole(Connection& conn, const ListStatement& list)
{
    QString sql = QStringLiteral("SELECT ") + list.columns + u' ' + list.from + whereOf(list.where) + orderByOf(list.order);
    if (list.limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(list.limit);
    return conn.query(sql, list.values);
}

std::unique_ptr<platform::RowSource> ReadAsShown(Connection& conn, ListStatement list)
{
    return std::make_unique<Pages>(conn, std::move(list));
}

} // namespace his::db
