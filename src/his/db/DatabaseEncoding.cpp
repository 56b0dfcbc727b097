#include "his/db/DatabaseEncoding.h"
#include "his/db/CommandFile.h"
#include "his/db/Connection.h"
#include "his/db/DatabaseObjects.h"
#include "his/db/Schema.h"
#include "his/db/ServerOf.h"
#include "his/servercommands/Utf8Commands.h"
#include "platform/text/Quoting.h"
#include "platform/text/Utf8Sequences.h"

namespace his::db {

using platform::text::SqlName;
using platform::text::Utf8SequencePattern;
using platform::text::WholeUtf8Pattern;
using servercommands::DatabaseNotInUtf8;
using servercommands::GivesMove;
using servercommands::MoveFile;
using servercommands::MoveMark;
using servercommands::MoveScript;
using servercommands::NotInUtf8Refusal;
using servercommands::TableOfTextsNotUtf8;
using servercommands::TextsNotUtf8;

namespace {

const QString kUtf8 = QStringLiteral("UTF8");

// A regular expression as an SQL text that reads the same whatever the
// session's standard_conforming_strings: an escape string, each backslash
// doubled (no pattern of the rule holds a quote).
QString patternText(const QString& pattern)
{
    Q_ASSERT(!pattern.contains(u'\''));
    QString doubled = pattern;
    doubled.replace(u'\\', QStringLiteral("\\\\"));
    return QStringLiteral("E'") + doubled + u'\'';
}

// The columns of texts in the database's tables that hold a text that is not
// whole UTF-8, each with how many and one of them, and how many and one of
// them hold UTF-8 sequences too; with the tables that hold them, as the move
// carries them: read in one pass over each table.
void findTextsNotUtf8(Connection& conn, DatabaseNotInUtf8& database)
{
    const RowSet columns = conn.query(QStringLiteral(
        "SELECT n.nspname AS SchemaName, c.relname AS TableName, a.attname AS ColumnName, "
        "a.atttypid IN ('text'::regtype, 'varchar'::regtype, 'bpchar'::regtype) AS IsText "
        "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = '' "
        "AND n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema' "
        "ORDER BY n.nspname, c.relname, a.attnum"));
    for (int r = 0; r < columns.rowCount();) {
        TableOfTextsNotUtf8 table{columns.text(r, QStringLiteral("SchemaName")),
                                  columns.text(r, QStringLiteral("TableName")), {}, {}};
        QStringList reads;
        for (; r < columns.rowCount() && columns.text(r, QStringLiteral("SchemaName")) == table.schema
               && columns.text(r, QStringLiteral("TableName")) == table.table;
             ++r) {
            const QString column = columns.text(r, QStringLiteral("ColumnName"));
            table.columns << column;
            if (!columns.value(r, QStringLiteral("IsText")).toBool())
                continue;
            table.textColumns << column;
            const QString notWhole = QStringLiteral("%1 ~ %2 AND %1 !~ %3")
                                         .arg(SqlName(column), patternText(QStringLiteral("[\\x80-\\xff]")),
                                              patternText(WholeUtf8Pattern()));
            const QString mixed =
                QStringLiteral("%1 AND %2 ~ %3").arg(notWhole, SqlName(column), patternText(Utf8SequencePattern()));
            for (const QString& which : {notWhole, mixed})
                reads << QStringLiteral("COUNT(*) FILTER (WHERE %1), convert_to(MIN(%2) FILTER (WHERE %1), 'SQL_ASCII')")
                             .arg(which, SqlName(column));
        }
        if (reads.isEmpty())
            continue;
        const RowSet counts = conn.query(
            QStringLiteral("SELECT %1 FROM %2.%3").arg(reads.join(QStringLiteral(", ")), SqlName(table.schema), SqlName(table.table)));
        bool holds = false;
        for (int i = 0; i < table.textColumns.size(); ++i) {
            const qint64 rows = counts.value(0, 4 * i).toLongLong();
            if (rows == 0)
                continue;
            holds = true;
            database.notUtf8 << TextsNotUtf8{table.schema,
                                             table.table,
                                             table.textColumns[i],
                                             rows,
                                             counts.value(0, 4 * i + 1).toByteArray(),
                                             counts.value(0, 4 * i + 2).toLongLong(),
                                             counts.value(0, 4 * i + 3).toByteArray()};
        }
        if (holds)
            database.tablesNotUtf8 << table;
    }
}

} // namespace

void RefuseDatabaseNotInUtf8(Connection& conn, const QString& named)
{
    const RowSet found = conn.query(
        QStringLiteral("SELECT current_setting('server_encoding') AS Encoding, current_database() AS Name, "
                       "pg_get_userbyid(datdba) AS Owner, current_user AS UserName "
                       "FROM pg_database WHERE datname = current_database()"));
    DatabaseNotInUtf8 database;
    database.encoding = found.text(0, QStringLiteral("Encoding"));
    if (database.encoding == kUtf8)
        return;
    database.name = found.text(0, QStringLiteral("Name"));
    database.owner = found.text(0, QStringLiteral("Owner"));
    database.user = found.text(0, QStringLiteral("UserName"));
    database.schemaVersion = schemaVersion(conn);
    if (database.schemaVersion == 0) {
        database.objects = ObjectsOfItsOwn(conn);
        database.made = FreeDatabaseName(conn, database.name, QStringLiteral("_utf8")).name;
    } else {
        if (database.encoding == QLatin1String("SQL_ASCII"))
            findTextsNotUtf8(conn, database);
        database.kept = FreeDatabaseName(conn, database.name, u'_' + database.encoding.toLower()).name;
        const NameOnServer made = FreeDatabaseName(conn, database.name, QStringLiteral("_utf8"), MoveMark(database.name));
        database.made = made.name;
        database.madeLeftUnfinished = made.taken;
    }
    const servercommands::ServerForCommands server = ServerOf(conn);
    MoveFile move;
    if (GivesMove(database)) {
        const WrittenCommands file = WriteCommandFile(QStringLiteral("move-%1-to-utf8").arg(database.name),
                                                      MoveScript(database, server).toUtf8());
        move = {file.path, file.failure};
    }
    throw DbError::shownAsWritten(NotInUtf8Refusal(database, server, named, move));
}

} // namespace his::db
