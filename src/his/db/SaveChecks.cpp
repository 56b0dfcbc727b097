/*
 * Every check of a save is kept in SaveChecks and run by require inside an open transaction,
 * reading through ReadForCheck; both throw DbError when no transaction is open.
 */
#include "his/db/SaveChecks.h"

namespace his::db {

RowSet ReadForCheck(Connection& conn, const QString& select, const QVariantList& values)
{
    if (!conn.inTransaction())
        throw DbError(QStringLiteral("A save's check is read inside the save's transaction."));
    // SQLite's save already holds the write lock from its BEGIN, so one plain read is enough.
    if (conn.dialect().isSQLite())
        return conn.query(select, values);
    // The lock first; then the rows as committed once it is held.
    conn.query(select + conn.dialect().forShare(), values);
    return conn.query(select, values);
}

SaveChecks& SaveChecks::add(SaveCheck check)
{
    // An empty function is dropped, so require never calls one.
    if (check)
        m_checks.push_back(std::move(check));
    return *this;
}

SaveChecks& SaveChecks::add(const SaveChecks& more)
{
    m_checks.insert(m_checks.end(), more.m_checks.begin(), more.m_checks.end());
    return *this;
}

void SaveChecks::require(Connection& conn) const
{
    if (!conn.inTransaction())
        throw DbError(QStringLiteral("A save's checks are read inside the save's transaction."));
    for (const SaveCheck& check : m_checks)
        check(conn);
}

} // namespace his::db
