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

// Rows read from the database `from` by the query `rows` (COPY … TO
// STDOUT), piped into a session of the database `to` that runs
// `statements` in one transaction, the first of them reading the rows in
// (COPY … FROM STDIN); both sessions set kCopySession first, and the second
// has pg_temp.stop (kStop). A pipe in sh has no pipefail: the rows carry
// their own count, which `statements` check.
QString copiedAcross(const ServerForCommands& server, const QString& from, const QString& rows, const QString& to,
                     const QStringList& statements)
{
    const QString out = ServerCommand(
        server, QStringLiteral("psql"),
        {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--dbname=") + DatabaseArgument(from),
         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), kCopySession, QStringLiteral("-c"),
         QStringLiteral("COPY (%1) TO STDOUT").arg(rows)});
    QStringList in{QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--output=/dev/null"),
                   QStringLiteral("--dbname=") + DatabaseArgument(to), QStringLiteral("-v"),
                   QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("--single-transaction"), QStringLiteral("-c"),
                   kCopySession, QStringLiteral("-c"), kStop};
    for (const QString& statement : statements)
        in << QStringLiteral("-c") << statement;
    return out + QStringLiteral(" | ") + ServerCommand(server, QStringLiteral("psql"), in);
}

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
    return copiedAcross(
        server, database.name,
        QStringLiteral("SELECT %1, NULL::bigint FROM %2 UNION ALL SELECT %3, COUNT(*) FROM %2")
            .arg(sent.join(QStringLiteral(", ")), name, counted.join(QStringLiteral(", "))),
        made,
        {kTextRead.arg(WholeUtf8Pattern(), Utf8SequencePattern()),
         QStringLiteral("CREATE TEMP TABLE moved AS SELECT %1 FROM %2 WITH NO DATA").arg(list, name),
         QStringLiteral("ALTER TABLE moved %1ADD %2 bigint")
             .arg(staged.isEmpty() ? QString() : staged.join(QStringLiteral(", ")) + QStringLiteral(", "), SqlName(count)),
         QStringLiteral("COPY moved FROM STDIN"),
         QStringLiteral("SELECT pg_temp.stop(%1) FROM moved HAVING COUNT(%2) <> 1 OR MAX(%2) <> COUNT(*) - 1")
             .arg(SqlText(QStringLiteral("The rows of %1.%2 were not all read: nothing was changed.")
                              .arg(table.schema, table.table)),
                  SqlName(count)),
         QStringLiteral("INSERT INTO %1 (%2) OVERRIDING SYSTEM VALUE SELECT %3 FROM moved WHERE %4 IS NULL")
             .arg(name, list, read.join(QStringLiteral(", ")), SqlName(count))});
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
        QStringLiteral("stops, naming the other run and changing nothing, if another run of the move of %1 is under "
                       "way; else holds the move's lock on the server until it ends (in a session of its own, which "
                       "ends with the run however it ends), and drops %2 if an earlier run of the move left it "
                       "unfinished (its comment marks it so); a database of that name without the mark is left as it "
                       "is, and the move stops at the next step")
            .arg(name, made),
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
          << QStringLiteral("checks that %1 holds every table of %2 with as many rows, and stops if it does not")
                 .arg(made, name)
          << QStringLiteral("in one transaction, checks that %1 is still the database this run made, gives it the "
                            "owner, access list, settings, connection limit and comment of %2 (the comment replacing "
                            "the mark), renames %2 to %3 and %1 to %2")
                 .arg(made, name, Escaped(database.kept));
    return steps;
}

// What the refusal and the script say after the steps.
QString afterTheSteps(const DatabaseNotInUtf8& database)
{
    return QStringLiteral("A step that fails drops the %1 this run made and stops, leaving %2 as it was; a run cut "
                          "short (the script, the machine or the server stopped) leaves %1 marked, and running the "
                          "file again drops it first. A run started while another runs stops at its first step, "
                          "changing nothing.")
        .arg(Escaped(database.made), Escaped(database.name));
}

// The class of the advisory lock that keeps the move of a database to one
// run at a time, its other key the oid of the database moved. Advisory
// locks are a database's: every run takes it in the database postgres.
constexpr int kMoveLockClass = 0x524D4D56;

// What the session of a run is named on the server, which a run refused
// shows of the run under way ("process 4242 on ws1"): the shell's process
// and the machine it runs on.
const QString kRunName = QStringLiteral("rehabmed move: ");
const QString kRunWord = QStringLiteral("\"--set=run=%1process $$ on $(uname -n)\"");

// The rows of every table of the session's database, as schema, name and
// count (a table's own rows: a table that inherits is one of its own),
// counted through query_to_xml so that the old database is only read.
const QString kTableRows = QStringLiteral(
    "SELECT n.nspname AS table_schema, c.relname AS table_name, substring(query_to_xml(format('SELECT COUNT(*) AS n "
    "FROM ONLY %I.%I', n.nspname, c.relname), false, true, '')::text FROM '<n>([0-9]+)</n>')::bigint AS table_rows "
    "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE c.relkind = 'r' AND n.nspname <> 'information_schema' AND n.nspname !~ '^pg_'");

// The step that checks the new database against the old one just before
// the renaming: the row count of every table of the old one, followed by a
// row that counts the tables sent, into the new one's session, which stops
// unless every table there has the same count and none is missing or more.
QString countsStep(const DatabaseNotInUtf8& database, const ServerForCommands& server)
{
    const QString name = SqlText(database.name), made = SqlText(database.made);
    return copiedAcross(
        server, database.name,
        QStringLiteral("WITH t AS (%1) SELECT * FROM t UNION ALL SELECT NULL, NULL, COUNT(*) FROM t").arg(kTableRows),
        database.made,
        {QStringLiteral("CREATE TEMP TABLE counted (table_schema text, table_name text, table_rows bigint)"),
         QStringLiteral("COPY counted FROM STDIN"),
         QStringLiteral(
             "SELECT pg_temp.stop(CASE WHEN whole THEN format('%s does not hold what %s holds: %s. Nothing was "
             "changed.', %1, %2, differing) ELSE %3 END) FROM (SELECT (SELECT COUNT(*) = 1 AND MAX(table_rows) = "
             "(SELECT COUNT(*) FROM counted WHERE table_schema IS NOT NULL) FROM counted WHERE table_schema IS NULL) "
             "AS whole, (SELECT string_agg(CASE WHEN here IS NULL THEN format('%s.%s is not in %s', s, t, %1) "
             "WHEN there IS NULL THEN format('%s.%s is not in %s', s, t, %2) ELSE format('%s.%s holds %s rows in %s "
             "and %s in %s', s, t, here, %1, there, %2) END, '; ' ORDER BY s, t) FROM (SELECT COALESCE(o.table_schema, "
             "h.table_schema) AS s, COALESCE(o.table_name, h.table_name) AS t, o.table_rows AS there, h.table_rows "
             "AS here FROM (SELECT * FROM counted WHERE table_schema IS NOT NULL) o FULL JOIN (%4) h ON "
             "h.table_schema = o.table_schema AND h.table_name = o.table_name WHERE o.table_rows IS DISTINCT FROM "
             "h.table_rows) d) AS differing) checked WHERE NOT whole OR differing IS NOT NULL")
             .arg(made, name,
                  SqlText(QStringLiteral("The row counts of %1 were not all read: nothing was changed.")
                              .arg(database.name)),
                  kTableRows)});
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
    const QString name = SqlText(database.name), mark = SqlText(MoveMark(database.name));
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
    const QString said = QStringLiteral("printf '%s\\n' ");
    const QString lockKey = QStringLiteral("%1, oid::int4").arg(kMoveLockClass);
    // The database this run made, by its oid (the session's variable
    // `made`), still under its name and marked.
    const QString stillMade =
        QStringLiteral("SELECT FROM pg_database WHERE oid = :'made' AND datname = %1 AND shobj_description(oid, "
                       "'pg_database') = %2")
            .arg(SqlText(made), mark);

    // The commands of the steps, in the order moveSteps says them. The
    // session of the run is opened in the first, where the lock is taken.
    QStringList commands{
        QStringLiteral("run_files=$(mktemp -d) || stop\n"
                       "mkfifo \"$run_files/asked\" \"$run_files/answered\" || { rm -rf \"$run_files\"; stop; }\n")
            + psql({QStringLiteral("--dbname=postgres"), QStringLiteral("--output=/dev/null"), QStringLiteral("-v"),
                    QStringLiteral("ON_ERROR_STOP=1")})
            + u' ' + kRunWord.arg(kRunName)
            + QStringLiteral(" <\"$run_files/asked\" >\"$run_files/answered\" &\n"
                             "session=$!\n"
                             "exec 3>\"$run_files/asked\" 4<\"$run_files/answered\"\n"
                             "rm -rf \"$run_files\"\n")
            + withInput(QStringLiteral("ask"),
                        QStringLiteral("SET standard_conforming_strings = on;\n"
                                       "SET application_name = :'run';\n"
                                       "SET tcp_keepalives_idle = 10;\n"
                                       "SET tcp_keepalives_interval = 5;\n"
                                       "SET tcp_keepalives_count = 3;\n"
                                       "%1;\n"
                                       "SELECT pg_temp.stop(%2) WHERE NOT EXISTS (SELECT FROM pg_database WHERE datname = %3);\n"
                                       "SELECT pg_try_advisory_lock(%4) AS held FROM pg_database WHERE datname = %3\n"
                                       "\\gset\n"
                                       "\\if :held\n"
                                       "SELECT format('DROP DATABASE %I WITH (FORCE)', datname) FROM pg_database\n"
                                       "WHERE datname = %5 AND shobj_description(oid, 'pg_database') = %6\n"
                                       "\\gexec\n"
                                       "\\echo held\n"
                                       "\\else\n"
                                       "SELECT COALESCE(string_agg(format('%s, started %s (its session is the server''s "
                                       "process %s)', regexp_replace(a.application_name, %7, ''), to_char(a.backend_start, "
                                       "'YYYY-MM-DD HH24:MI:SS TZ'), a.pid), '; '), 'a run that has just ended') AS other\n"
                                       "FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid JOIN pg_database d ON d.oid = l.objid\n"
                                       "WHERE l.locktype = 'advisory' AND l.classid = %8 AND l.objsubid = 2 AND l.granted\n"
                                       "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                                       "AND d.datname = %3\n"
                                       "\\gset\n"
                                       "\\echo :other\n"
                                       "\\endif")
                            .arg(kStop,
                                 SqlText(QStringLiteral("There is no database %1 on the server: nothing was changed.")
                                             .arg(database.name)),
                                 name, lockKey, SqlText(made), mark, SqlText(u'^' + kRunName),
                                 QString::number(kMoveLockClass)))
            + QStringLiteral("\ncase $answer in\nheld) ;;\n'') stop ;;\n*)\n    printf '%s%s%s\\n' ")
            + ShellWord(QStringLiteral("Another run of the move of %1 is under way: ").arg(Escaped(database.name)))
            + QStringLiteral(" \"$answer\" ")
            + ShellWord(QStringLiteral(". This run stops; nothing was changed. Run this file again once that run has "
                                       "ended."))
            + QStringLiteral(" >&2\n    end_session\n    exit 1 ;;\nesac"),
        MakeUtf8DatabaseCommand(server, database.owner, made, MoveMark(database.name))
            + QStringLiteral(" || stop\nmade=unknown\n")
            + withInput(QStringLiteral("ask"),
                        QStringLiteral("SELECT oid AS made FROM pg_database WHERE datname = %1 AND "
                                       "shobj_description(oid, 'pg_database') = %2\n\\gset\n\\echo :made")
                            .arg(SqlText(made), mark))
            + QStringLiteral("\ncase $answer in ''|*[!0-9]*) stop ;; esac\nmade=$answer"),
        dump(tablesAndData) + QStringLiteral(" | ") + restore + QStringLiteral(" || stop")};
    if (!database.tablesNotUtf8.isEmpty()) {
        QStringList tables;
        for (const TableOfTextsNotUtf8& table : database.tablesNotUtf8)
            tables << tableStep(table, database, made, server) + QStringLiteral(" || stop");
        commands << tables.join(u'\n');
    }
    commands << dump({QStringLiteral("--section=post-data")}) + QStringLiteral(" | ") + restore + QStringLiteral(" || stop")
             << countsStep(database, server) + QStringLiteral(" || stop");
    // In the run's session, which holds the lock. The names reach the block
    // through settings of the transaction, never written into its text.
    commands << withInput(QStringLiteral("ask"),
                          QStringLiteral("BEGIN;\n"
                                         "SELECT pg_temp.stop(%1) WHERE NOT EXISTS (%2);\n"
                                         "SELECT set_config('rehabmed.move_from', %3, true), "
                                         "set_config('rehabmed.move_to', %4, true);\n")
                                  .arg(SqlText(QStringLiteral("%1 is no longer the database this run made: nothing "
                                                              "was changed.")
                                                   .arg(made)),
                                       stillMade, name, SqlText(made))
                              + QString::fromLatin1(kCarry)
                              + QStringLiteral("\nALTER DATABASE %1 RENAME TO %2;\nALTER DATABASE %3 RENAME TO %1;\n"
                                               "COMMIT;\n\\echo moved")
                                    .arg(SqlName(database.name), SqlName(database.kept), SqlName(made)))
             + QStringLiteral("\n[ \"$answer\" = moved ] || stop\nend_session");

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
    script += QStringLiteral("\nset -u\nsession=\nmade=\n\n")
              + commented(QStringLiteral(
                  "The run's session on the database postgres reads what the run asks on a pipe (descriptor 3) and "
                  "answers on another (4); it holds the move's lock from the first step to the last. Every process "
                  "of the run holds the pipe open: once the last of them ends, however it ends, the session reads "
                  "the pipe's end, ends, and the server lets the lock go."))
              + commented(QStringLiteral("Sends the session what is read from the input, and reads its answer, "
                                         "nothing when the session has ended."))
              + QStringLiteral("ask() {\n    answer=\n    cat >&3 && IFS= read -r answer <&4\n}\n\n")
              + commented(QStringLiteral("Ends the session, which lets the lock go."))
              + QStringLiteral("end_session() {\n    [ -n \"$session\" ] || return 0\n")
              + withInput(QStringLiteral("    ask"),
                          QStringLiteral("SELECT pg_advisory_unlock_all();\n\\echo ended\n\\q"))
              + QStringLiteral("\n    exec 3>&- 4<&-\n    wait \"$session\"\n    session=\n}\n\n")
              + commented(QStringLiteral("Drops the %1 this run made, by its oid, as long as it bears the mark of "
                                         "the move's unfinished copy of %2, and no other database: fails when this "
                                         "run made it but does not know its oid.")
                              .arg(Escaped(made), Escaped(database.name)))
              + QStringLiteral("drop_made() {\n    case $made in\n    '') return 0 ;;\n    *[!0-9]*) return 1 ;;\n"
                               "    esac\n")
              + withInput(QStringLiteral("    ")
                              + psql({QStringLiteral("--dbname=postgres"), QStringLiteral("-v"),
                                      QStringLiteral("ON_ERROR_STOP=1")})
                              + QStringLiteral(" \"--set=made=$made\""),
                          QStringLiteral("SET standard_conforming_strings = on;\n"
                                         "SELECT format('DROP DATABASE %I WITH (FORCE)', datname) FROM pg_database\n"
                                         "WHERE oid = :'made' AND shobj_description(oid, 'pg_database') = %1\n"
                                         "\\gexec")
                              .arg(mark))
              + QStringLiteral("\n}\n\n")
              + commented(QStringLiteral("Ends the move after a step that failed, the %1 this run made dropped and "
                                         "%2 as it was.")
                              .arg(Escaped(made), Escaped(database.name)))
              + QStringLiteral("stop() {\n    ") + said
              + ShellWord(QStringLiteral("The move stopped: the step above failed. Nothing was changed in %1.")
                              .arg(Escaped(database.name)))
              + QStringLiteral(" >&2\n    drop_made || ") + said
              + ShellWord(QStringLiteral("%1 is left, marked as the move's unfinished copy: running this file again "
                                         "drops it first.")
                              .arg(Escaped(made)))
              + QStringLiteral(" >&2\n    end_session\n    exit 1\n}\n");
    for (int i = 0; i < steps.size(); ++i)
        script += u'\n' + said + ShellWord(QStringLiteral("Step %1 of %2: %3.").arg(i + 1).arg(steps.size()).arg(steps[i]))
                  + u'\n' + commands[i] + u'\n';
    script += u'\n' + said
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
