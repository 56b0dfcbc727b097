/*
 * Builds the SQL fragments that differ between SQLite and PostgreSQL, chosen by the engine the
 * Dialect was made with. Most methods return either an expression or a clause to splice into a
 * query, or a full statement with ? placeholders whose binding the caller supplies. likePrefix and
 * prefixPattern work as a pair: one gives the condition and the other gives the value to bind to
 * it.
 */
#include "his/db/Dialect.h"
#include "his/db/FormC.h"

namespace his::db {

QString Dialect::now() const
{
    // LOCALTIMESTAMP(0) keeps whole seconds, matching SQLite's datetime text.
    return isSQLite() ? QStringLiteral("datetime('now','localtime')") : QStringLiteral("LOCALTIMESTAMP(0)");
}

QString Dialect::today() const
{
    return isSQLite() ? QStringLiteral("date('now','localtime')") : QStringLiteral("CURRENT_DATE");
}

QString Dialect::tomorrow() const
{
    return isSQLite() ? QStringLiteral("date('now','localtime','+1 day')") : QStringLiteral("(CURRENT_DATE + 1)");
}

QString Dialect::notIndexed(const QString& column) const
{
    // On SQLite, "+col" stops the planner from using an index on col.
    return isSQLite() ? u'+' + column : column;
}

QString Dialect::byteOrder(const QString& expr) const
{
    return isSQLite() ? expr : expr + QStringLiteral(" COLLATE \"C\"");
}

QString Dialect::dateOf(const QString& expr) const
{
    return isSQLite() ? QStringLiteral("date(%1)").arg(expr) : QStringLiteral("CAST(%1 AS DATE)").arg(expr);
}

QString Dialect::inOrderMade(const QString& time, const QStringList& numberTerms, bool newestFirst) const
{
    const QString direction = newestFirst ? QStringLiteral(" DESC") : QString();
    // With newestFirst, every term gets DESC: "date(t) DESC, n DESC".
    QStringList terms{dateOf(time) + direction};
    for (const QString& term : numberTerms)
        terms << term + direction;
    return terms.join(QStringLiteral(", "));
}

QStringList Dialect::prefixedNumber(const QString& column)
{
    // Comparing the length first puts "PT9" before "PT10", which plain text order would reverse.
    return {QStringLiteral("LENGTH(%1)").arg(column), column};
}

QString Dialect::forUpdate() const
{
    return isSQLite() ? QString() : QStringLiteral(" FOR UPDATE");
}

QString Dialect::forShare() const
{
    return isSQLite() ? QString() : QStringLiteral(" FOR SHARE");
}

QString Dialect::beginWrite() const
{
    return isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString Dialect::sumCents(const QString& e) const
{
    // On SQLite each value may be REAL, so it is rounded to whole cents before summing; PostgreSQL
    // sums the exact NUMERIC values and scales once. COALESCE gives 0 when no rows match.
    if (isSQLite())
        return QStringLiteral("COALESCE(SUM(CAST(ROUND((%1) * 100) AS INTEGER)), 0)").arg(e);
    return QStringLiteral("CAST(COALESCE(SUM(%1), 0) * 100 AS BIGINT)").arg(e);
}

QString Dialect::bulkInsertFromJson(const QString& table, const QStringList& columns) const
{
    const QString list = columns.join(QStringLiteral(", "));
    // json_populate_recordset takes the table's row type from NULL::table and fills columns from
    // the object keys of the same names.
    if (!isSQLite())
        return QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM json_populate_recordset(NULL::%1, CAST(? AS json))")
            .arg(table, list);
    QStringList picks;
    // On SQLite each row is an array, so column i is read as $[i].
    for (int i = 0; i < columns.size(); ++i)
        picks << QStringLiteral("json_extract(v, '$[%1]')").arg(i);
    return QStringLiteral("WITH r(v) AS MATERIALIZED (SELECT value FROM json_each(?)) INSERT INTO %1 (%2) SELECT %3 FROM r")
        .arg(table, list, picks.join(QStringLiteral(", ")));
}

QString Dialect::upsert(const QString& table, const QStringList& keys, const QStringList& columns)
{
    QStringList marks, updates;
    for (const QString& c : columns) {
        marks << QStringLiteral("?");
        // Key columns are never updated. For keys [id] and columns [id, name], the result is "… ON
        // CONFLICT (id) DO UPDATE SET name = excluded.name".
        if (!keys.contains(c, Qt::CaseInsensitive))
            updates << QStringLiteral("%1 = excluded.%1").arg(c);
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) ")
                      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                           keys.join(QStringLiteral(", ")));
    // When every column is a key there is nothing to update, so a conflicting row is left as it
    // is.
    sql += updates.isEmpty() ? QStringLiteral("DO NOTHING")
                             : QStringLiteral("DO UPDATE SET ") + updates.join(QStringLiteral(", "));
    return sql;
}

QString Dialect::likePrefix(const QString& column)
{
    return QStringLiteral("UPPER(%1) LIKE ? ESCAPE '\\'").arg(InFormC(column));
}

QString Dialect::prefixPattern(const QString& typed)
{
    // Backslashes are escaped first; otherwise the backslashes added for % and _ would be doubled
    // too. Example: "a%_b" becomes "A\%\_B%".
    QString p = typed.normalized(QString::NormalizationForm_C).toUpper();
    p.replace(u'\\', QStringLiteral("\\\\"));
    p.replace(u'%', QStringLiteral("\\%"));
    p.replace(u'_', QStringLiteral("\\_"));
    return p + u'%';
}

QString Dialect::alias(const QString& name)
{
    QString n = name;
    // Each embedded double quote is doubled, so a name cannot end the quoted identifier early.
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

} // namespace his::db
