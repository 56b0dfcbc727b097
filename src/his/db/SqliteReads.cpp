/*
 * Runs statements that return rows directly on a SQLite handle. statementFor finds the prepared
 * statement for a text or prepares it, keeping it in m_statements until the map reaches capacity;
 * query binds the values, reads the column names and steps through every row, turning each value
 * into a QVariant. A Reset guard made in query rewinds the statement and clears its values on
 * every way out, so a kept statement is ready for its next run. Every refusal becomes a DbError
 * through fail, shaped like the Qt driver's error, and the destructor finalizes every statement
 * still kept.
 */
#include "his/db/SqliteReads.h"
#include "his/db/ColumnTexts.h"
#include "his/dberror/DbError.h"

#include <QSqlError>
#include <sqlite3.h>

#include <vector>

namespace his::db {

SqliteReads::SqliteReads(sqlite3* handle, int capacity) : m_db(handle), m_capacity(capacity) {}

SqliteReads::~SqliteReads()
{
    for (auto& [sql, st] : m_statements)
        sqlite3_finalize(st);
}

// Reads SQLite's message for the handle before throwing, while it still describes this failure;
// declared [[noreturn]], so callers go on only after success.
void SqliteReads::fail(int code, const QString& sql) const
{
    // As the Qt driver reports it: the primary result code and SQLite's text.
    const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    // The mask keeps the low byte, the primary result code, so an extended code such as
    // SQLITE_CONSTRAINT_UNIQUE (2067) is reported as SQLITE_CONSTRAINT (19).
    throw DbError::fromEngine(QSqlError(QStringLiteral("Unable to execute statement"), text,
                                        QSqlError::StatementError, QString::number(code & 0xff)),
                              sql, false);
}

sqlite3_stmt* SqliteReads::statementFor(const QString& sql)
{
    if (const auto it = m_statements.find(sql); it != m_statements.end())
        return it->second;
    // A full cache drops every kept statement at once, not the oldest: with capacity 200, the
    // 201st distinct text finalizes all 200 and the map starts again with one.
    if (int(m_statements.size()) >= m_capacity) {
        for (auto& [text, st] : m_statements)
            sqlite3_finalize(st);
        m_statements.clear();
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (rc != SQLITE_OK) {
        // A failed prepare leaves st null, and finalizing a null statement does nothing; fail then
        // throws, so nothing is kept.
        sqlite3_finalize(st);
        fail(rc, sql);
    }
    // A null statement means the text held no statement (blank or only comments); non-blank text
    // after the first statement means there were several. Either is refused and nothing is kept.
    if (!st || (tail && !QByteArray(tail).trimmed().isEmpty())) {
        sqlite3_finalize(st);
        throw DbError::fromEngine(QSqlError(QStringLiteral("Unable to execute multiple statements at a time"),
                                            QString(), QSqlError::StatementError, QString()),
                                  sql, false);
    }
    m_statements.emplace(sql, st);
    return st;
}

namespace {

// Resets the statement and drops its values however the read ends.
struct Reset {
    sqlite3_stmt* st;
    // Runs when query returns or throws: sqlite3_reset makes the statement steppable from the
    // start again, and clearing the bindings keeps one run's values from reaching the next.
    ~Reset()
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

// Returns SQLite's code so query can report a failed bind. Int and Bool bind as 32-bit integers;
// UInt goes with LongLong because it can exceed an int. Every other type, dates included, binds as
// its toString() text. SQLITE_TRANSIENT makes SQLite copy the bytes, since b and t are destroyed
// when the case returns.
int bind(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (v.isNull())
        return sqlite3_bind_null(st, i);
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant valueOf(sqlite3_stmt* st, int c, ColumnTexts& texts)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_NULL:
        // A null QVariant that still carries QString as its type, matching what the Qt driver
        // gives for Null.
        return QVariant(QMetaType(QMetaType::QString));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(st, c);
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(st, c)));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        // The text pointer is taken before the byte count, the order SQLite needs when it converts
        // a value to text; the bytes then go through this column's own ColumnTexts.
        return QVariant(texts.text({text, size_t(sqlite3_column_bytes(st, c))}));
    }
    }
}

} // namespace

platform::RowSet SqliteReads::query(const QString& sql, const QVariantList& values)
{
    // If prepare throws here, no Reset exists yet, and there is nothing to rewind.
    sqlite3_stmt* st = statementFor(sql);
    Reset reset{st};
    // A value count that differs from the statement's parameters is refused before anything is
    // bound.
    if (sqlite3_bind_parameter_count(st) != values.size())
        throw DbError::fromEngine(QSqlError(QStringLiteral("Parameter count mismatch"), QString(),
                                            QSqlError::StatementError, QString()),
                                  sql, false);
    for (int i = 0; i < values.size(); ++i)
        if (const int rc = bind(st, i + 1, values[i]); rc != SQLITE_OK)
            fail(rc, sql);
    const int n = sqlite3_column_count(st);
    QStringList columns;
    columns.reserve(n);
    for (int c = 0; c < n; ++c)
        columns << QString::fromUtf8(sqlite3_column_name(st, c)).remove(u'"');
    platform::RowSet rows(columns);
    // One ColumnTexts per column, kept for the whole read and not remade per row.
    std::vector<ColumnTexts> texts(static_cast<size_t>(n));
    int rc;
    // The loop ends on SQLITE_DONE or on any error; an error throws after it, and the rows already
    // read are dropped.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(size_t(n));
        for (int c = 0; c < n; ++c)
            row.push_back(valueOf(st, c, texts[size_t(c)]));
        rows.appendRow(std::move(row));
    }
    if (rc != SQLITE_DONE)
        fail(rc, sql);
    return rows;
}

} // namespace his::db
