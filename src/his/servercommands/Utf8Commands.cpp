#include "his/servercommands/Utf8Commands.h"
#include "his/servercommands/NewDatabaseCommands.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"

namespace his::servercommands {

using platform::text::Escaped;
using platform::text::SqlName;
using platform::text::SqlText;

const QString kUtf8Sequence = QStringLiteral(
    "[\\xc2-\\xdf][\\x80-\\xbf]|\\xe0[\\xa0-\\xbf][\\x80-\\xbf]|[\\xe1-\\xec\\xee\\xef][\\x80-\\xbf]{2}"
    "|\\xed[\\x80-\\x9f][\\x80-\\xbf]|\\xf0[\\x90-\\xbf][\\x80-\\xbf]{2}|[\\xf1-\\xf3][\\x80-\\xbf]{3}"
    "|\\xf4[\\x80-\\x8f][\\x80-\\xbf]{2}");
const QString kWholeUtf8 = QStringLiteral("\\A(?:[\\x01-\\x7f]|") + kUtf8Sequence + QStringLiteral(")*\\Z");

namespace {

// The longest name the server keeps whole, in bytes.
constexpr int kNameBytes = 63;
// The longest part of a text a message shows as an example.
constexpr int kExampleCharacters = 40;

// The length of the whole UTF-8 sequence at bytes[i], 0 when there is none.
int wholeSequenceAt(const QByteArray& bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u; };
    const unsigned b = at(i);
    const auto cont = [&](qsizetype k, unsigned lo = 0x80, unsigned hi = 0xBF) { return at(k) >= lo && at(k) <= hi; };
    if (b >= 0x01 && b <= 0x7F)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (b == 0xE0)
        return cont(i + 1, 0xA0) && cont(i + 2) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return cont(i + 1) && cont(i + 2) ? 3 : 0;
    if (b == 0xED)
        return cont(i + 1, 0x80, 0x9F) && cont(i + 2) ? 3 : 0;
    if (b == 0xF0)
        return cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3)
        return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (b == 0xF4)
        return cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    return 0;
}

// Stored bytes as a message shows them: whole characters as Escaped
// writes them, any other byte by its code ("JOS\xC9"), cut after a few
// characters.
QString shownBytes(const QByteArray& bytes)
{
    QString out;
    int shown = 0;
    for (qsizetype i = 0; i < bytes.size(); ++shown) {
        if (shown == kExampleCharacters)
            return out + QStringLiteral("…");
        const int n = wholeSequenceAt(bytes, i);
        if (n > 0)
            out += Escaped(QString::fromUtf8(bytes.mid(i, n)));
        else
            out += QStringLiteral("\\x") + QString::number(static_cast<unsigned char>(bytes[i]), 16).toUpper();
        i += n > 0 ? n : 1;
    }
    return out;
}

// Why a database in this encoding cannot keep what the program stores.
QString shortcoming(const QString& encoding)
{
    if (encoding == QLatin1String("SQL_ASCII"))
        return QStringLiteral("which checks no character and measures a text in bytes, not characters");
    return QStringLiteral("which cannot hold every character the program takes");
}

QString columnName(const TextsNotUtf8& texts)
{
    return texts.schema + u'.' + texts.table + u'.' + texts.column;
}

// Columns holding texts that are not UTF-8, each with how many and one of
// them: those read as Latin-1, or (`mixed`) those partly in UTF-8.
QString columnsNamed(const DatabaseNotInUtf8& database, bool mixed)
{
    QStringList named;
    for (const TextsNotUtf8& texts : database.notUtf8) {
        const qint64 rows = mixed ? texts.mixedRows : texts.rows - texts.mixedRows;
        if (rows > 0)
            named << QStringLiteral("%1 (%2 %3, such as \"%4\")")
                         .arg(Escaped(columnName(texts)))
                         .arg(rows)
                         .arg(rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"),
                              shownBytes(mixed ? texts.mixedExample : texts.example));
    }
    return named.join(QStringLiteral(", "));
}

bool holdsMixedTexts(const DatabaseNotInUtf8& database)
{
    for (const TextsNotUtf8& texts : database.notUtf8)
        if (texts.mixedRows > 0)
            return true;
    return false;
}

// A table as a pattern of pg_dump's, naming it alone whatever it holds
// (within double quotes every character is itself, a double quote doubled).
QString tablePattern(const TableOfTextsNotUtf8& table)
{
    return SqlName(table.schema) + u'.' + SqlName(table.table);
}

// Reads a text of the old database, carried as its bytes in hex, in the new
// one: as UTF-8 when it is whole UTF-8; else as Latin-1, unless it holds
// UTF-8 sequences too, which stops the move naming where it was.
const QString kTextRead = QStringLiteral(
    "CREATE FUNCTION pg_temp.text_read(hex text, whereabouts text) RETURNS text STRICT LANGUAGE plpgsql AS $f$ "
    "DECLARE bytes bytea := decode(hex, 'hex'); latin1 text := convert_from(bytes, 'LATIN1'); "
    "BEGIN IF latin1 ~ $w$%1$w$ THEN RETURN convert_from(bytes, 'UTF8'); END IF; "
    "IF latin1 ~ $w$%2$w$ THEN RAISE EXCEPTION '% holds a text partly in UTF-8 and partly in another encoding, which "
    "cannot be read one way (its bytes in hex: %). Nothing was changed.', whereabouts, hex; END IF; "
    "RETURN latin1; END $f$");
// What both sessions of a table's step set first, as pg_dump does: values
// written by one and read by the other the same whatever the database's
// settings (a date in ISO's order, never as DMY or MDY; a float whole).
const QString kCopySession = QStringLiteral("SET DateStyle = ISO; SET IntervalStyle = postgres; SET extra_float_digits = 3");
// Stops the move with a message.
const QString kStop = QStringLiteral(
    "CREATE FUNCTION pg_temp.stop(message text) RETURNS void LANGUAGE plpgsql AS $f$ BEGIN RAISE EXCEPTION '%', "
    "message; END $f$");

// The step of the move that carries a table holding texts that are not
// UTF-8: every row read from the old database with its texts as bytes in
// hex, followed by a row that counts them, into a table of the new one's
// session; there, unless the count is wrong (a read cut short), each text
// is read (kTextRead) into the table, in one transaction.
QString tableStep(const TableOfTextsNotUtf8& table, const DatabaseNotInUtf8& database, const QString& made,
                  const ServerForCommands& server)
{
    QString count = QStringLiteral("rows_sent");
    while (table.columns.contains(count))
        count += u'_';
    QStringList sent, counted, staged, read;
    for (const QString& column : table.columns) {
        const bool text = table.textColumns.contains(column);
        sent << (text ? QStringLiteral("encode(convert_to(%1, 'SQL_ASCII'), 'hex')").arg(SqlName(column)) : SqlName(column));
        counted << QStringLiteral("NULL");
        if (text)
            staged << QStringLiteral("ALTER %1 TYPE text").arg(SqlName(column));
        read << (text ? QStringLiteral("pg_temp.text_read(%1, %2)")
                            .arg(SqlName(column), SqlText(table.schema + u'.' + table.table + u'.' + column))
                      : SqlName(column));
    }
    const QString name = tablePattern(table);
    QStringList quotedColumns;
    for (const QString& column : table.columns)
        quotedColumns << SqlName(column);
    const QString list = quotedColumns.join(QStringLiteral(", "));
    const QString out = ServerCommand(
        server, QStringLiteral("psql"),
        {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--dbname=") + DatabaseArgument(database.name),
         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), kCopySession, QStringLiteral("-c"),
         QStringLiteral("COPY (SELECT %1, NULL::bigint FROM %2 UNION ALL SELECT %3, COUNT(*) FROM %2) TO STDOUT")
             .arg(sent.join(QStringLiteral(", ")), name, counted.join(QStringLiteral(", ")))});
    const QString in = ServerCommand(
        server, QStringLiteral("psql"),
        {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--tuples-only"),
         QStringLiteral("--dbname=") + DatabaseArgument(made),
         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("--single-transaction"), QStringLiteral("-c"),
         kCopySession, QStringLiteral("-c"), kTextRead.arg(kWholeUtf8, kUtf8Sequence), QStringLiteral("-c"), kStop, QStringLiteral("-c"),
         QStringLiteral("CREATE TEMP TABLE moved AS SELECT %1 FROM %2 WITH NO DATA").arg(list, name),
         QStringLiteral("-c"),
         QStringLiteral("ALTER TABLE moved %1ADD %2 bigint")
             .arg(staged.isEmpty() ? QString() : staged.join(QStringLiteral(", ")) + QStringLiteral(", "), SqlName(count)),
         QStringLiteral("-c"), QStringLiteral("COPY moved FROM STDIN"), QStringLiteral("-c"),
         QStringLiteral("SELECT pg_temp.stop(%1) FROM moved HAVING COUNT(%2) <> 1 OR MAX(%2) <> COUNT(*) - 1")
             .arg(SqlText(QStringLiteral("The rows of %1.%2 were not all read: nothing was changed.")
                              .arg(table.schema, table.table)),
                  SqlName(count)),
         QStringLiteral("-c"),
         QStringLiteral("INSERT INTO %1 (%2) OVERRIDING SYSTEM VALUE SELECT %3 FROM moved WHERE %4 IS NULL")
             .arg(name, list, read.join(QStringLiteral(", ")), SqlName(count))});
    return out + QStringLiteral(" | ") + in;
}

// Carries the owner, the access list, the settings (of the database, and
// of a role in it), the connection limit and the comment of the database
// named by the setting rehabmed.move_from to the one named by
// rehabmed.move_to, then checks that each came whole: else it stops, saying
// what it could not carry.
const QString kCarry = QStringLiteral(
    "DO $carry$ DECLARE from_name text := current_setting('rehabmed.move_from'); "
    "to_name text := current_setting('rehabmed.move_to'); src pg_database; dst pg_database; owner text; "
    "item record; name text; value text; "
    "BEGIN SELECT * INTO STRICT src FROM pg_database WHERE datname = from_name; "
    "owner := pg_get_userbyid(src.datdba); "
    "EXECUTE format('ALTER DATABASE %I OWNER TO %I', to_name, owner); "
    "EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT %s', to_name, src.datconnlimit); "
    "EXECUTE format('COMMENT ON DATABASE %I IS %L', to_name, shobj_description(src.oid, 'pg_database')); "
    "IF src.datacl IS NOT NULL THEN "
    "EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC, %I', to_name, owner); "
    "FOR item IN SELECT * FROM aclexplode(src.datacl) LOOP "
    "EXECUTE format('GRANT %s ON DATABASE %I TO %s%s', item.privilege_type, to_name, "
    "CASE WHEN item.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(item.grantee)) END, "
    "CASE WHEN item.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END); "
    "END LOOP; END IF; "
    "FOR item IN SELECT setrole, unnest(setconfig) AS setting FROM pg_db_role_setting WHERE setdatabase = src.oid LOOP "
    "name := split_part(item.setting, '=', 1); value := substr(item.setting, length(name) + 2); "
    "EXECUTE format('ALTER %s SET %I = %s', CASE WHEN item.setrole = 0 THEN format('DATABASE %I', to_name) "
    "ELSE format('ROLE %I IN DATABASE %I', pg_get_userbyid(item.setrole), to_name) END, name, "
    "CASE WHEN lower(name) IN ('search_path', 'temp_tablespaces', 'local_preload_libraries', "
    "'session_preload_libraries', 'shared_preload_libraries', 'unix_socket_directories') "
    "THEN value ELSE quote_literal(value) END); "
    "END LOOP; "
    "SELECT * INTO STRICT dst FROM pg_database WHERE datname = to_name; "
    "IF ARRAY(SELECT unnest(src.datacl)::text ORDER BY 1) IS DISTINCT FROM ARRAY(SELECT unnest(dst.datacl)::text "
    "ORDER BY 1) THEN RAISE EXCEPTION 'The move cannot carry the access list of database % (%): it holds a right "
    "given by another role than its owner. Nothing was changed.', from_name, src.datacl; END IF; "
    "IF EXISTS (SELECT setrole, setconfig FROM pg_db_role_setting WHERE setdatabase = src.oid EXCEPT "
    "SELECT setrole, setconfig FROM pg_db_role_setting WHERE setdatabase = dst.oid) THEN "
    "RAISE EXCEPTION 'The move cannot carry the settings of database % whole. Nothing was changed.', from_name; "
    "END IF; "
    "IF src.dattablespace <> dst.dattablespace THEN RAISE EXCEPTION 'Database % is kept in the tablespace %, which "
    "the move does not carry. Nothing was changed.', from_name, "
    "(SELECT spcname FROM pg_tablespace WHERE oid = src.dattablespace); END IF; "
    "END $carry$");

// The move of a hospital database into a new one in UTF-8 under its name:
// made under a name of its own, filled from dumps in UTF-8 (the server
// checks every text as it reads it: one that is not whole UTF-8, or that
// the database's encoding cannot convert, ends the restore, which restores
// in one transaction) of its tables and data, then of the tables holding
// texts that are not UTF-8 (tableStep), then of its indexes, constraints
// and triggers; and only then, in one transaction, given the old one's
// properties (kCarry) and renamed into place, the old one renamed beside it.
// A step that fails drops the new database, leaving the old one as it was.
QString moveCommands(const DatabaseNotInUtf8& database, const ServerForCommands& server, const QString& kept)
{
    const QString made = NameBeside(database.name, QStringLiteral("_utf8"));
    const auto dump = [&](const QStringList& what) {
        return ServerCommand(server, QStringLiteral("pg_dump"),
                             QStringList{QStringLiteral("--format=custom"), QStringLiteral("--encoding=UTF8")} + what
                                 + QStringList{QStringLiteral("--dbname=") + DatabaseArgument(database.name)});
    };
    const QString restore = ServerCommand(server, QStringLiteral("pg_restore"),
                                          {QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                                           QStringLiteral("--dbname=") + DatabaseArgument(made)});
    QStringList tablesAndData{QStringLiteral("--section=pre-data"), QStringLiteral("--section=data")};
    for (const TableOfTextsNotUtf8& table : database.tablesNotUtf8)
        tablesAndData << QStringLiteral("--exclude-table-data=") + tablePattern(table);
    QStringList steps{dump(tablesAndData) + QStringLiteral(" | ") + restore};
    for (const TableOfTextsNotUtf8& table : database.tablesNotUtf8)
        steps << tableStep(table, database, made, server);
    steps << dump({QStringLiteral("--section=post-data")}) + QStringLiteral(" | ") + restore;
    steps << ServerCommand(
        server, QStringLiteral("psql"),
        {QStringLiteral("--no-psqlrc"), QStringLiteral("--dbname=postgres"), QStringLiteral("-v"),
         QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("--single-transaction"), QStringLiteral("-c"),
         QStringLiteral("SELECT set_config('rehabmed.move_from', %1, true), set_config('rehabmed.move_to', %2, true)")
             .arg(SqlText(database.name), SqlText(made)),
         QStringLiteral("-c"), kCarry, QStringLiteral("-c"),
         QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(SqlName(database.name), SqlName(kept)),
         QStringLiteral("-c"), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(SqlName(made), SqlName(database.name))});
    const QString dropMade = ServerCommand(server, QStringLiteral("dropdb"), DatabaseWord(made));
    return MakeUtf8DatabaseCommand(server, database.owner, made) + QStringLiteral(" && { ")
           + steps.join(QStringLiteral(" && ")) + QStringLiteral(" || { ") + dropMade + QStringLiteral("; false; }; }");
}

} // namespace

QString NameBeside(const QString& name, const QString& suffix)
{
    QString base = name;
    while (!base.isEmpty() && (base + suffix).toUtf8().size() > kNameBytes)
        base.chop(base.size() >= 2 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
    return base + suffix;
}

QString MakeUtf8DatabaseCommand(const ServerForCommands& server, const QString& owner, const QString& name)
{
    return ServerCommand(server, QStringLiteral("createdb"),
                         QStringList{QStringLiteral("--owner"), owner, QStringLiteral("--encoding=UTF8"),
                                     QStringLiteral("--template=template0"), QStringLiteral("--locale=C.UTF-8")}
                             + DatabaseWord(name));
}

QString NotInUtf8Refusal(const DatabaseNotInUtf8& database, const ServerForCommands& server, const QString& named)
{
    // The sentences, then who runs the commands, then each command on a line of its own.
    QString said =
        QStringLiteral("The PostgreSQL database %1 named by %2 keeps its texts in %3, %4: the program works only on a "
                       "database in UTF-8. Nothing was changed. ")
            .arg(Escaped(database.name), Escaped(named), Escaped(database.encoding), shortcoming(database.encoding));
    QStringList commands;
    if (database.schemaVersion > 0) {
        const QString kept = NameBeside(database.name, u'_' + database.encoding.toLower());
        said += QStringLiteral("It holds a hospital database (schema %1) made by an earlier version of the program. "
                               "With the program closed on every workstation, move it into a new database in UTF-8 of "
                               "the same name, keeping this one as it is under the name %2. The move stops, with "
                               "nothing changed, at a text it cannot keep whole. ")
                    .arg(database.schemaVersion)
                    .arg(Escaped(kept));
        if (holdsMixedTexts(database))
            return said
                   + QStringLiteral("It holds texts partly in UTF-8 and partly in another encoding, which cannot be "
                                    "read one way: %1. The move would stop at them, and nothing converts them: "
                                    "mend them by hand or in the program that wrote them, then open the database "
                                    "again for the commands of the move.")
                         .arg(columnsNamed(database, true));
        if (!database.notUtf8.isEmpty())
            said += QStringLiteral("It holds texts that are not UTF-8, as another program wrote them in another "
                                   "encoding: %1. The move reads each of them as Latin-1, and every other text as "
                                   "UTF-8, in the new database, where a width counts characters. ")
                        .arg(columnsNamed(database, false));
        commands << moveCommands(database, server, kept);
    } else if (!database.objects.isEmpty()) {
        said += QStringLiteral("It holds objects of another program, left as they are: %1. Make a new database in "
                               "UTF-8 and name it in the setting. ")
                    .arg(ObjectsNamed(database.objects));
        commands << MakeUtf8DatabaseCommand(server, database.user, NameBeside(database.name, QStringLiteral("_utf8")));
    } else {
        said += QStringLiteral("It holds nothing yet: make it again in UTF-8. ");
        commands << ServerCommand(server, QStringLiteral("dropdb"), DatabaseWord(database.name))
                        + QStringLiteral(" && ") + MakeUtf8DatabaseCommand(server, database.user, database.name);
    }
    return said + WhoRunsThem(server) + u'\n' + commands.join(u'\n');
}

} // namespace his::servercommands
