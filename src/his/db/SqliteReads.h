#pragma once
// Statements that return rows, run through SQLite's own interface on the
// connection's handle: each text kept prepared, values bound as the Qt
// driver binds them, rows built with the values the Qt driver gives
// (integers as qint64, reals as double, texts as QString, blobs as
// QByteArray, Null as a null QString). The driver's layers per row and per
// value (a cached copy of every row, UTF-16 texts made inside SQLite) cost a
// read of a thousand rows about a third of its time.
#include "platform/data/RowSet.h"

#include <QString>
#include <QVariantList>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace his::db {

class SqliteReads {
public:
    // `handle` is the open connection's; it must outlive this object.
    explicit SqliteReads(sqlite3* handle, int capacity = 200);
    ~SqliteReads();
    SqliteReads(const SqliteReads&) = delete;
    SqliteReads& operator=(const SqliteReads&) = delete;

    // Runs sql with its values (already as the engine takes them) and
    // returns every row. Throws DbError when SQLite refuses it.
    platform::RowSet query(const QString& sql, const QVariantList& values);
    // How many statements are kept prepared.
    int size() const { return int(m_statements.size()); }

private:
    sqlite3_stmt* statementFor(const QString& sql);
    [[noreturn]] void fail(int code, const QString& sql) const;

    sqlite3* m_db;
    int m_capacity;
    std::unordered_map<QString, sqlite3_stmt*> m_statements;
};

} // namespace his::db
