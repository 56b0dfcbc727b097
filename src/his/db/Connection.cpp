#include "his/db/Connection.h"
#include "his/db/DatabaseFolder.h"
#include "his/db/FormC.h"
#include "his/db/Decimal.h"
#include "his/db/PgStatements.h"
#include "his/db/SqliteReads.h"
#include "his/db/StatementCache.h"
#include "his/dbsetting/PrivateFolder.h"
#include "his/dbsetting/SettingMistake.h"
#include "platform/text/EscapedText.h"

#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>
#include <QRandomGenerator>

#include <libpq-fe.h>
#include <poll.h>

#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <mutex>

namespace his::db {

using his::dbsetting::ConnectionSetting;
using his::dbsetting::Engine;
using his::dbsetting::MakePrivateFolder;
using his::dbsetting::PasswordFileProblem;
using his::dbsetting::ServiceFileProblem;
using his::dbsetting::SettingMistake;
using platform::text::Escaped;

const QStringList& schemaNames()
{
    static const QStringList names{
        QStringLiteral("clinical_area"), QStringLiteral("patient_data"), QStringLiteral("build_file"),
        QStringLiteral("billing"),       QStringLiteral("station"),      QStringLiteral("password"),
        QStringLiteral("inventory"),     QStringLiteral("laboratory"),   QStringLiteral("radiology"),
        QStringLiteral("hemodialysis")};
    return names;
}

const long long kSqliteMapBytes = 1LL << 30;

Connection::Connection(ConnectionSetting setting, QString name, SessionRules rules)
    : m_setting(std::move(setting)), m_dialect(m_setting.engine), m_name(std::move(name)),
      m_statements(std::make_unique<StatementCache>()), m_rules(std::move(rules))
{
}

Connection::~Connection()
{
    m_statements->clear();  // the prepared statements go before their connection
    m_sqliteReads.reset();
    m_pg.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database() const { return QSqlDatabase::database(m_name, false); }

QString Connection::describe() const
{
    if (m_setting.engine == Engine::SQLite)
        return QStringLiteral("SQLite: ") + m_setting.folder;
    // The role the connection logs in as, also where the setting leaves it
    // to the client library (the system user's name, PGUSER), and the
    // server it reached, also where a service file or PGHOST/PGPORT chose
    // it (the setting's own host and port are only what it asked for).
    const char* user = m_pgHandle ? PQuser(m_pgHandle) : nullptr;
    const QPair<QString, QString> reached = serverAddress();
    return QStringLiteral("PostgreSQL: %1@%2:%3/%4")
        .arg(m_setting.user.isEmpty() && user ? QString::fromUtf8(user) : m_setting.user,
             !reached.first.isEmpty() ? reached.first
             : m_setting.host.isEmpty() ? QStringLiteral("localhost")
                                        : m_setting.host,
             !reached.second.isEmpty() ? reached.second : QString::number(m_setting.port),
             m_pgHandle && PQdb(m_pgHandle) ? QString::fromUtf8(PQdb(m_pgHandle)) : m_setting.database);
}

QPair<QString, QString> Connection::serverAddress() const
{
    if (!m_pgHandle)
        return {};
    bool byAddress = false;
    for (const auto& [key, value] : m_setting.parameters)
        byAddress = byAddress || (key == QLatin1String("hostaddr") && !value.isEmpty());
    const char* host = byAddress ? PQhostaddr(m_pgHandle) : PQhost(m_pgHandle);
    return {QString::fromUtf8(host ? host : ""), QString::fromUtf8(PQport(m_pgHandle))};
}

namespace {

// The engine's own handle under the Qt driver of an open database, when the
// driver gives one under one of these type names (the PostgreSQL driver names
// its handle by the struct's own name).
template <class Handle>
Handle* driverHandle(const QSqlDatabase& db, std::initializer_list<const char*> typeNames)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid())
        return nullptr;
    for (const char* name : typeNames)
        if (qstrcmp(handle.typeName(), name) == 0)
            return *static_cast<Handle* const*>(handle.constData());
    return nullptr;
}

// The setting with `options` in place of its own, where there are any.
ConnectionSetting withOptions(ConnectionSetting setting, const QString& options)
{
    if (options.isEmpty())
        return setting;
    const QString key = QStringLiteral("options");
    for (auto& [name, value] : setting.parameters)
        if (name == key) {
            value = options;
            return setting;
        }
    setting.parameters.append({key, options});
    return setting;
}

} // namespace

std::unique_ptr<Connection> Connection::connect(const ConnectionSetting& setting, OpenFor purpose, SessionRules rules)
{
    const QString name = QStringLiteral("rehabmed-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<Connection> c(new Connection(setting, name, std::move(rules)));
    const QString where = setting.isDefault() ? QStringLiteral("the default database folder")
                                              : QStringLiteral("the database setting %1").arg(setting.source);
    if (setting.engine == Engine::SQLite) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
            throw DbError(QStringLiteral("The SQLite driver of Qt is not installed."));
        if (!QFileInfo::exists(setting.folder) && !MakePrivateFolder(setting.folder))
            throw DbError(QStringLiteral("Cannot create the folder %1 named by %2.").arg(setting.folder, where));
        // A folder that holds part of a database, or that cannot be written,
        // is refused before SQLite makes or touches any file in it; one that
        // cannot be written is opened read-only to be read.
        const FolderCheck check = CheckDatabaseFolder(setting.folder);
        const bool readOnly = purpose == OpenFor::Reading && check.state == FolderCheck::State::Unwritable;
        if (const QString refusal = FolderRefusal(check, setting); !refusal.isEmpty() && !readOnly)
            throw DbError(refusal);
        const QStringList made = FilesNotYetMade(setting.folder);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(setting.folder).filePath(MainFileName()));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusySeconds * 1000)
                             + (readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        if (!db.open())
            throw DbError(QStringLiteral("Cannot open the database in %1 named by %2: %3")
                              .arg(setting.folder, where, db.lastError().text()));
        if (sqlite3* h = driverHandle<sqlite3>(db, {"sqlite3*"})) {
            AddFormCFunction(h);
            c->m_sqliteReads = std::make_unique<SqliteReads>(h);
        }
        c->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        for (const QString& schema : schemaNames()) {
            c->exec(QStringLiteral("ATTACH DATABASE ? AS ") + schema,
                    {QDir(setting.folder).filePath(DatabaseFileName(schema))});
            c->query(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schema));
            // Pages read through memory mapping, not a read() call each: a
            // walk along an index to rows spread over a large file (the
            // patient list of a million patients) costs a tenth.
            c->query(QStringLiteral("PRAGMA %1.mmap_size=%2").arg(schema).arg(kSqliteMapBytes));
        }
        // The files opening made hold nothing yet: private before the first write.
        MakeFilesPrivate(setting.folder, made);
        if (purpose == OpenFor::Work)
            c->recoverAfterCrash();
        return c;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw DbError(QStringLiteral("The PostgreSQL driver of Qt is not installed."));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    // Every parameter of the setting reaches the client library as it is
    // (sslmode, sslrootcert, application_name …), with the program's
    // defaults, and the options the opening gives every session.
    db.setConnectOptions(withOptions(setting, c->m_rules.startupOptions).connectOptions());
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    c->connectToServer();
    return c;
}

namespace {

// The first line of what the client library or the driver says.
QString firstLine(const QString& text)
{
    return text.trimmed().section(u'\n', 0, 0).trimmed();
}

// Whether the server closed an idle connection (a restart, an administrator
// ending it): what waits on the socket is read without blocking. A server
// that ends a session says why and closes it; the client library learns of
// the close only when it reads.
bool serverClosed(PGconn* conn)
{
    if (PQstatus(conn) == CONNECTION_BAD)
        return true;
    for (int reads = 0; reads < 8; ++reads) {
        pollfd waiting{PQsocket(conn), POLLIN, 0};
        if (::poll(&waiting, 1, 0) <= 0)
            return false;
        if (!PQconsumeInput(conn))
            return true;
        PQisBusy(conn);  // reads what came: a notice, the reason for closing
        while (PGnotify* n = PQnotifies(conn))
            PQfreemem(n);
        if (PQstatus(conn) == CONNECTION_BAD)
            return true;
    }
    return false;
}

} // namespace

void Connection::connectToServer()
{
    const QString where = QStringLiteral("the database setting %1").arg(m_setting.source);
    // The setting's mistakes, the server's refusals and the password
    // file's problem are written as a message shows them, some with the
    // command that mends them: each message that holds one is shown as
    // written, every other text from outside in it escaped here.
    const std::function<DbError(const QString&)> settingMistake = [&](const QString& mistake) {
        return DbError::shownAsWritten(
            WithFullStop(QStringLiteral("The database setting %1 (%2) %3")
                             .arg(Escaped(m_setting.source), Escaped(m_setting.text), mistake)),
            QStringLiteral("08001"));
    };
    // A service file that others may change could send the connection to a
    // server of their choosing: refused before the client library reads it.
    if (const QString unsafe = ServiceFileProblem(m_setting); !unsafe.isEmpty())
        throw settingMistake(unsafe);
    QString ended;  // what the client library said as the last session begun ended
    for (int session = 1; session <= kSessionTries; ++session) {
        if (beginSession(where, settingMistake))
            return;
        ended = firstLine(QString::fromUtf8(PQerrorMessage(m_pgHandle))).simplified();
        // The session's statements went with it.
        const QPair<QString, QString> reached = serverAddress();
        m_statements->clear();
        m_pg.reset();
        m_pgHandle = nullptr;
        database().close();
        if (session == kSessionTries)
            throw DbError(QStringLiteral("The PostgreSQL server at %1:%2, named by %3 (%4), ended each of the %5 "
                                         "sessions the program began, at its first statement; the client library "
                                         "said: %6 The server's log tells its administrator why; the program "
                                         "connects again at the next action.")
                              .arg(reached.first, reached.second, where, m_setting.text)
                              .arg(kSessionTries)
                              .arg(WithFullStop(ended)),
                          kSessionsEnded);
    }
}

bool Connection::beginSession(const QString& where, const std::function<DbError(const QString&)>& settingMistake)
{
    QSqlDatabase db = database();
    if (!db.open()) {
        QString said = db.lastError().databaseText().simplified();
        if (said.isEmpty())
            said = db.lastError().text().simplified();
        // A mistake of the setting, which the client library found before
        // any server answered, is told as the setting's.
        if (const QString mistake = SettingMistake(said, m_setting); !mistake.isEmpty())
            throw settingMistake(mistake);
        QString refusal = ConnectionRefusal(said, PasswordFileProblem(m_setting));
        // A server that answered and refused, in words of its own (the
        // client library gives them with their severity), is told apart
        // from one that did not answer.
        static const QRegularExpression serverSaid(QStringLiteral("\\b(FATAL|ERROR|PANIC): "));
        if (refusal.isEmpty() && serverSaid.match(said).hasMatch())
            refusal = QStringLiteral("answered and refused the connection");
        if (refusal.isEmpty())
            throw DbError(QStringLiteral("Cannot reach the PostgreSQL server named by %1 (%2): %3")
                              .arg(where, m_setting.text, WithFullStop(said)),
                          QStringLiteral("08001"));
        throw DbError::shownAsWritten(
            QStringLiteral("The PostgreSQL server named by %1 (%2) %3. The client library said: %4")
                .arg(Escaped(where), Escaped(m_setting.text), refusal, Escaped(WithFullStop(said))),
            QStringLiteral("08001"));
    }
    m_pgHandle = driverHandle<PGconn>(db, {"PGconn*", "pg_conn*"});
    if (m_pgHandle)
        m_pg = std::make_unique<PgStatements>(m_pgHandle);
    try {
        const Beginning beginning(*this);
        if (m_rules.beginSession)
            m_rules.beginSession(*this);
        if (m_commandTimeout > 0 || m_lockWait > 0)
            giveTheSessionItsWaits();
    } catch (const DbError& e) {
        if (!m_pgHandle || !connectionEnded(e))
            throw;
        return false;
    }
    return true;
}

void Connection::setSessionTimeZone(const QString& zone)
{
    if (m_setting.engine == Engine::PostgreSQL)
        query(QStringLiteral("SELECT set_config('TimeZone', ?, false)"), {zone});
}

void Connection::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    giveTheSessionItsWaits();
}

void Connection::setLockWait(int seconds)
{
    m_lockWait = seconds;
    giveTheSessionItsWaits();
}

void Connection::giveTheSessionItsWaits()
{
    if (m_setting.engine == Engine::PostgreSQL)
        query(QStringLiteral("SELECT set_config('statement_timeout', ?, false), set_config('lock_timeout', ?, false)"),
              {QStringLiteral("%1s").arg(m_commandTimeout), QStringLiteral("%1s").arg(m_lockWait)});
}

bool Connection::lockNotHad(const DbError& e) const
{
    return m_lockWait > 0 && m_depth == 0 && m_rules.lockNotHad && e.nativeCode() == QLatin1String("55P03");
}

bool Connection::connectionEnded(const DbError& e) const
{
    if (m_setting.engine != Engine::PostgreSQL)
        return false;
    const QString& code = e.nativeCode();
    return (m_pgHandle && PQstatus(m_pgHandle) == CONNECTION_BAD) || code.startsWith(QLatin1String("08"))
           || code == QLatin1String("57P01") || code == QLatin1String("57P02");
}

void Connection::ensureConnected()
{
    if (m_pgHandle && m_depth == 0 && serverClosed(m_pgHandle))
        reconnect();
}

void Connection::reconnect()
{
    qWarning().noquote() << QStringLiteral("The connection to %1 was lost; connecting again.").arg(describe());
    // The statements prepared on the old session went with it.
    m_statements->clear();
    m_pg.reset();
    m_pgHandle = nullptr;
    QSqlDatabase db = database();
    db.close();
    try {
        connectToServer();
    } catch (const DbError& e) {
        if (database().isOpen() || e.nativeCode() == kSessionsEnded) {
            // Connected, but the session was refused as it began: told as it is.
            m_statements->clear();
            m_pg.reset();
            m_pgHandle = nullptr;
            database().close();
            throw;
        }
        const QString reason = firstLine(database().lastError().text());
        database().close();
        if (!SettingMistake(reason, m_setting).isEmpty() || !ServiceFileProblem(m_setting).isEmpty())
            throw;  // told as the setting's mistake already
        if (const QString refusal = ConnectionRefusal(reason, PasswordFileProblem(m_setting)); !refusal.isEmpty())
            throw DbError::shownAsWritten(QStringLiteral("The database server (%1) %2. The client library said: %3")
                                              .arg(Escaped(describe()), refusal, Escaped(WithFullStop(reason))),
                                          QStringLiteral("08001"));
        throw DbError(QStringLiteral("The database server cannot be reached (%1)%2. Check that the server is running "
                                     "and the network is up; the program connects again at the next action.")
                          .arg(describe(), reason.isEmpty() ? QString() : QStringLiteral(": ") + reason),
                      QStringLiteral("08001"));
    }
}

template <class Run>
auto Connection::atTheServer(bool mayRunAgain, Run&& run)
{
    // As a session begins, a lost connection ends the beginning, which
    // connectToServer makes again a bounded number of times; inside a
    // transaction, it ends the save.
    if (m_beginning)
        return run();
    if (m_setting.engine == Engine::PostgreSQL && m_depth == 0 && !database().isOpen())
        reconnect();  // it could not be made again at the last action
    if (!m_pgHandle || m_depth > 0)
        return run();
    ensureConnected();
    try {
        return run();
    } catch (const DbError& e) {
        if (lockNotHad(e))
            throw m_rules.lockNotHad(*this, m_lockWait);
        if (!connectionEnded(e))
            throw;
        if (!mayRunAgain)
            throwSaveOutcomeUnknown();
    }
    reconnect();
    return run();
}

void Connection::throwSaveOutcomeUnknown() const
{
    throw DbError(QStringLiteral("The connection to the database server (%1) was lost while the change was being "
                                 "saved: it may or may not have been saved. Look at the saved records before saving "
                                 "it again.")
                      .arg(describe()),
                  QStringLiteral("08007"));
}

void Connection::connectAgainAfterLostSave(bool mayTryAgain)
{
    const QString lost = QStringLiteral("The connection to the database server was lost during the save: nothing was "
                                        "saved.");
    if (!mayTryAgain)
        throw DbError(lost + QStringLiteral(" Try again in a moment."), QStringLiteral("08006"));
    try {
        reconnect();
    } catch (const DbError& e) {
        throw DbError(lost + u' ' + e.message(), e.nativeCode());
    }
}

void Connection::beginSave()
{
    atTheServer(true, [&] { begin(); });
}

void Connection::recoverAfterCrash()
{
    // BEGIN IMMEDIATE locks every attached file for writing; SQLite rolls
    // back a hot journal a crash left as it locks that file. Holding every
    // lock, no other program is in the middle of a save, so a super-journal
    // that no journal names any more is a leftover nobody will read.
    try {
        begin();
    } catch (const DbError& e) {
        qWarning().noquote() << QStringLiteral("Leftover journals in %1 were not checked: %2").arg(m_setting.folder, e.message());
        return;
    }
    RemoveLeftoverSuperJournals(m_setting.folder);
    // Nothing was written: ending without a commit makes no super-journal.
    rollback();
}

QVariant Connection::toSqlValue(const QVariant& v)
{
    if (v.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    const int t = v.userType();
    // A null text or byte array is Null, as the Qt drivers bind it (the
    // readers on the engines' own interfaces see only what this gives).
    if ((t == QMetaType::QString && static_cast<const QString*>(v.constData())->isNull())
        || (t == QMetaType::QByteArray && static_cast<const QByteArray*>(v.constData())->isNull()))
        return QVariant(QMetaType(QMetaType::QString));
    if (t == qMetaTypeId<Money>())
        return v.value<Money>().toSql();
    if (t == qMetaTypeId<Quantity>())
        return v.value<Quantity>().toSql();
    if (t == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                           : QVariant(QMetaType(QMetaType::QString));
    }
    if (t == QMetaType::QDate) {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QMetaType(QMetaType::QString));
    }
    if (t == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    return v;
}

namespace {
void bindAll(QSqlQuery& q, const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, Connection::toSqlValue(params[i]));
}
} // namespace

void Connection::fail(const QSqlQuery& q, const QString& sql) const
{
    throw DbError::fromEngine(q.lastError(), sql, m_setting.engine == Engine::PostgreSQL);
}

// Rows are read once, front to back. On PostgreSQL a forward-only query is
// fetched a row at a time (each row its own result to copy), which costs a
// large read a quarter of its time; there the whole result comes at once.
bool Connection::readsForwardOnly() const { return m_setting.engine != Engine::PostgreSQL; }

void Connection::run(QSqlQuery& q, const QString& sql, const QVariantList& params) const
{
    q.setForwardOnly(readsForwardOnly());
    // A statement without values runs as it is: PostgreSQL cannot prepare
    // utility statements (SET, DDL).
    if (params.isEmpty()) {
        if (!q.exec(sql))
            fail(q, sql);
        return;
    }
    if (!q.prepare(sql))
        fail(q, sql);
    bindAll(q, params);
    if (!q.exec())
        fail(q, sql);
}

void Connection::observe(const QString& sql, const QVariantList& params)
{
    if (m_rules.checkStatement)
        m_rules.checkStatement(sql, params);
    ++m_statementsRun;
    if (!m_observer)
        return;
    m_observer(sql, sqlValues(params));
}

int Connection::preparedStatements() const
{
    return m_statements->size() + (m_sqliteReads ? m_sqliteReads->size() : 0) + (m_pg ? m_pg->size() : 0);
}

template <class Use>
auto Connection::runPrepared(const QString& sql, const QVariantList& params, Use&& use)
{
    observe(sql, params);
    QSqlQuery* q = nullptr;
    if (StatementCache::isReusable(sql)) {
        if (m_statements->holds(sql)) {
            q = m_statements->borrow(sql);  // null while it runs further up: then one of its own
        } else {
            auto fresh = std::make_unique<QSqlQuery>(database());
            fresh->setForwardOnly(readsForwardOnly());
            if (!fresh->prepare(sql))
                fail(*fresh, sql);
            q = m_statements->keep(sql, std::move(fresh));
        }
    }
    if (!q) {
        QSqlQuery one(database());
        run(one, sql, params);
        return use(one);
    }
    struct GiveBack {
        StatementCache& cache;
        QSqlQuery* q;
        ~GiveBack() { cache.giveBack(q); }
    } giveBack{*m_statements, q};
    bindAll(*q, params);
    if (!q->exec()) {
        // PostgreSQL re-plans a kept statement when a table it reads changed,
        // but refuses it when the columns it returns changed: that statement
        // is prepared anew, and run again at once outside a transaction
        // (inside one the failure has already spoiled the transaction).
        if (q->lastError().nativeErrorCode() != QLatin1String("0A000") || m_setting.engine != Engine::PostgreSQL)
            fail(*q, sql);
        m_statements->forget(sql);
        if (inTransaction())
            fail(*q, sql);
        QSqlQuery again(database());
        run(again, sql, params);
        return use(again);
    }
    return use(*q);
}

bool Connection::onPgClient(const QString& sql) const { return m_pg && StatementCache::isReusable(sql); }

QVariantList Connection::sqlValues(const QVariantList& params)
{
    QVariantList values;
    values.reserve(params.size());
    for (const QVariant& v : params)
        values << toSqlValue(v);
    return values;
}

namespace {

// A statement that only reads, and so may run again when the connection was
// lost under it.
bool onlyReads(const QString& sql)
{
    const QString head = sql.trimmed().left(7).toUpper();
    return head.startsWith(QLatin1String("SELECT")) || head.startsWith(QLatin1String("SET "));
}

} // namespace

RowSet Connection::query(const QString& sql, const QVariantList& params)
{
    return atTheServer(onlyReads(sql), [&] {
        if (m_sqliteReads || onPgClient(sql)) {
            observe(sql, params);
            const QVariantList values = sqlValues(params);
            if (m_sqliteReads)
                return m_sqliteReads->query(sql, values);
            return m_pg->query(sql, values, !inTransaction());
        }
        return runPrepared(sql, params, [&](QSqlQuery& q) { return collect(q, sql, *this); });
    });
}

RowSet Connection::queryPlannedAfresh(const QString& sql, const QVariantList& params)
{
    if (!onPgClient(sql))
        return query(sql, params);
    return atTheServer(onlyReads(sql), [&] {
        observe(sql, params);
        return m_pg->queryOnce(sql, sqlValues(params));
    });
}

RowSet Connection::collect(QSqlQuery& q, const QString& sql, const Connection& conn)
{
    RowSet rs;
    if (q.isSelect()) {
        const QSqlRecord rec = q.record();
        QStringList cols;
        cols.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            cols << rec.fieldName(i);
        rs = RowSet(cols);
        const int n = rec.count();
        while (q.next()) {
            std::vector<QVariant> row;
            row.reserve(size_t(n));
            for (int i = 0; i < n; ++i)
                row.push_back(q.value(i));
            rs.appendRow(std::move(row));
        }
        if (q.lastError().isValid())
            conn.fail(q, sql);
    }
    return rs;
}

Connection::Statement::Statement(Connection& conn, const QString& sql)
    : m_conn(&conn), m_sql(sql), m_query(std::make_unique<QSqlQuery>(conn.database()))
{
    m_query->setForwardOnly(conn.readsForwardOnly());
    if (!m_query->prepare(sql))
        conn.fail(*m_query, sql);
}

Connection::Statement::~Statement() = default;
Connection::Statement::Statement(Statement&&) noexcept = default;

int Connection::Statement::exec(const QVariantList& params)
{
    m_conn->observe(m_sql, params);
    bindAll(*m_query, params);
    if (!m_query->exec())
        m_conn->fail(*m_query, m_sql);
    const int n = m_query->numRowsAffected();
    m_query->finish();
    return n;
}

RowSet Connection::Statement::query(const QVariantList& params)
{
    m_conn->observe(m_sql, params);
    bindAll(*m_query, params);
    if (!m_query->exec())
        m_conn->fail(*m_query, m_sql);
    RowSet rs = collect(*m_query, m_sql, *m_conn);
    m_query->finish();
    return rs;
}

int Connection::exec(const QString& sql, const QVariantList& params)
{
    return atTheServer(onlyReads(sql), [&] {
        if (onPgClient(sql)) {
            observe(sql, params);
            return m_pg->run(sql, sqlValues(params), !inTransaction());
        }
        return runPrepared(sql, params, [](QSqlQuery& q) { return q.numRowsAffected(); });
    });
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    const RowSet rs = query(sql, params);
    return rs.isEmpty() ? QVariant() : rs.value(0, 0);
}

QDateTime Connection::serverNow()
{
    if (m_depth > 0 && m_transactionNow.isValid())
        return m_transactionNow;
    const QDateTime now = RowSet::toDateTime(scalar(QStringLiteral("SELECT ") + m_dialect.now()));
    if (m_depth > 0)
        m_transactionNow = now;
    return now;
}

void Connection::begin()
{
    m_transactionNow = QDateTime();
    QSqlQuery q(database());
    const QString sql = m_dialect.beginWrite();
    if (!q.exec(sql))
        fail(q, sql);
}

void Connection::beginRead()
{
    if (!m_dialect.isSQLite())
        return;
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("BEGIN")))
        fail(q, QStringLiteral("BEGIN"));
}

void Connection::endRead()
{
    if (m_dialect.isSQLite())
        rollback();  // a read has nothing to keep
}

void Connection::commit()
{
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("COMMIT")))
        fail(q, QStringLiteral("COMMIT"));
}

void Connection::rollback()
{
    QSqlQuery q(database());
    q.exec(QStringLiteral("ROLLBACK"));
}

bool Connection::isRetryable(const DbError& e) const
{
    if (m_setting.engine != Engine::PostgreSQL)
        return false;
    const bool retry = e.nativeCode() == QLatin1String("40001") || e.nativeCode() == QLatin1String("40P01");
    if (retry)
        QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
    return retry;
}

} // namespace his::db
