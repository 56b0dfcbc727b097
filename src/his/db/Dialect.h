#pragma once
// The few places where SQLite and PostgreSQL differ, chosen once when the
// connection opens. Everything else is one SQL text for both engines.
#include "his/dbsetting/ConnectionSetting.h"

#include <QString>
#include <QStringList>

namespace his::db {

class Dialect {
public:
    explicit Dialect(dbsetting::Engine engine) : m_engine(engine) {}
    dbsetting::Engine engine() const { return m_engine; }
    bool isSQLite() const { return m_engine == dbsetting::Engine::SQLite; }

    // The server's clock, as a date-time expression (whole seconds).
    QString now() const;
    // The server's date (a date expression).
    QString today() const;
    // The date part of a date-time expression.
    QString dateOf(const QString& expr) const;
    // The ORDER BY terms that list a day's events in the order they happened.
    // A time is the hospital's wall clock, kept without an offset: in the
    // hour the clocks repeat as daylight saving time ends, an event made 40
    // minutes after another may hold the earlier time (01:50 EDT, then 01:45
    // EST are kept as 01:50 and 01:45). Events the program stamps as it makes
    // their rows are listed by the day of `time`, then by the row's own
    // increasing number, `numberTerms` (a counter's column; a number kept as
    // a prefix and digits, "PT" + n, as its length and then its text), every
    // term descending for newest first. A time a person types, and one
    // another program writes, is listed by the time itself. The reports'
    // queries spell the same terms: SUBSTR(CAST(time AS VARCHAR(10)), 1, 10),
    // then the number.
    QString inOrderMade(const QString& time, const QStringList& numberTerms, bool newestFirst = false) const;
    // The terms of a number kept as a fixed prefix and its digits ("PT" + n),
    // for inOrderMade: its length, then its text.
    static QStringList prefixedNumber(const QString& column);
    // Appended to a SELECT whose rows the transaction will write: PostgreSQL
    // locks them; SQLite already holds the write lock (BEGIN IMMEDIATE).
    QString forUpdate() const;
    // Appended to a SELECT of rows a save depends on but does not write (a
    // save's check, his/db/SaveChecks.h): PostgreSQL holds them against
    // change and removal until the save ends, other readers and checks
    // alike let through; SQLite already holds the write lock.
    QString forShare() const;
    // The statement that opens a writing transaction.
    QString beginWrite() const;
    // Whole cents of SUM(expr) as an integer, exact on both engines.
    QString sumCents(const QString& moneyExpr) const;
    // Bulk loading: many rows bound as ONE JSON text, unpacked by the engine
    // (a value per column is ~1 µs of driver time; a million rows add up).
    // The JSON is an array of rows: each row an array of values in column
    // order on SQLite, an object keyed by lower-case column name on PostgreSQL.
    QString bulkInsertFromJson(const QString& table, const QStringList& columns) const;
    bool bulkRowsAreObjects() const { return !isSQLite(); }
    // INSERT … ON CONFLICT (keys) DO UPDATE: the same text on both engines.
    static QString upsert(const QString& table, const QStringList& keyColumns, const QStringList& columns);
    // "UPPER(col) LIKE ? ESCAPE '\'", the column in normalisation form C
    // (his/db/FormC.h): bind prefixPattern(text).
    static QString likePrefix(const QString& column);
    // Brings a typed text to form C, upper-cases it, escapes % _ \ and
    // appends %.
    static QString prefixPattern(const QString& typed);
    // The expression compared and sorted in byte order: SQLite's own order,
    // and on PostgreSQL the "C" collation that the name and code indexes use
    // (the database's language order would keep those indexes out).
    QString byteOrder(const QString& expr) const;
    // A column that the planner must not search by its own index (SQLite's
    // unary "+"), so that it follows the index of the ORDER BY instead. On
    // PostgreSQL the column as it is: its planner weighs both with statistics.
    QString notIndexed(const QString& column) const;
    // The start of the server's next day (a date expression).
    QString tomorrow() const;
    // A quoted column alias that keeps blanks and "#": AS "Hospital #".
    static QString alias(const QString& name);

private:
    dbsetting::Engine m_engine;
};

} // namespace his::db
