#pragma once
// The bare side of a benchmark: the same SQL through the engine's own C
// client (SQLite's C API, libpq), with none of the program's layers. It opens
// the database the benchmark's setting names the way the program does (the
// ten schemas attached or searched), prepares each statement once, binds the
// values as the program's driver does, and reads every value of every row.
#include "his/dbsetting/ConnectionSetting.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace bench {

class BareClient {
public:
    explicit BareClient(const his::dbsetting::ConnectionSetting& setting);
    ~BareClient();
    BareClient(const BareClient&) = delete;
    BareClient& operator=(const BareClient&) = delete;

    // Runs a statement with "?" placeholders; returns the rows read (every
    // value of each row is fetched) or, for a write, the rows changed.
    long long run(const QString& sql, const QVariantList& params = {});
    // A statement without values and without preparing (BEGIN, COMMIT).
    void plain(const char* sql);
    void begin();
    void commit();
    // The engine's plan of the statement with these values (EXPLAIN QUERY
    // PLAN on SQLite, EXPLAIN on PostgreSQL), one line per step.
    QStringList explain(const QString& sql, const QVariantList& params = {});
    // Values read by the last run (a checksum the compiler cannot drop).
    long long valuesRead() const { return m_values; }

private:
    struct PgStatement {
        std::string name;
        int params = 0;
    };
    [[noreturn]] void fail(const QString& what, const QString& sql) const;
    long long runSqlite(const QString& sql, const QVariantList& params);
    long long runPg(const QString& sql, const QVariantList& params);

    bool m_sqlite;
    sqlite3* m_db = nullptr;
    pg_conn* m_pg = nullptr;
    std::map<QString, sqlite3_stmt*> m_sqliteStatements;
    std::map<QString, PgStatement> m_pgStatements;
    long long m_values = 0;
};

// "?" placeholders as libpq's "$1", "$2" …, quoted text left alone.
std::string numberedPlaceholders(const QString& sql, int* count);

} // namespace bench
