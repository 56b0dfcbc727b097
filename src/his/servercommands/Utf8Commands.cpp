#include "his/servercommands/Utf8Commands.h"
#include "his/servercommands/NewDatabaseCommands.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"
#include "platform/text/Utf8Sequences.h"

namespace his::servercommands {

using platform::text::Escaped;
using platform::text::ShellCommand;
using platform::text::ShellWord;
using platform::text::SqlName;
using platform::text::SqlText;
using platform::text::Utf8SequenceAt;
using platform::text::Utf8SequencePattern;
using platform::text::WholeUtf8Pattern;

namespace {

// The longest name the server keeps whole, in bytes.
constexpr int kNameBytes = 63;
// The longest part of a text a message shows as an example.
constexpr int kExampleCharacters = 40;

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
        const int n = Utf8SequenceAt(bytes, i);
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
const QString kCopySession = QStringLiteral(
    "SET standard_conforming_strings = on; SET DateStyle = ISO; SET IntervalStyle = postgres; SET extra_float_digits = 3");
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
         kCopySession, QStringLiteral("-c"), kTextRead.arg(WholeUtf8Pattern(), Utf8SequencePattern()), QStringLiteral("-c"), kStop, QStringLiteral("-c"),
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
const char* const kCarry = R"(DO $carry$
DECLARE
  from_name text := current_setting('rehabmed.move_from');
  to_name text := current_setting('rehabmed.move_to');
  src pg_database; dst pg_database; owner text; item record; name text; value text;
BEGIN
  SELECT * INTO STRICT src FROM pg_database WHERE datname = from_name;
  owner := pg_get_userbyid(src.datdba);
  EXECUTE format('ALTER DATABASE %I OWNER TO %I', to_name, owner);
  EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT %s', to_name, src.datconnlimit);
  EXECUTE format('COMMENT ON DATABASE %I IS %L', to_name, shobj_description(src.oid, 'pg_database'));
  IF src.datacl IS NOT NULL THEN
    EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC, %I', to_name, owner);
    FOR item IN SELECT * FROM aclexplode(src.datacl) LOOP
      EXECUTE format('GRANT %s ON DATABASE %I TO %s%s', item.privilege_type, to_name,
                     CASE WHEN item.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(item.grantee)) END,
                     CASE WHEN item.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END);
    END LOOP;
  END IF;
  FOR item IN SELECT setrole, unnest(setconfig) AS setting FROM pg_db_role_setting WHERE setdatabase = src.oid LOOP
    name := split_part(item.setting, '=', 1);
    value := substr(item.setting, length(name) + 2);
    EXECUTE format('ALTER %s SET %I = %s',
                   CASE WHEN item.setrole = 0 THEN format('DATABASE %I', to_name)
                        ELSE format('ROLE %I IN DATABASE %I', pg_get_userbyid(item.setrole), to_name) END,
                   name,
                   CASE WHEN lower(name) IN ('search_path', 'temp_tablespaces', 'local_preload_libraries',
                                             'session_preload_libraries', 'shared_preload_libraries',
                                             'unix_socket_directories')
                        THEN value ELSE quote_literal(value) END);
  END LOOP;
  SELECT * INTO STRICT dst FROM pg_database WHERE datname = to_name;
  IF ARRAY(SELECT unnest(src.datacl)::text ORDER BY 1) IS DISTINCT FROM ARRAY(SELECT unnest(dst.datacl)::text ORDER BY 1) THEN
    RAISE EXCEPTION 'The move cannot carry the access list of database % (%): it holds a right given by another role than its owner. Nothing was changed.',
      from_name, src.datacl;
  END IF;
  IF EXISTS (SELECT setrole, setconfig FROM pg_db_role_setting WHERE setdatabase = src.oid
             EXCEPT SELECT setrole, setconfig FROM pg_db_role_setting WHERE setdatabase = dst.oid) THEN
    RAISE EXCEPTION 'The move cannot carry the settings of database % whole. Nothing was changed.', from_name;
  END IF;
  IF src.dattablespace <> dst.dattablespace THEN
    RAISE EXCEPTION 'Database % is kept in the tablespace %, which the move does not carry. Nothing was changed.',
      from_name, (SELECT spcname FROM pg_tablespace WHERE oid = src.dattablespace);
  END IF;
END
$carry$;)";

// The line width of the script's comments.
constexpr int kCommentWidth = 78;

// A text as comment lines of a script, each "# " and words up to the width.
QString commented(const QString& text, const QString& indent = {})
{
    QStringList lines{QString()};
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!lines.last().isEmpty() && lines.last().size() + 1 + word.size() > kCommentWidth - 2)
            lines << indent;
        lines.last() += (lines.last().isEmpty() || lines.last() == indent ? QString() : QStringLiteral(" ")) + word;
    }
    return QStringLiteral("# ") + lines.join(QStringLiteral("\n# ")) + u'\n';
}

// A command reading `sql` from a here-document, whose end is a word no line
// of it is; `after` follows the command on its line ("|| stop").
QString withInput(const QString& command, const QString& sql, const QString& after = {})
{
    QString end = QStringLiteral("END_OF_SQL");
    while (sql.split(u'\n').contains(end))
        end += u'_';
    return command + QStringLiteral(" <<'") + end + u'\'' + after + u'\n' + sql + u'\n' + end;
}

// What the move does, step by step, as the refusal and the script's
// comments say it (outside texts Escaped).
QStringList moveSteps(const DatabaseNotInUtf8& database)
{
    const QString name = Escaped(database.name), made = Escaped(database.made);
    QStringList steps{
        QStringLiteral("drops %1, if an earlier run of the move left it unfinished (its comment marks it so); a "
                       "database of that name without the mark is left as it is, and the move stops at the next step")
            .arg(made),
        QStringLiteral("makes %1 in UTF-8, owned by %2, its comment marking it as the move's unfinished copy")
            .arg(made, Escaped(database.owner)),
        QStringLiteral("copies the tables of %1 and their rows into it in UTF-8, the server checking every text")
            .arg(name)};
    if (!database.tablesNotUtf8.isEmpty()) {
        QStringList tables;
        for (const TableOfTextsNotUtf8& table : database.tablesNotUtf8)
            tables << Escaped(table.schema + u'.' + table.table);
        steps.last() += QStringLiteral(" (but for the rows of %1)").arg(tables.join(QStringLiteral(", ")));
        steps << QStringLiteral("copies the rows of %1, reading each text as UTF-8 when it is whole UTF-8, else as "
                                "Latin-1, and stopping at one partly in UTF-8")
                     .arg(tables.join(QStringLiteral(", ")));
    }
    steps << QStringLiteral("copies the indexes, constraints and triggers of %1").arg(name)
          << QStringLiteral("in one transaction, gives %1 the owner, access list, settings, connection limit and "
                            "comment of %2 (the comment replacing the mark), renames %2 to %3 and %1 to %2")
                 .arg(made, name, Escaped(database.kept));
    return steps;
}

// What the refusal and the script say after the steps.
QString afterTheSteps(const DatabaseNotInUtf8& database)
{
    return QStringLiteral("A step that fails drops %1 and stops, leaving %2 as it was; a run cut short (the script, "
                          "the machine or the server stopped) leaves %1 marked, and running the file again drops it "
                          "first.")
        .arg(Escaped(database.made), Escaped(database.name));
}

} // namespace

bool GivesMove(const DatabaseNotInUtf8& database)
{
    return database.schemaVersion > 0 && !holdsMixedTexts(database);
}

QString MoveMark(const QString& name)
{
    return QStringLiteral("The unfinished copy in UTF-8 of the database \"%1\", made by the move of the "
                          "Rehabilitation Medicine program: the next run of the move drops it.")
        .arg(name);
}

QString MoveScript(const DatabaseNotInUtf8& database, const ServerForCommands& server)
{
    const QString& made = database.made;
    const auto psql = [&](const QStringList& words) {
        return ServerCommand(server, QStringLiteral("psql"),
                             QStringList{QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet")} + words);
    };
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

    // The commands of the steps, in the order moveSteps says them.
    QStringList commands{
        QStringLiteral("drop_unfinished || exit 1"),
        MakeUtf8DatabaseCommand(server, database.owner, made, MoveMark(database.name)) + QStringLiteral(" || stop"),
        dump(tablesAndData) + QStringLiteral(" | ") + restore + QStringLiteral(" || stop")};
    if (!database.tablesNotUtf8.isEmpty()) {
        QStringList tables;
        for (const TableOfTextsNotUtf8& table : database.tablesNotUtf8)
            tables << tableStep(table, database, made, server) + QStringLiteral(" || stop");
        commands << tables.join(u'\n');
    }
    commands << dump({QStringLiteral("--section=post-data")}) + QStringLiteral(" | ") + restore + QStringLiteral(" || stop");
    // The names reach the block through settings of the transaction, never
    // written into its text.
    commands << withInput(psql({QStringLiteral("--dbname=postgres"), QStringLiteral("--output=/dev/null"),
                                QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                QStringLiteral("--single-transaction"), QStringLiteral("--file=-")}),
                          QStringLiteral("SET standard_conforming_strings = on;\n"
                                         "SELECT set_config('rehabmed.move_from', %1, true), "
                                         "set_config('rehabmed.move_to', %2, true);\n")
                                  .arg(SqlText(database.name), SqlText(made))
                              + QString::fromLatin1(kCarry)
                              + QStringLiteral("\nALTER DATABASE %1 RENAME TO %2;\nALTER DATABASE %3 RENAME TO %1;")
                                    .arg(SqlName(database.name), SqlName(database.kept), SqlName(made)),
                          QStringLiteral(" || stop"));

    const QStringList steps = moveSteps(database);
    QString script = QStringLiteral("#!/bin/sh\n")
                     + commented(QStringLiteral("The move of the PostgreSQL database %1, which keeps its texts in %2, "
                                                "into a new database in UTF-8 of the same name, on the server at %3, "
                                                "port %4; the old one is kept as it is under the name %5. Written by "
                                                "the Rehabilitation Medicine program, to be run with the program "
                                                "closed on every workstation. Its commands act as %6.")
                                     .arg(Escaped(database.name), Escaped(database.encoding), Escaped(server.host),
                                          Escaped(server.port), Escaped(database.kept), WhoActs(server)))
                     + QStringLiteral("#\n") + commented(QStringLiteral("Step by step, it:"));
    for (int i = 0; i < steps.size(); ++i)
        script += commented(QStringLiteral("%1. %2.").arg(i + 1).arg(steps[i]), QStringLiteral("   "));
    script += commented(afterTheSteps(database));
    script += QStringLiteral("\nset -u\n\n")
              + commented(QStringLiteral("Drops %1 when it bears the mark of the move's unfinished copy of %2, and no "
                                         "other database.")
                              .arg(Escaped(made), Escaped(database.name)))
              + QStringLiteral("drop_unfinished() {\n")
              + withInput(psql({QStringLiteral("--dbname=postgres"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1")}),
                          QStringLiteral("SET standard_conforming_strings = on;\n"
                                         "SELECT format('DROP DATABASE %I WITH (FORCE)', datname) FROM pg_database\n"
                                         "WHERE datname = %1 AND shobj_description(oid, 'pg_database') = %2\n"
                                         "\\gexec")
                              .arg(SqlText(made), SqlText(MoveMark(database.name))))
              + QStringLiteral("\n}\n\n")
              + commented(QStringLiteral("Ends the move after a step that failed, %1 dropped and %2 as it was.")
                              .arg(Escaped(made), Escaped(database.name)))
              + QStringLiteral("stop() {\n    printf '%s\\n' ")
              + ShellWord(QStringLiteral("The move stopped: the step above failed. Nothing was changed in %1.")
                              .arg(Escaped(database.name)))
              + QStringLiteral(" >&2\n    drop_unfinished || printf '%s\\n' ")
              + ShellWord(QStringLiteral("%1 is left, marked as the move's unfinished copy: running this file again "
                                         "drops it first.")
                              .arg(Escaped(made)))
              + QStringLiteral(" >&2\n    exit 1\n}\n");
    for (int i = 0; i < steps.size(); ++i)
        script += QStringLiteral("\nprintf '%s\\n' ")
                  + ShellWord(QStringLiteral("Step %1 of %2: %3.").arg(i + 1).arg(steps.size()).arg(steps[i]))
                  + u'\n' + commands[i] + u'\n';
    script += QStringLiteral("\nprintf '%s\\n' ")
              + ShellWord(QStringLiteral("The database %1 is in UTF-8 now; the old one is kept as %2.")
                              .arg(Escaped(database.name), Escaped(database.kept)))
              + u'\n';
    return script;
}

QString NameBeside(const QString& name, const QString& suffix)
{
    QString base = name;
    while (!base.isEmpty() && (base + suffix).toUtf8().size() > kNameBytes)
        base.chop(base.size() >= 2 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
    return base + suffix;
}

QString MakeUtf8DatabaseCommand(const ServerForCommands& server, const QString& owner, const QString& name,
                                const QString& comment)
{
    QStringList words{QStringLiteral("--owner"), owner, QStringLiteral("--encoding=UTF8"),
                      QStringLiteral("--template=template0"), QStringLiteral("--locale=C.UTF-8")};
    words += DatabaseWord(name);
    if (!comment.isEmpty())
        words << comment;
    return ServerCommand(server, QStringLiteral("createdb"), words);
}

QString NotInUtf8Refusal(const DatabaseNotInUtf8& database, const ServerForCommands& server, const QString& named,
                         const MoveFile& move)
{
    // The sentences, then who runs the commands, then each command on a line of its own.
    QString said =
        QStringLiteral("The PostgreSQL database %1 named by %2 keeps its texts in %3, %4: the program works only on a "
                       "database in UTF-8. Nothing was changed. ")
            .arg(Escaped(database.name), Escaped(named), Escaped(database.encoding), shortcoming(database.encoding));
    if (database.schemaVersion == 0) {
        said += database.objects.isEmpty()
                    ? QStringLiteral("It holds nothing of its own. ")
                    : QStringLiteral("It holds objects of another program: %1. %2")
                          .arg(ObjectsNamed(database.objects.named), FromTemplateSaid(database.objects));
        return said
               + QStringLiteral("Make a new database in UTF-8 and name it in the setting; this one is left as it is, "
                                "for its administrator to look at and drop. ")
               + WhoRunsThem(server) + u'\n' + MakeUtf8DatabaseCommand(server, database.user, database.made);
    }
    said += QStringLiteral("It holds a hospital database (schema %1) made by an earlier version of the program. With the "
                           "program closed on every workstation, move it into a new database in UTF-8 of the same "
                           "name, keeping this one as it is under the name %2. ")
                .arg(database.schemaVersion)
                .arg(Escaped(database.kept));
    if (holdsMixedTexts(database))
        return said
               + QStringLiteral("It holds texts partly in UTF-8 and partly in another encoding, which cannot be "
                                "read one way: %1. The move would stop at them, and nothing converts them: "
                                "mend them by hand or in the program that wrote them, then open the database "
                                "again for the move.")
                     .arg(columnsNamed(database, true));
    if (!database.notUtf8.isEmpty())
        said += QStringLiteral("It holds texts that are not UTF-8, as another program wrote them in another "
                               "encoding: %1. The move reads each of them as Latin-1, and every other text as "
                               "UTF-8, in the new database, where a width counts characters. ")
                    .arg(columnsNamed(database, false));
    if (database.madeLeftUnfinished)
        said += QStringLiteral("An earlier run of the move was cut short and left %1, its unfinished copy; the move "
                               "drops it first. ")
                    .arg(Escaped(database.made));
    if (move.path.isEmpty())
        return said + QStringLiteral("The move could not be written to a file for its administrator: %1Open the "
                                     "database again once it can be.")
                          .arg(move.failure);
    said += QStringLiteral("The move is written in the file %1, which this user alone may read. Step by step, it:")
                .arg(Escaped(move.path));
    const QStringList steps = moveSteps(database);
    for (int i = 0; i < steps.size(); ++i)
        said += QStringLiteral("\n%1. %2;").arg(i + 1).arg(steps[i]);
    said.chop(1);
    return said + QStringLiteral(".\n") + afterTheSteps(database)
           + QStringLiteral(" Run it on this machine; its commands act as %1:\n").arg(WhoActs(server))
           + ShellCommand({QStringLiteral("sh"), move.path});
}

} // namespace his::servercommands
