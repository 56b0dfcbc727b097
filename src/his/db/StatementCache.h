#pragma once
// The statements a connection keeps prepared, by SQL text: each is prepared
// the first time it runs and reused after (PostgreSQL plans it once; SQLite
// compiles it once), so a statement that runs often costs one round trip.
// A statement lent out is not lent again until it is given back, so a
// statement run while the same text is still running gets one of its own.
// The least lately used statement is let go when the cache is full.
#include <QHash>
#include <QString>
#include <list>
#include <map>
#include <memory>

class QSqlQuery;

namespace his::db {

class StatementCache {
public:
    explicit StatementCache(int capacity = 256);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // Data statements (SELECT, WITH, INSERT, UPDATE, DELETE) are kept; the
    // others (transaction control, SET, PRAGMA, ATTACH, DDL) run as they come.
    static bool isReusable(const QString& sql);

    bool holds(const QString& sql) const { return m_entries.count(sql) > 0; }
    // The prepared statement of this text, lent out; null when there is none
    // or it is lent out already.
    QSqlQuery* borrow(const QString& sql);
    // Keeps a statement just prepared for this text and lends it out.
    QSqlQuery* keep(const QString& sql, std::unique_ptr<QSqlQuery> query);
    // Gives a statement back: its result is let go, it stays prepared.
    void giveBack(QSqlQuery* query);
    // Forgets the statement of this text (a plan the server no longer
    // accepts); a lent one is let go when it is given back.
    void forget(const QString& sql);
    void clear();
    int size() const { return int(m_entries.size()); }

private:
    struct Entry {
        std::unique_ptr<QSqlQuery> query;
        std::list<QString>::iterator use;
        bool lent = false;
    };
    void evict();

    int m_capacity;
    std::list<QString> m_uses;  // most lately used first
    std::map<QString, Entry> m_entries;
    std::map<const QSqlQuery*, QString> m_lent;
    std::list<std::unique_ptr<QSqlQuery>> m_forgottenLent;
};

} // namespace his::db
