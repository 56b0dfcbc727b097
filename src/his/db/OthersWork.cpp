/*
 * Builds the words of a lock-wait refusal from PostgreSQL's catalogues. PreparedTransactions reads
 * pg_prepared_xacts for the current database. LockWaitRefusal adds the other client sessions from
 * pg_stat_activity that hold a granted lock and wait for none. Both reads share kSince, which has
 * the server give each row its start as text and its age in whole seconds; since and ago turn
 * those two columns into words. The refusal carries SQLSTATE 55P03 whether or not anything is
 * still found to name.
 */
#include "his/db/OthersWork.h"
#include "his/db/DatabaseObjects.h"

namespace his::db {

namespace {

// How long ago, in words: "40 seconds", "1 minute", "3 hours", "2 days".
QString ago(qint64 seconds)
{
    // A count of one takes no "s": words(1, "hour") gives "1 hour", words(3, "hour") gives "3
    // hours".
    const auto words = [](qint64 n, const char* one) {
        return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(one)).arg(n == 1 ? QString() : QStringLiteral("s"));
    };
    // A negative age reads as "0 seconds". Larger ages are cut down, not rounded: 3599 seconds
    // gives "59 minutes" and 3700 gives "1 hour".
    if (seconds < 60)
        return words(std::max<qint64>(seconds, 0), "second");
    if (seconds < 3600)
        return words(seconds / 60, "minute");
    if (seconds < 86400)
        return words(seconds / 3600, "hour");
    return words(seconds / 86400, "day");
}

// When a row's work began, from its Since (the session's clock) and
// Seconds columns: "at 2026-12-17 21:40:05, 3 minutes ago".
QString since(const RowSet& rows, int r)
{
    return QStringLiteral("at %1, %2 ago")
        .arg(rows.text(r, QStringLiteral("Since")), ago(rows.value(r, QStringLiteral("Seconds")).toLongLong()));
}

// These are the two columns every caller's SELECT must carry for since. %1 is replaced by the
// column that holds the start (prepared, a.xact_start). Seconds is measured to the statement's own
// start, so every row of one read is aged from the same moment.
const char* const kSince = "pg_catalog.to_char(%1, 'YYYY-MM-DD HH24:MI:SS') AS Since, "
                           "pg_catalog.date_part('epoch', pg_catalog.statement_timestamp() - %1)::bigint AS Seconds";

} // namespace

QStringList PreparedTransactions(Connection& conn)
{
    const RowSet found = conn.query(
        QStringLiteral("SELECT gid AS Name, owner AS Owner, %1 FROM pg_catalog.pg_prepared_xacts "
                       "WHERE database = pg_catalog.current_database() ORDER BY prepared, gid")
            .arg(QString::fromLatin1(kSince).arg(QStringLiteral("prepared"))));
    QStringList named;
    for (int r = 0; r < found.rowCount(); ++r)
        named << QStringLiteral("prepared transaction \"%1\" (prepared by the role %2 %3)")
                     .arg(found.text(r, QStringLiteral("Name")), found.text(r, QStringLiteral("Owner")), since(found, r));
    return named;
}

DbError LockWaitRefusal(Connection& conn, int seconds)
{
    // Read first, so that the closing words about COMMIT PREPARED can depend on whether any
    // prepared transaction was found.
    const QStringList prepared = PreparedTransactions(conn);
    // Other sessions of the database that hold a lock, other than one to
    // read a catalogue of the server's (as this read does), and do not wait
    // for one themselves (one that waits is held up too, by one of these); a
    // session of another role shows no start to a role that may not read
    // its activity.
    const RowSet sessions = conn.query(
        QStringLiteral("SELECT a.application_name AS App, a.usename AS UserName, a.xact_start IS NULL AS Unknown, %1 "
                       "FROM pg_catalog.pg_stat_activity a "
                       "WHERE a.pid <> pg_catalog.pg_backend_pid() AND a.datname = pg_catalog.current_database() "
                       "AND a.backend_type = 'client backend' AND a.wait_event_type IS DISTINCT FROM 'Lock' "
                       "AND EXISTS (SELECT 1 FROM pg_catalog.pg_locks l "
                       "WHERE l.pid = a.pid AND l.granted AND l.locktype <> 'virtualxid' "
                       "AND NOT (l.locktype = 'relation' AND l.mode = 'AccessShareLock' AND l.relation < %2)) "
                       "ORDER BY a.xact_start NULLS LAST, a.pid")
            .arg(QString::fromLatin1(kSince).arg(QStringLiteral("a.xact_start")))
            .arg(kFirstUserObjectId));
    // Prepared transactions come first in the message, then the sessions, oldest transaction
    // first; sessions with no known start come last.
    QStringList holders = prepared;
    for (int r = 0; r < sessions.rowCount(); ++r) {
        const QString app = sessions.text(r, QStringLiteral("App"));
        const QString who = app.isEmpty() ? QStringLiteral("a session with no application name")
                                          : QStringLiteral("a session of %1").arg(app);
        // Unknown is true when xact_start is Null, and then no "its transaction begun" clause is
        // written for that session.
        const QString begun = sessions.value(r, QStringLiteral("Unknown")).toBool()
                                  ? QString()
                                  : QStringLiteral(", its transaction begun %1").arg(since(sessions, r));
        holders << QStringLiteral("%1 (user %2%3)").arg(who, sessions.text(r, QStringLiteral("UserName")), begun);
    }
    // The database's name is asked of the server so that the message names the database the
    // statement actually waited in.
    const QString database = conn.scalar(QStringLiteral("SELECT pg_catalog.current_database()")).toString();
    const QString waited =
        QStringLiteral("A lock in the database %1 was waited for %2 seconds and not had.").arg(database).arg(seconds);
    // No holder is visible any more, so the message only tells the user to try again.
    if (holders.isEmpty())
        return DbError(waited + QStringLiteral(" What held it has let it go since. Try again."), QStringLiteral("55P03"));
    // This sentence is added only when a prepared transaction was found, since only such a
    // transaction needs its administrator to end it.
    const QString ending = prepared.isEmpty() ? QString()
                                              : QStringLiteral(" A prepared transaction keeps its locks until its "
                                                               "administrator ends it with COMMIT PREPARED or "
                                                               "ROLLBACK PREPARED.");
    return DbError(waited + QStringLiteral(" What holds locks in it now: %1.%2 Try again once that work is ended.")
                                .arg(holders.join(QStringLiteral("; ")), ending),
                   QStringLiteral("55P03"));
}

} // namespace his::db
