#include "his/db/DatabaseEncoding.h"
#include "his/db/Connection.h"
#include "his/db/Quoting.h"
#include "his/db/Schema.h"

namespace his::db {

namespace {

const QString kUtf8 = QStringLiteral("UTF8");

// A command run as the server's own user, each word quoted for the shell.
QString asServer(const QStringList& words)
{
    QStringList quoted;
    for (const QString& w : words)
        quoted << ShellWord(w);
    return QStringLiteral("sudo -u postgres ") + quoted.join(u' ');
}

// Why a database in this encoding cannot keep what the program stores.
QString shortcoming(const QString& encoding)
{
    if (encoding == QLatin1String("SQL_ASCII"))
        return QStringLiteral("which checks no character and measures a text in bytes, not characters");
    return QStringLiteral("which cannot hold every character the program takes");
}

} // namespace

QString MakeUtf8DatabaseCommand(const QString& owner, const QString& name)
{
    return asServer({QStringLiteral("createdb"), QStringLiteral("--owner"), owner, QStringLiteral("--encoding=UTF8"),
                     QStringLiteral("--template=template0"), QStringLiteral("--locale=C.UTF-8"), name});
}

QString NotInUtf8Refusal(const DatabaseNotInUtf8& database, const QString& named)
{
    const QString head =
        QStringLiteral("The PostgreSQL database %1 named by %2 keeps its texts in %3, %4: the program works only on a "
                       "database in UTF-8. Nothing was changed. ")
            .arg(database.name, named, database.encoding, shortcoming(database.encoding));
    if (database.schemaVersion > 0) {
        const QString kept = database.name + u'_' + database.encoding.toLower();
        return head
               + QStringLiteral("It holds a hospital database (schema %1) made by an earlier version of the program. "
                                "With the program closed on every workstation, move it into a new database in UTF-8 "
                                "of the same name, keeping this one as it is under the name %2: ")
                     .arg(database.schemaVersion)
                     .arg(kept)
               + asServer({QStringLiteral("psql"), QStringLiteral("-c"),
                           QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(SqlName(database.name), SqlName(kept))})
               + QStringLiteral(" && ") + MakeUtf8DatabaseCommand(database.owner, database.name)
               + QStringLiteral(" && ")
               + asServer({QStringLiteral("pg_dump"), QStringLiteral("--format=custom"), kept}) + QStringLiteral(" | ")
               + asServer({QStringLiteral("pg_restore"), QStringLiteral("--exit-on-error"),
                           QStringLiteral("--dbname=") + database.name});
    }
    if (database.holdsTables)
        return head
               + QStringLiteral("It holds tables of another kind, left as they are. Make a new database in UTF-8 and "
                                "name it in the setting: ")
               + MakeUtf8DatabaseCommand(database.owner, database.name + QStringLiteral("_utf8"));
    return head + QStringLiteral("It holds no table yet: make it again in UTF-8: ")
           + asServer({QStringLiteral("dropdb"), database.name}) + QStringLiteral(" && ")
           + MakeUtf8DatabaseCommand(database.owner, database.name);
}

void RefuseDatabaseNotInUtf8(Connection& conn, const QString& named)
{
    const RowSet found = conn.query(
        QStringLiteral("SELECT current_setting('server_encoding') AS Encoding, current_database() AS Name, "
                       "pg_get_userbyid(datdba) AS Owner FROM pg_database WHERE datname = current_database()"));
    DatabaseNotInUtf8 database;
    database.encoding = found.text(0, QStringLiteral("Encoding"));
    if (database.encoding == kUtf8)
        return;
    database.name = found.text(0, QStringLiteral("Name"));
    database.owner = found.text(0, QStringLiteral("Owner"));
    database.schemaVersion = schemaVersion(conn);
    database.holdsTables =
        conn.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_class c JOIN pg_namespace n "
                                   "ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') "
                                   "AND n.nspname NOT LIKE 'pg_%' AND n.nspname <> 'information_schema')"))
            .toBool();
    throw DbError(NotInUtf8Refusal(database, named));
}

} // namespace his::db
