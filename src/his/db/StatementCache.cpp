/*
 * Keeps prepared QSqlQuery objects by SQL text and lends out one at a time per text. m_entries
 * owns each query, m_uses orders the texts with the most recently used first, and m_lent maps a
 * lent query back to its text. m_forgottenLent keeps a query that was forgotten while lent until
 * giveBack destroys it. Callers borrow, or keep a statement they just prepared, and then give it
 * back.
 */
#include "his/db/StatementCache.h"

#include <QSqlQuery>

namespace his::db {

StatementCache::StatementCache(int capacity) : m_capacity(capacity) {}

StatementCache::~StatementCache() { clear(); }

bool StatementCache::isReusable(const QString& sql)
{
    int i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    const QStringView head = QStringView(sql).mid(i, 7);
    for (const char* word : {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE"}) {
        const QLatin1String w(word);
        // The word must not be followed by a letter or digit: "SELECT*" and "WITH(" are kept,
        // "WITHOUT" is not.
        if (head.startsWith(w, Qt::CaseInsensitive) && (head.size() == w.size() || !head[w.size()].isLetterOrNumber()))
            return true;
    }
    return false;
}

QSqlQuery* StatementCache::borrow(const QString& sql)
{
    const auto it = m_entries.find(sql);
    if (it == m_entries.end() || it->second.lent)
        return nullptr;
    Entry& e = it->second;
    m_uses.splice(m_uses.begin(), m_uses, e.use);
    e.lent = true;
    m_lent.emplace(e.query.get(), sql);
    return e.query.get();
}

QSqlQuery* StatementCache::keep(const QString& sql, std::unique_ptr<QSqlQuery> query)
{
    // Forgetting first moves an older query for this text aside (kept alive if lent), and eviction
    // makes room before the new entry.
    forget(sql);
    evict();
    m_uses.push_front(sql);
    Entry& e = m_entries[sql];
    e.query = std::move(query);
    e.use = m_uses.begin();
    e.lent = true;
    m_lent.emplace(e.query.get(), sql);
    return e.query.get();
}

void StatementCache::giveBack(QSqlQuery* query)
{
    const auto lent = m_lent.find(query);
    if (lent == m_lent.end())
        return;
    const QString sql = lent->second;
    m_lent.erase(lent);
    query->finish();
    for (auto it = m_forgottenLent.begin(); it != m_forgottenLent.end(); ++it) {
        if (it->get() == query) {
            m_forgottenLent.erase(it);
            return;
        }
    }
    const auto e = m_entries.find(sql);
    // The entry may now hold a newer query for the same text, so only a matching pointer is marked
    // free.
    if (e != m_entries.end() && e->second.query.get() == query)
        e->second.lent = false;
}

void StatementCache::forget(const QString& sql)
{
    const auto it = m_entries.find(sql);
    if (it == m_entries.end())
        return;
    if (it->second.lent)
        m_forgottenLent.push_back(std::move(it->second.query));
    m_uses.erase(it->second.use);
    m_entries.erase(it);
}

void StatementCache::evict()
{
    // The least lately used statements that are not lent out go first.
    auto it = m_uses.end();
    // Walks from the least recently used text and skips lent entries; if all are lent, the cache
    // goes past its capacity.
    while (int(m_entries.size()) >= m_capacity && it != m_uses.begin()) {
        --it;
        const auto e = m_entries.find(*it);
        if (e->second.lent)
            continue;
        const auto victim = it++;
        m_entries.erase(e);
        m_uses.erase(victim);
    }
}

void StatementCache::clear()
{
    m_lent.clear();
    m_forgottenLent.clear();
    m_entries.clear();
    m_uses.clear();
}

} // namespace his::db
