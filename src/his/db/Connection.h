#pragma once
// The one connection of a running program to the hospital database: ten
// schemas (SQLite: ten files attached to one connection; PostgreSQL: ten
// schemas of one database). Every value reaches SQL as a bound parameter.
#include "his/db/Dialect.h"
#include "his/dberror/DbError.h"
#include "his/dbsetting/ConnectionSetting.h"
#include "platform/data/RowSet.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QDateTime>
#include <functional>
#include <memory>
#include <type_traits>

typedef struct pg_conn PGconn;

namespace his::db {

using platform::RowSet;

// The hospital's databases, each one schema.
const QStringList& schemaNames();
// How much of each SQLite file is read through memory mapping.
extern const long long kSqliteMapBytes;

class Connection {
public:
    // What a connection is opened for: the program's work, or only reading
    // (a report's rows on another thread beside the program's own
    // connection, a command that lists), which leaves the check for what a
    // crash left to a connection that works (that check locks every SQLite
    // file for writing a moment), and opens a SQLite folder this user may
    // read but not write read-only instead of refusing it.
    enum class OpenFor { Work, Reading };
    // Opens the database the setting names, by the opening's rules
    // (his/db/Opening.h, where it is defined: the session's settings, the
    // program's clock, the write check, the database's encoding); throws
    // DbError with a message that names the setting when it cannot be
    // reached or is refused.
    static std::unique_ptr<Connection> open(const dbsetting::ConnectionSetting& setting, OpenFor purpose = OpenFor::Work);

    // What the opening asks of the transport, which knows none of its rules:
    struct SessionRules {
        // PostgreSQL: the client library's `options` of every session.
        QString startupOptions;
        // PostgreSQL: run as each session begins (the first, and each made
        // again after a lost connection), before anything else runs in it.
        std::function<void(Connection&)> beginSession;
        // Run before every statement with its values; throws to refuse it.
        std::function<void(const QString& sql, const QVariantList& params)> checkStatement;
        // PostgreSQL: the words for what waited `seconds` for a lock
        // (setLockWait) and did not get it, in place of the engine's; run
        // on the session, outside any transaction.
        std::function<DbError(Connection&, int seconds)> lockNotHad;
    };
    // The transport alone: connects to the database the setting names (on
    // SQLite: the folder judged, its files attached, what a crash left
    // rolled back) and keeps the rules for every session and statement.
    static std::unique_ptr<Connection> connect(const dbsetting::ConnectionSetting& setting, OpenFor purpose,
                                               SessionRules rules);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const dbsetting::ConnectionSetting& setting() const { return m_setting; }
    dbsetting::Engine engine() const { return m_setting.engine; }
    const Dialect& dialect() const { return m_dialect; }
    QSqlDatabase database() const;
    // A short description for the login dialog and reports ("SQLite: /path").
    QString describe() const;
    // PostgreSQL: the server this connection reached, as the client
    // programs' --host and --port name it: the socket folder of a server on
    // this machine ("/var/run/postgresql") or the host (its address when the
    // setting gives hostaddr), and the port; the one of several hosts that
    // answered, defaults and the environment's PGHOST and PGPORT applied.
    QPair<QString, QString> serverAddress() const;

    // Runs a statement with "?" placeholders and returns its rows.
    RowSet query(const QString& sql, const QVariantList& params = {});
    // The same, planned afresh for these values at every run (on
    // PostgreSQL; SQLite is query()). For a report's query, whose values (a
    // range of dates) decide how much of a table it reads: a plan kept for
    // any values guesses a small share, and on PostgreSQL then splits the
    // scan among workers whose rows all pass through one queue.
    RowSet queryPlannedAfresh(const QString& sql, const QVariantList& params = {});
    // Runs a statement; returns the number of rows it changed.
    int exec(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or a Null QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Runs work() inside one transaction: commits when it returns, rolls
    // back and rethrows when it throws. A transaction opened inside another
    // joins it. SQLite begins IMMEDIATE (the write lock before the first
    // read of a counter); PostgreSQL retries a serialisation failure or a
    // deadlock a few times, so work() must be safe to run again. A
    // connection to the server lost before the commit is made again and
    // work() run again (nothing of it was saved); one lost during the commit
    // is never retried: the save may or may not have landed, and the
    // DbError (code 08007) says so.
    template <class F>
    auto transaction(F&& work) -> std::invoke_result_t<F&>
    {
        if (m_reading)
            throw DbError(QStringLiteral("A save cannot start inside a read."));
        if (m_depth > 0) {
            Depth d(*this);
            return work();
        }
        for (int attempt = 1;; ++attempt) {
            beginSave();
            bool committing = false;
            try {
                Depth d(*this);
                if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
                    work();
                    committing = true;
                    commit();
                    return;
                } else {
                    auto result = work();
                    committing = true;
                    commit();
                    return result;
                }
            } catch (const DbError& e) {
                rollback();
                if (lockNotHad(e))
                    throw m_rules.lockNotHad(*this, m_lockWait);
                if (connectionEnded(e)) {
                    if (committing)
                        throwSaveOutcomeUnknown();
                    connectAgainAfterLostSave(attempt < kMaxAttempts);
                    continue;
                }
                if (!isRetryable(e) || attempt >= kMaxAttempts)
                    throw;
            } catch (...) {
                rollback();
                throw;
            }
        }
    }
    bool inTransaction() const { return m_depth > 0; }

    // Runs work(), whose statements only read, as one read. On SQLite that
    // is one deferred transaction: the files are locked and checked once
    // rather than at every statement, and the reads see one state. On
    // PostgreSQL work() runs as it is (a transaction would add two round
    // trips). work() must not write, and must not wait on the user: the
    // lock it holds would keep every other workstation from saving.
    template <class F>
    auto readTogether(F&& work) -> std::invoke_result_t<F&>
    {
        if (m_depth > 0 || m_reading)
            return work();
        Reading r(*this);
        return work();
    }

    // A statement prepared once and run many times (bulk writes).
    class Statement {
    public:
        Statement(Connection& conn, const QString& sql);
        ~Statement();
        Statement(Statement&&) noexcept;
        // Runs it with these values; returns the number of rows changed.
        int exec(const QVariantList& params);
        RowSet query(const QVariantList& params);

    private:
        Connection* m_conn;
        QString m_sql;
        std::unique_ptr<class QSqlQuery> m_query;
    };
    Statement prepare(const QString& sql) { return Statement(*this, sql); }

    // PostgreSQL: how long one statement may run before the server stops it
    // (the session's statement_timeout), kept when the connection is made
    // again. SQLite: nothing.
    void setCommandTimeout(int seconds);
    // PostgreSQL: how long a statement waits for a lock another holds (the
    // session's lock_timeout), kept when the connection is made again; 0:
    // as long as it is held. A statement, or a transaction, that waited so
    // long and did not get it is told in the words of
    // SessionRules::lockNotHad. SQLite: nothing (every statement waits for
    // the files at most kSqliteBusySeconds).
    void setLockWait(int seconds);
    int lockWait() const { return m_lockWait; }
    static constexpr int kSqliteBusySeconds = 10;

    // PostgreSQL: the session's clock (TimeZone) is the zone of that name,
    // so that LOCALTIMESTAMP and CURRENT_DATE read in it; a DbError when the
    // server does not know the zone. A session made again takes the clock
    // its beginning gives it (SessionRules::beginSession). SQLite: nothing
    // (its 'localtime' is the process's own).
    void setSessionTimeZone(const QString& zone);

    // The server's clock. Inside a transaction it is read once and the same
    // time given after (PostgreSQL's clock stands still in a transaction
    // anyway), so a save's rows carry one time.
    QDateTime serverNow();

    // The employee who acts on this connection: procedures that stamp who
    // acted but take no user argument read it (set by the login).
    const QString& employeeCode() const { return m_employeeCode; }
    void setEmployeeCode(const QString& code) { m_employeeCode = code; }

    // Binds one value as the engines expect it (Money and Quantity as exact
    // text, dates as ISO text, a null text as Null). Exposed for the report
    // engine's queries; sqlValues binds a list.
    static QVariant toSqlValue(const QVariant& v);
    static QVariantList sqlValues(const QVariantList& params);

    // Every statement run on this connection, with the values it was given
    // as bound: a benchmark replays them through the engine's own client, a
    // test counts them. One observer at a time; an empty one removes it.
    using StatementObserver = std::function<void(const QString& sql, const QVariantList& boundValues)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }
    // How many statements ran on this connection (transaction control
    // statements not counted).
    quint64 statementsRun() const { return m_statementsRun; }
    // How many statements the connection holds prepared for reuse.
    int preparedStatements() const;

private:
    static constexpr int kMaxAttempts = 5;
    struct Depth {
        explicit Depth(Connection& c) : c(c) { ++c.m_depth; }
        ~Depth() { --c.m_depth; }
        Connection& c;
    };
    // An open read (readTogether): ended however work() ends.
    struct Reading {
        explicit Reading(Connection& c) : c(c)
        {
            c.beginRead();
            c.m_reading = true;
        }
        ~Reading()
        {
            c.m_reading = false;
            c.endRead();
        }
        Connection& c;
    };
    void beginRead();
    void endRead();
    Connection(dbsetting::ConnectionSetting setting, QString name, SessionRules rules);
    // SQLite, at open: rolls back what a crash left and removes leftover
    // super-journals (his/db/DatabaseFolder.h).
    void recoverAfterCrash();
    void begin();
    // A save's BEGIN, outside any transaction: on PostgreSQL a connection the
    // server has closed is made again first.
    void beginSave();
    void commit();
    void rollback();
    bool isRetryable(const DbError& e) const;
    [[noreturn]] void fail(const class QSqlQuery& q, const QString& sql) const;
    void run(class QSqlQuery& q, const QString& sql, const QVariantList& params) const;
    bool readsForwardOnly() const;
    static RowSet collect(class QSqlQuery& q, const QString& sql, const Connection& conn);
    void observe(const QString& sql, const QVariantList& params);
    // Runs sql with its values on the connection's prepared statement for
    // that text (preparing it the first time), and hands the executed query
    // to use(); the statement is reset afterwards for its next use.
    template <class Use>
    auto runPrepared(const QString& sql, const QVariantList& params, Use&& use);

    dbsetting::ConnectionSetting m_setting;
    Dialect m_dialect;
    QString m_name;
    QString m_employeeCode;
    int m_depth = 0;
    bool m_reading = false;
    QDateTime m_transactionNow;  // serverNow() of the open transaction, once read
    std::unique_ptr<class StatementCache> m_statements;
    std::unique_ptr<class SqliteReads> m_sqliteReads;  // SQLite: every query()
    std::unique_ptr<class PgStatements> m_pg;  // PostgreSQL: every query() and exec() of a data statement
    bool onPgClient(const QString& sql) const;
    // PostgreSQL: opens the Qt driver's connection with the setting's
    // parameters and begins the session (SessionRules::beginSession, then
    // the command timeout). A session that the server ends as it begins is
    // begun anew, kSessionTries times in all, and then refused in words
    // (code kSessionsEnded): a server that ends every session is never
    // connected to without end.
    void connectToServer();
    // One try of it: false when the server ended the session as it began
    // (left open for what the server said).
    bool beginSession(const QString& where, const std::function<DbError(const QString&)>& settingMistake);
    static constexpr int kSessionTries = 3;
    static inline const QString kSessionsEnded = QStringLiteral("08004");
    // While a session begins: a statement that finds it ended is not run
    // again on a new one from within.
    struct Beginning {
        explicit Beginning(Connection& c) : c(c) { c.m_beginning = true; }
        ~Beginning() { c.m_beginning = false; }
        Connection& c;
    };
    bool m_beginning = false;
    // PostgreSQL: whether the failure ended the session: the client library
    // knows the connection is gone, or the server said it is ending it.
    bool connectionEnded(const DbError& e) const;
    // PostgreSQL, outside a transaction: when the server has closed the
    // connection while it sat idle (a restart), connects again; throws the
    // plain "cannot be reached" DbError when the server does not answer.
    void ensureConnected();
    void reconnect();
    // A statement outside a transaction, on PostgreSQL: connects again first
    // when the connection was lost, and when it is lost during the statement
    // runs it again on a new connection if `mayRunAgain` (a read), or says
    // that the change may or may not have been saved.
    template <class Run>
    auto atTheServer(bool mayRunAgain, Run&& run);
    [[noreturn]] void throwSaveOutcomeUnknown() const;
    // After a connection lost before a save's commit (nothing was saved):
    // connects again so the save can run again, or throws a DbError saying
    // nothing was saved (and why the server cannot be reached).
    void connectAgainAfterLostSave(bool mayTryAgain);
    PGconn* m_pgHandle = nullptr;  // PostgreSQL: the driver's connection
    int m_commandTimeout = 0;      // seconds; 0: none
    int m_lockWait = 0;            // seconds; 0: as long as a lock is held
    // Sets the session's statement_timeout and lock_timeout to the
    // connection's.
    void giveTheSessionItsWaits();
    // PostgreSQL, outside a transaction: whether the failure is a lock
    // waited for as long as setLockWait allows, which lockNotHad words.
    bool lockNotHad(const DbError& e) const;
    SessionRules m_rules;
    StatementObserver m_observer;
    quint64 m_statementsRun = 0;
};

} // namespace his::db
