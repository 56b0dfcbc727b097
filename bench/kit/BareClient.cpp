/*
 * Runs benchmark SQL through SQLite's C API or libpq, as the setting's engine picks, with none of
 * the program's layers. The constructor opens the main file and attaches each schema file
 * (SQLite), or connects and sets the search path (PostgreSQL). run() hands the statement to
 * runSqlite() or runPg(). Each of these prepares a given SQL text once, caches the handle under
 * that text, binds values converted by Connection::toSqlValue, then counts the rows and the
 * non-empty values it read. Every failure goes through fail(), which throws std::runtime_error
 * carrying the engine's last message.
 */
#include "BareClient.h"
#include "his/db/Connection.h"
#include "his/db/FormC.h"
#include "his/db/PgStatements.h"

#include <QDir>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace bench {

// Hands libpq the program's own "?" rewriting as a std::string; count receives the number of
// placeholders found.
std::string numberedPlaceholders(const QString& sql, int* count)
{
    return his::db::NumberedPlaceholders(sql, count).toStdString();
}

// m_sqlite is fixed here and decides the branch of every later call.
BareClient::BareClient(const his::dbsetting::ConnectionSetting& s) : m_sqlite(s.engine == his::dbsetting::Engine::SQLite)
{
    if (m_sqlite) {
        const QByteArray main = QDir(s.folder).filePath(QStringLiteral("rehabmed.db")).toUtf8();
        // The flags omit SQLITE_OPEN_CREATE, so a missing main file fails here instead of
        // producing an empty database.
        if (sqlite3_open_v2(main.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail(QStringLiteral("open"), QString::fromUtf8(main));
        // Waits up to 10 s for a lock another connection holds on these files before a statement
        // reports SQLITE_BUSY.
        sqlite3_busy_timeout(m_db, 10000);
        his::db::AddFormCFunction(m_db);  // as every connection of the program has it
        plain("PRAGMA journal_mode=DELETE");
        // Each schema lives in its own file in the same folder and is attached under the schema's
        // name, so qualified names such as clinical_area.tbPT_AuditTrail resolve as they do in the
        // program.
        for (const QString& schema : his::db::schemaNames()) {
            const QString sql = QStringLiteral("ATTACH DATABASE '%1' AS %2")
                                    .arg(QDir(s.folder).filePath(schema + QStringLiteral(".db")), schema);
            plain(sql.toUtf8().constData());
            plain(QStringLiteral("PRAGMA %1.mmap_size=%2").arg(schema).arg(his::db::kSqliteMapBytes).toUtf8().constData());
        }
        return;
    }
    // This is a libpq keyword/value string. Host and user are left out when empty, so libpq falls
    // back to its own defaults for them.
    std::string info = "dbname='" + s.database.toStdString() + "'";
    if (!s.host.isEmpty())
        info += " host='" + s.host.toStdString() + "'";
    info += " port=" + std::to_string(s.port);
    if (!s.user.isEmpty())
        info += " user='" + s.user.toStdString() + "'";
    m_pg = PQconnectdb(info.c_str());
    if (PQstatus(m_pg) != CONNECTION_OK)
        fail(QStringLiteral("connect"), QString::fromStdString(info));
    // Unqualified table names resolve in clinical_area first, then public.
    plain("SET search_path TO clinical_area, public");
}

BareClient::~BareClient()
{
    // Cached statements are finalized before the close, because sqlite3_close refuses a connection
    // that still has unfinalized statements.
    for (auto& [sql, st] : m_sqliteStatements)
        sqlite3_finalize(st);
    if (m_db)
        sqlite3_close(m_db);
    if (m_pg)
        PQfinish(m_pg);
}

void BareClient::fail(const QString& what, const QString& sql) const
{
    // This reads the connection's most recent error, so it must run before any other call on the
    // connection replaces that message; only the first 200 characters of the SQL go into the
    // exception.
    const QString message = m_sqlite ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(PQerrorMessage(m_pg));
    throw std::runtime_error(QStringLiteral("bare %1 failed: %2 [%3]").arg(what, message.trimmed(), sql.left(200)).toStdString());
}

void BareClient::plain(const char* sql)
{
    if (m_sqlite) {
        char* error = nullptr;
        // sqlite3_exec allocates the error text; it is copied into a QString before sqlite3_free
        // releases it.
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error);
            sqlite3_free(error);
            throw std::runtime_error(QStringLiteral("bare statement failed: %1 [%2]").arg(message, QString::fromUtf8(sql)).toStdString());
        }
        return;
    }
    PGresult* r = PQexec(m_pg, sql);
    const ExecStatusType status = PQresultStatus(r);
    // The result is cleared right away; only its status is needed for the check.
    PQclear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(QStringLiteral("statement"), QString::fromUtf8(sql));
}

// BEGIN IMMEDIATE makes SQLite take the write lock at the start of the transaction, not at the
// first write.
void BareClient::begin() { plain(m_sqlite ? "BEGIN IMMEDIATE" : "BEGIN"); }
void BareClient::commit() { plain("COMMIT"); }

long long BareClient::run(const QString& sql, const QVariantList& params)
{
    return m_sqlite ? runSqlite(sql, params) : runPg(sql, params);
}

QStringList BareClient::explain(const QString& sql, const QVariantList& params)
{
    QStringList out;
    if (m_sqlite) {
        sqlite3_stmt* st = nullptr;
        // The same placeholders stay in place, so the values bind by the same 1-based positions as
        // in run().
        const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            fail(QStringLiteral("explain"), sql);
        for (int i = 0; i < params.size(); ++i) {
            const QVariant v = his::db::Connection::toSqlValue(params[i]);
            const QByteArray t = v.toString().toUtf8();
            // Nulls bind as NULL, Int and LongLong as 64-bit integers, and every other value as
            // UTF-8 text.
            if (v.isNull())
                sqlite3_bind_null(st, i + 1);
            else if (v.userType() == QMetaType::Int || v.userType() == QMetaType::LongLong)
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            else
                sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        // Each plan row carries its own id and its parent's id, and parent 0 marks a top-level
        // step. For rows (2,0), (5,2) and (7,5), the depths are 0, 1 and 2, which gives indents of
        // 0, 2 and 4 spaces.
        std::map<int, int> depth;  // step id -> indentation
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int id = sqlite3_column_int(st, 0);
            const int parent = sqlite3_column_int(st, 1);
            const int d = parent == 0 ? 0 : depth[parent] + 1;
            depth[id] = d;
            out << QString(d * 2, u' ') + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        }
        sqlite3_finalize(st);
        return out;
    }
    int n = 0;
    const std::string text = "EXPLAIN " + numberedPlaceholders(sql, &n);
    // texts owns the UTF-8 bytes, so the pointers in values stay valid through PQexecParams. A
    // null parameter keeps nullptr, which libpq sends as SQL NULL. All values go as text and the
    // server infers their types.
    std::vector<QByteArray> texts(size_t(params.size()));
    std::vector<const char*> values(size_t(params.size()), nullptr);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant v = his::db::Connection::toSqlValue(params[i]);
        if (v.isNull())
            continue;
        texts[size_t(i)] = v.toString().toUtf8();
        values[size_t(i)] = texts[size_t(i)].constData();
    }
    PGresult* r = PQexecParams(m_pg, text.c_str(), int(params.size()), nullptr, values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        PQclear(r);
        fail(QStringLiteral("explain"), sql);
    }
    // Each row of PostgreSQL's EXPLAIN output is one plan line, held in its first column.
    for (int row = 0; row < PQntuples(r); ++row)
        out << QString::fromUtf8(PQgetvalue(r, row, 0));
    PQclear(r);
    return out;
}

long long BareClient::runSqlite(const QString& sql, const QVariantList& params)
{
    auto it = m_sqliteStatements.find(sql);
    if (it == m_sqliteStatements.end()) {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused through the
        // cache.
        if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            fail(QStringLiteral("prepare"), sql);
        it = m_sqliteStatements.emplace(sql, st).first;
    }
    sqlite3_stmt* st = it->second;
    // Int, LongLong and UInt bind as 64-bit integers and Double as a double. Anything else becomes
    // UTF-8 text, which SQLITE_TRANSIENT copies so the temporary QByteArray can go.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant v = his::db::Connection::toSqlValue(params[i]);
        int rc;
        if (v.isNull())
            rc = sqlite3_bind_null(st, i + 1);
        else if (v.userType() == QMetaType::Int || v.userType() == QMetaType::LongLong || v.userType() == QMetaType::UInt)
            rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
        else if (v.userType() == QMetaType::Double)
            rc = sqlite3_bind_double(st, i + 1, v.toDouble());
        else {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            fail(QStringLiteral("bind"), sql);
    }
    // values counts non-zero numbers and text whose first byte is non-zero. Nulls and blobs add
    // nothing, but each column is still fetched by type.
    long long rows = 0;
    long long values = 0;
    const int columns = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                values += sqlite3_column_int64(st, c) != 0;
                break;
            case SQLITE_FLOAT:
                values += sqlite3_column_double(st, c) != 0;
                break;
            case SQLITE_TEXT:
                values += sqlite3_column_bytes(st, c) > 0 && sqlite3_column_text(st, c)[0] != 0;
                break;
            default:
                break;
            }
        }
    }
    // The cached statement is reset before throwing so a later call can step it again.
    if (rc != SQLITE_DONE) {
        sqlite3_reset(st);
        fail(QStringLiteral("step"), sql);
    }
    sqlite3_reset(st);
    // Cleared bindings mean a later call passing fewer values leaves the remaining placeholders
    // NULL.
    sqlite3_clear_bindings(st);
    m_values = values;
    // A statement with no result columns, such as INSERT or DELETE, reports the rows it changed
    // instead.
    return columns > 0 ? rows : sqlite3_changes(m_db);
}

long long BareClient::runPg(const QString& sql, const QVariantList& params)
{
    auto it = m_pgStatements.find(sql);
    if (it == m_pgStatements.end()) {
        PgStatement st;
        // Names run "bare1", "bare2" and so on. Entries are never removed, so size+1 gives a name
        // not yet used on this connection.
        st.name = "bare" + std::to_string(m_pgStatements.size() + 1);
        const std::string text = numberedPlaceholders(sql, &st.params);
        PGresult* r = PQprepare(m_pg, st.name.c_str(), text.c_str(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            fail(QStringLiteral("prepare"), sql);
        it = m_pgStatements.emplace(sql, st).first;
    }
    std::vector<QByteArray> texts(size_t(params.size()));
    std::vector<const char*> values(size_t(params.size()), nullptr);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant v = his::db::Connection::toSqlValue(params[i]);
        if (v.isNull())
            continue;
        texts[size_t(i)] = v.toString().toUtf8();
        values[size_t(i)] = texts[size_t(i)].constData();
    }
    // The final 0 requests text-format results, matching the text-format parameters.
    PGresult* r = PQexecPrepared(m_pg, it->second.name.c_str(), int(params.size()), values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        PQclear(r);
        fail(QStringLiteral("execute"), sql);
    }
    long long rows = 0;
    long long read = 0;
    // A row result counts its rows and the fields that are neither NULL nor empty text.
    if (status == PGRES_TUPLES_OK) {
        rows = PQntuples(r);
        const int columns = PQnfields(r);
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < columns; ++c)
                read += !PQgetisnull(r, row, c) && PQgetvalue(r, row, c)[0] != 0;
    } else {
        // PQcmdTuples gives the changed-row count as text, for example "3" after deleting three
        // rows. It is empty for commands with no count, and atoll turns that into 0.
        rows = std::atoll(PQcmdTuples(r));
    }
    PQclear(r);
    m_values = read;
    return rows;
}

} // namespace bench
