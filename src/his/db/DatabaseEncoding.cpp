#include "his/db/DatabaseEncoding.h"
#include "his/db/Connection.h"
#include "his/db/DatabaseObjects.h"
#include "his/db/Schema.h"
#include "his/db/ServerOf.h"
#include "his/servercommands/Utf8Commands.h"
#include "platform/text/Quoting.h"

namespace his::db {

using platform::text::SqlName;
using platform::text::SqlText;
using servercommands::DatabaseNotInUtf8;
using servercommands::kUtf8Sequence;
using servercommands::kWholeUtf8;
using servercommands::NotInUtf8Refusal;
using servercommands::TableOfTextsNotUtf8;
using servercommands::TextsNotUtf8;

namespace {

const QString kUtf8 = QStringLiteral("UTF8");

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
            const QString notWhole = QStringLiteral("%1 ~ '[\\x80-\\xff]' AND %1 !~ %2").arg(SqlName(column), SqlText(kWholeUtf8));
            const QString mixed = QStringLiteral("%1 AND %2 ~ %3").arg(notWhole, SqlName(column), SqlText(kUtf8Sequence));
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
    if (database.schemaVersion == 0)
        database.objects = ObjectsOfItsOwn(conn);
    if (database.schemaVersion > 0 && database.encoding == QLatin1String("SQL_ASCII"))
        findTextsNotUtf8(conn, database);
    throw DbError::shownAsWritten(NotInUtf8Refusal(database, ServerOf(conn), named));
}

} // namespace his::db
