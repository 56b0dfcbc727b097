#pragma once
// Data statements run through libpq on the PostgreSQL connection the Qt
// driver opened: each text prepared once under a name of its own, values sent
// as text, the whole result taken at once, and rows built with the values the
// Qt driver gives: int2/int4 as int, int8 as qint64 (or quint64 when not
// negative), numeric as its text, float as double, bool, QDate, QTime, local
// QDateTime, bytea as QByteArray, the rest as QString, and Null as a null
// value of the column's type. The driver builds a record of fields for
// every query, formats each value into an EXECUTE text and parses every date
// through the general ISO reader: a small read spent about as much CPU there
// as the bare client spends on the whole round trip.
#include "platform/data/RowSet.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <unordered_map>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace his::db {

// The statement with its "?" placeholders numbered "$1", "$2"... as the
// server takes them (a "?" inside quotes is text), in UTF-8; `count`, when
// given, receives how many there are.
QByteArray NumberedPlaceholders(const QString& sql, int* count = nullptr);

class PgStatements {
public:
    // `handle` is the open connection's; it must outlive this object.
    explicit PgStatements(PGconn* handle, int capacity = 200);
    PgStatements(const PgStatements&) = delete;
    PgStatements& operator=(const PgStatements&) = delete;

    // Runs sql ("?" placeholders) with its values (already as the engine
    // takes them) and returns every row; a statement that returns none gives
    // an empty set. A kept statement whose result columns changed is prepared
    // anew and, when `mayRunAgain`, run again at once (inside a transaction
    // the failure has already spoiled it). Throws DbError when the server
    // refuses it.
    platform::RowSet query(const QString& sql, const QVariantList& values, bool mayRunAgain);
    // The same for a statement run once, not kept: the server plans it for
    // these values.
    platform::RowSet queryOnce(const QString& sql, const QVariantList& values);
    // The same for a statement whose rows are not wanted: how many rows it
    // changed (or read).
    int run(const QString& sql, const QVariantList& values, bool mayRunAgain);
    // How many statements are kept prepared.
    int size() const { return int(m_statements.size()); }

private:
    struct ResultFree {
        void operator()(PGresult* r) const;
    };
    using Result = std::unique_ptr<PGresult, ResultFree>;
    struct Prepared {
        QByteArray name;
        int parameters = 0;
    };
    const Prepared& statementFor(const QString& sql);
    Result execute(const QString& sql, const QVariantList& values, bool mayRunAgain);
    void letAllGo();

    PGconn* m_conn;
    int m_capacity;
    int m_named = 0;
    std::unordered_map<QString, Prepared> m_statements;
};

} // namespace his::db
