/*
 * Turns a failed statement into a message for the user. FailedAction names what the statement was
 * doing from its first word and its table. ShortCause gives a plain cause from the engine's code,
 * or else the first line of the engine's own text. fromEngine joins the two after logging the
 * engine's full text and the statement to the engineSaid category, which EngineWordsLeftOut
 * silences. ConnectionRefusal reads libpq's text for a failed connection into words that continue
 * a sentence about the server, and WithFullStop closes such borrowed words.
 */
#include "his/dberror/DbError.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QtGlobal>

// What the engine said of a failed statement, with the statement: the
// program's log, which a command-line tool leaves out (EngineWordsLeftOut).
Q_LOGGING_CATEGORY(engineSaid, "rehabmed.database.engine")

namespace his::db {

namespace {

// The first word after any leading blanks, upper-cased: "  select * from a" gives "SELECT". A
// statement that does not begin with a word character gives "", which no verb below matches.
QString firstWord(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\w+)"));
    return re.match(sql).captured(1).toUpper();
}

// The first name after the keyword as a whole word, in any case, with an optional schema: FROM in
// "delete from billing.tbBillCharges where …" gives "billing.tbBillCharges", and "" when there is
// none. The keyword goes into the pattern unescaped, so it must be a plain word; the pattern is
// built on each call because the keyword varies.
QString tableAfter(const QString& sql, const QString& keyword)
{
    const QRegularExpression re(QStringLiteral("\\b%1\\s+(\\w+(?:\\.\\w+)?)").arg(keyword),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).captured(1);
}

// A serialization failure and a deadlock (40001, 40P01) both ask for a retry. Any other code of
// class 08 reads as a lost connection. A code not listed gives "", so ShortCause falls back on the
// engine's text.
QString postgresCause(const QString& state)
{
    static const QHash<QString, QString> causes{
        {QStringLiteral("22001"), QStringLiteral("a text is longer than its field")},
        {QStringLiteral("22003"), QStringLiteral("a number is larger than its field holds")},
        {QStringLiteral("22P02"), QStringLiteral("a value is not of the kind its field holds")},
        {QStringLiteral("23502"), QStringLiteral("a required value is missing")},
        {QStringLiteral("23503"), QStringLiteral("it refers to a record that does not exist")},
        {QStringLiteral("23505"), QStringLiteral("a record with the same number already exists")},
        {QStringLiteral("23514"), QStringLiteral("a value is not one its field allows")},
        {QStringLiteral("25006"), QStringLiteral("the database is read-only")},
        {QStringLiteral("40001"), QStringLiteral("another workstation changed the same records; try again")},
        {QStringLiteral("40P01"), QStringLiteral("another workstation changed the same records; try again")},
        {QStringLiteral("42501"), QStringLiteral("the database user lacks the right to do this")},
        {QStringLiteral("42P01"), QStringLiteral("a table of the hospital database is missing")},
        {QStringLiteral("42703"), QStringLiteral("a column of the hospital database is missing")},
        {QStringLiteral("53100"), QStringLiteral("the database server's disk is full")},
        {QStringLiteral("55P03"), QStringLiteral("another workstation holds the records; try again")},
        {QStringLiteral("57014"), QStringLiteral("the database took too long to answer")},
        {QStringLiteral("57P01"), QStringLiteral("the database server is shutting down")},
    };
    if (const auto it = causes.constFind(state); it != causes.constEnd())
        return *it;
    if (state.startsWith(QLatin1String("08")))
        return QStringLiteral("the connection to the database server was lost");
    return {};
}

// The texts are matched first because those failures are not told apart by the primary codes the
// switch reads. The code is masked to its low byte, so an extended result code reads as its
// primary one: 266 & 0xff = 10, the I/O error.
QString sqliteCause(int code, const QString& text)
{
    if (text.contains(QLatin1String("no such table")))
        return QStringLiteral("a table of the hospital database is missing");
    if (text.contains(QLatin1String("no such column")))
        return QStringLiteral("a column of the hospital database is missing");
    if (text.contains(QLatin1String("UNIQUE constraint failed")))
        return QStringLiteral("a record with the same number already exists");
    if (text.contains(QLatin1String("NOT NULL constraint failed")))
        return QStringLiteral("a required value is missing");
    if (text.contains(QLatin1String("CHECK constraint failed")))
        return QStringLiteral("a value is not one its field allows");
    switch (code & 0xff) {
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
        return QStringLiteral("another workstation holds the database; try again in a moment");
    case 8:  // SQLITE_READONLY
        return QStringLiteral("the database cannot be written (read-only)");
    case 10:  // SQLITE_IOERR
        return QStringLiteral("the database files could not be read or written");
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        return QStringLiteral("a database file is damaged or is not a database");
    case 13:  // SQLITE_FULL
        return QStringLiteral("the disk is full");
    case 14:  // SQLITE_CANTOPEN
        return QStringLiteral("a database file cannot be opened");
    default:
        return {};
    }
}

} // namespace

// Only a WITH is checked for INTO, so that a common-table statement ending in an insert reads as a
// save: "WITH x AS (SELECT … FROM a) INSERT INTO b …" gives "Could not save to b". Any other
// SELECT or WITH names the table after its first FROM.
QString FailedAction(const QString& sql)
{
    const QString verb = firstWord(sql);
    if (verb == QLatin1String("SELECT") || verb == QLatin1String("WITH")) {
        const QString target = tableAfter(sql, QStringLiteral("INTO"));
        if (verb == QLatin1String("WITH") && !target.isEmpty())
            return QStringLiteral("Could not save to ") + target;
        const QString table = tableAfter(sql, QStringLiteral("FROM"));
        return table.isEmpty() ? QStringLiteral("Could not read from the database") : QStringLiteral("Could not read ") + table;
    }
    if (verb == QLatin1String("INSERT"))
        return QStringLiteral("Could not save to ") + tableAfter(sql, QStringLiteral("INTO"));
    if (verb == QLatin1String("UPDATE"))
        return QStringLiteral("Could not save to ") + tableAfter(sql, QStringLiteral("UPDATE"));
    if (verb == QLatin1String("DELETE"))
        return QStringLiteral("Could not delete from ") + tableAfter(sql, QStringLiteral("FROM"));
    if (verb == QLatin1String("BEGIN"))
        return QStringLiteral("Could not start the save");
    if (verb == QLatin1String("COMMIT"))
        return QStringLiteral("Could not complete the save");
    // Schema statements, whatever their object, are all reported as the set-up of the tables.
    if (verb == QLatin1String("CREATE") || verb == QLatin1String("ALTER") || verb == QLatin1String("DROP"))
        return QStringLiteral("Could not set up the hospital database's tables");
    if (verb == QLatin1String("ATTACH") || verb == QLatin1String("PRAGMA") || verb == QLatin1String("SET"))
        return QStringLiteral("Could not set up the connection to the database");
    return QStringLiteral("The database could not do what was asked");
}

QString ShortCause(const QString& nativeCode, const QString& engineText, bool postgresql)
{
    // On SQLite the code is read as a number; a code that is empty or not a number reads as 0,
    // which matches no case, so the engine's words are used unless its text matched.
    QString cause = postgresql ? postgresCause(nativeCode) : sqliteCause(nativeCode.toInt(), engineText);
    if (!cause.isEmpty())
        return cause;
    // The engine's own words, first line only ("LINE 1: …" and the statement
    // that may follow are for the log).
    QString line = engineText.trimmed().section(u'\n', 0, 0).trimmed();
    // Drops PostgreSQL's severity word, so "ERROR:  value too long" leaves "value too long".
    static const QRegularExpression prefix(QStringLiteral("^(ERROR|FATAL|PANIC):\\s*"));
    line.remove(prefix);
    if (line.isEmpty())
        return QStringLiteral("the database gave no reason");
    // A line of 161 characters or more is cut to 157 and given "...", 160 characters in all.
    return line.size() > 160 ? line.left(157) + QStringLiteral("...") : line;
}

QString WithFullStop(const QString& words)
{
    // Empty or blank words stay empty, with no lone full stop.
    const QString trimmed = words.trimmed();
    if (trimmed.isEmpty() || trimmed.endsWith(u'.') || trimmed.endsWith(u'?') || trimmed.endsWith(u'!'))
        return trimmed;
    return trimmed + u'.';
}

QString ConnectionRefusal(const QString& said, const QString& passwordFileProblem)
{
    // The texts are matched in any case and in this order: "password authentication failed" and
    // "no password supplied" are tried before the bare "authentication failed" that the first one
    // contains, so the password place is named where the password is at fault.
    const auto has = [&](const char* words) { return said.contains(QLatin1String(words), Qt::CaseInsensitive); };
    const QString passwordPlace = QStringLiteral("the PostgreSQL password file (~/.pgpass) or PGPASSWORD");
    if (has("password authentication failed"))
        return QStringLiteral("refused the password of the user (authentication failed): correct it in ") + passwordPlace;
    if (has("no password supplied"))
        return QStringLiteral("asks for the user's password, and none was found: ")
               + (passwordFileProblem.isEmpty() ? QStringLiteral("give it in ") + passwordPlace : passwordFileProblem);
    if (has("authentication failed"))
        return QStringLiteral("refused the log-in of the user (authentication failed)");
    if (has("no pg_hba.conf entry"))
        return QStringLiteral("refused the connection: no line of its pg_hba.conf admits this workstation, user and "
                              "database (with TLS or without, as the connection came)");
    if (has("does not match host name"))
        return QStringLiteral("answered with a certificate that does not name the host the setting gives: the "
                              "setting's host must be a name in the server's certificate");
    if (has("certificate verify failed"))
        return QStringLiteral("answered with a certificate that the authority in sslrootcert did not sign");
    if (has("root certificate file") && has("does not exist"))
        return QStringLiteral("cannot be checked: the authority's certificate that sslrootcert names is not on this "
                              "workstation");
    if (has("server does not support SSL"))
        return QStringLiteral("does not offer TLS, which the setting's sslmode requires");
    // Tells a missing role from a missing database by the word the client library puts before the
    // quoted name.
    static const QRegularExpression missing(QStringLiteral("\\b(database|role) \"[^\"]*\" does not exist"));
    if (const QRegularExpressionMatch m = missing.match(said); m.hasMatch())
        return m.captured(1) == QLatin1String("role") ? QStringLiteral("has no such user (role)")
                                                      : QStringLiteral("has no such database");
    // None matched: the server was not reached, or said something not read here.
    return {};
}

DbError DbError::fromEngine(const QSqlError& error, const QString& sql, bool postgresql)
{
    // The engine's own text is preferred; the driver's text stands in when the engine gave none.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    // The log keeps the code, the engine's words and the statement joined onto one line; none of
    // these reach the message except through ShortCause.
    qCWarning(engineSaid).noquote() << QStringLiteral("Database error %1: %2\n  in: %3")
                                .arg(error.nativeErrorCode(), text, sql.simplified());
    // The native code goes with the message, so a caller can act on the SQLSTATE or result code
    // itself.
    return DbError(FailedAction(sql) + QStringLiteral(": ") + ShortCause(error.nativeErrorCode(), text, postgresql)
                       + u'.',
                   error.nativeErrorCode());
}

void EngineWordsLeftOut()
{
    // Turns off only the warning level of the category that fromEngine's log line uses.
    QLoggingCategory::setFilterRules(QStringLiteral("rehabmed.database.engine.warning=false"));
}

} // namespace his::db
