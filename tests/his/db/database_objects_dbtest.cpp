// What a PostgreSQL database holds of its own: every row of every catalogue
// of the database that users made, each object named once as the server
// describes it (not what comes with it, nor an extension's members), any
// large object and a subscription into it; and nothing of what the cluster
// made it with, nor what sessions leave.
#include "his/db/Connection.h"
#include "his/db/DatabaseObjects.h"
#include "platform/text/Quoting.h"
#include "testkit/OwnServer.h"
#include "testkit/TestDatabase.h"
#include "testkit/TypedIntoShell.h"

#include <QCoreApplication>
#include <QSet>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace his::db;
using his::dbsetting::ConnectionSetting;
using platform::text::SqlName;

namespace {

// The catalogues of a database (not shared) whose rows have object ids, as
// this server has them, and pg_subscription (shared, its rows each of one
// database): read here apart from the program.
QStringList cataloguesOfTheServer(testkit::DatabaseInEncoding& db)
{
    // Lists the catalogues of pg_catalog that are plain tables (relkind 'r'), have an oid column
    // and are not shared, as one space-separated string sorted by name. The list is read from the
    // server so that a catalogue added by a later server is covered too.
    const QString all =
        db.scalar(QStringLiteral("SELECT string_agg(c.relname, ' ' ORDER BY c.relname) FROM pg_class c JOIN "
                                 "pg_attribute a ON a.attrelid = c.oid AND a.attname = 'oid' WHERE c.relnamespace = "
                                 "'pg_catalog'::regnamespace AND c.relkind = 'r' AND NOT c.relisshared"))
            .toString();
    // pg_subscription is shared, so the query above leaves it out; it is added by hand because its
    // rows each belong to one database.
    return all.split(u' ') << QStringLiteral("pg_subscription");
}

// The catalogues in which the database holds a row users made.
QSet<QString> cataloguesHoldingRowsMade(testkit::DatabaseInEncoding& db, const QStringList& catalogues)
{
    // Holds each catalogue in which at least one row counts as made by a user; the loop asks the
    // server once per catalogue.
    QSet<QString> out;
    for (const QString& catalogue : catalogues) {
        // Each catalogue gets its own test of what counts as made. Subscriptions match on subdbid,
        // the current database's oid. Every large object counts, since its id may be chosen:
        // lo_create(4242) gives an id below 16384 that an oid cut-off would miss. Every other
        // catalogue counts rows with oid 16384 or more, the range PostgreSQL gives to objects made
        // after the cluster was set up.
        const QString where = catalogue == QLatin1String("pg_subscription")
                                  ? QStringLiteral("subdbid = (SELECT oid FROM pg_database WHERE datname = current_database())")
                                  : catalogue == QLatin1String("pg_largeobject_metadata") ? QStringLiteral("true")
                                                                                           : QStringLiteral("oid >= 16384");
        // The catalogue name comes from the server's own list and goes unquoted into the SQL.
        // EXISTS stops at the first matching row, so the cost does not grow with the number of
        // rows.
        if (db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_catalog.%1 WHERE %2)").arg(catalogue, where)).toBool())
            out.insert(catalogue);
    }
    // When every catalogue is empty of made rows, as for a new database, the set is empty.
    return out;
}

} // namespace

// Every kind of object a user may make, one or a few per database, each
// named once by the server's words; and what is not of the database's own.
// Together the cases make rows in every catalogue of the server that the
// rule reads, so that none of them is passed over. A role that is no
// superuser, which may not read every catalogue (the user mappings'), finds
// the same.
TEST(DatabaseObjects, EveryKindOfObjectIsNamedOnceAndNothingTheClusterOrASessionMadeIs)
{
    // Other back ends have no such catalogues, so the test is skipped there rather than failed.
    if (!testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "a PostgreSQL database's";
    // One entry per case: a fresh database gets the statements in made, then the program's list
    // must equal named exactly. The lists are compared as strings joined by ", ", so both order
    // and count matter.
    const struct {
        const char* why;
        // Statements run in order in the new database. A statement containing %1 gets the
        // database's name in its place.
        QStringList made;
        // What ObjectsOfItsOwn must report, in the order it reports it. An empty list means the
        // case's statements must leave nothing the program names.
        QStringList named;
        bool sessionOpen = false;  // the session that made them is still open as the program reads
        QStringList after = {};    // what lets the test drop the database
    } cases[] = {
        {"a new database", {}, {}},
        {"a large object alone, its id chosen low", {QStringLiteral("SELECT lo_create(4242)")},
         {QStringLiteral("large object 4242")}},
        {"a table of the superuser's in information_schema, with a row",
         {QStringLiteral("CREATE TABLE information_schema.mine (n INTEGER)"),
          QStringLiteral("INSERT INTO information_schema.mine VALUES (1)")},
         {QStringLiteral("table information_schema.mine")}},
        {"a function in pg_catalog",
         {QStringLiteral("CREATE FUNCTION pg_catalog.mine() RETURNS INTEGER LANGUAGE sql AS 'SELECT 1'")},
         {QStringLiteral("function mine() in schema pg_catalog")}},
        {"an event trigger",
         {QStringLiteral("CREATE FUNCTION public.audit() RETURNS event_trigger LANGUAGE plpgsql AS 'BEGIN END'"),
          QStringLiteral("CREATE EVENT TRIGGER audit ON ddl_command_start EXECUTE FUNCTION public.audit()")},
         {QStringLiteral("event trigger audit"), QStringLiteral("function public.audit()")}},
        {"publications of every table, of a schema's and of one table",
         {QStringLiteral("CREATE PUBLICATION everything FOR ALL TABLES"), QStringLiteral("CREATE SCHEMA feed"),
          QStringLiteral("CREATE TABLE feed.slip (n INTEGER PRIMARY KEY)"),
          QStringLiteral("CREATE PUBLICATION inschema FOR TABLES IN SCHEMA feed"),
          QStringLiteral("CREATE PUBLICATION onetable FOR TABLE feed.slip")},
         {QStringLiteral("schema feed"), QStringLiteral("table feed.slip"), QStringLiteral("publication everything"),
          QStringLiteral("publication inschema"), QStringLiteral("publication onetable")}},
        {"a subscription, not connected",
         {QStringLiteral("CREATE SUBSCRIPTION feed CONNECTION 'dbname=nowhere' PUBLICATION p WITH (connect = false)")},
         {QStringLiteral("subscription feed")},
         false,
         {QStringLiteral("ALTER SUBSCRIPTION feed SET (slot_name = NONE)"), QStringLiteral("DROP SUBSCRIPTION feed")}},
        {"an extension, its members not named", {QStringLiteral("CREATE EXTENSION hstore")},
         {QStringLiteral("extension hstore")}},
        {"a foreign-data wrapper, a server, a user mapping with a password and a foreign table",
         {QStringLiteral("CREATE FOREIGN DATA WRAPPER wrapper"),
          QStringLiteral("CREATE SERVER elsewhere FOREIGN DATA WRAPPER wrapper"),
          QStringLiteral("CREATE USER MAPPING FOR postgres SERVER elsewhere OPTIONS (password 'secret')"),
          QStringLiteral("CREATE FOREIGN TABLE public.remote (n INTEGER) SERVER elsewhere")},
         {QStringLiteral("foreign table public.remote"), QStringLiteral("foreign-data wrapper wrapper"),
          QStringLiteral("server elsewhere"), QStringLiteral("user mapping for postgres on server elsewhere")}},
        {"default privileges",
         {QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE postgres GRANT SELECT ON TABLES TO PUBLIC")},
         {QStringLiteral("default privileges on new relations belonging to role postgres")}},
        {"a cast", {QStringLiteral("CREATE CAST (bytea AS integer) WITH INOUT")},
         {QStringLiteral("cast from bytea to integer")}},
        {"an operator family alone", {QStringLiteral("CREATE OPERATOR FAMILY public.fam USING btree")},
         {QStringLiteral("operator family public.fam for access method btree")}},
        {"an operator with its class",
         {QStringLiteral("CREATE FUNCTION public.same(a INTEGER, b INTEGER) RETURNS BOOLEAN LANGUAGE sql AS 'SELECT a = b'"),
          QStringLiteral("CREATE OPERATOR public.=== (LEFTARG = integer, RIGHTARG = integer, FUNCTION = public.same)"),
          QStringLiteral("CREATE OPERATOR CLASS public.cls FOR TYPE integer USING hash AS OPERATOR 1 public.===, "
                         "FUNCTION 1 hashint4(integer)")},
         {QStringLiteral("function public.same(integer,integer)"),
          QStringLiteral("operator family public.cls for access method hash"),
          QStringLiteral("operator public.===(integer,integer)")}},
        {"a function added to an operator family of the system's",
         {QStringLiteral("ALTER OPERATOR FAMILY text_ops USING hash ADD FUNCTION 1 (integer, integer) hashint4(integer)")},
         {QStringLiteral("function 1 (integer, integer) of operator family text_ops for access method hash: "
                         "hashint4(integer)")}},
        {"an access method", {QStringLiteral("CREATE ACCESS METHOD mine TYPE TABLE HANDLER heap_tableam_handler")},
         {QStringLiteral("access method mine")}},
        {"a language", {QStringLiteral("CREATE LANGUAGE mine HANDLER plpgsql_call_handler")},
         {QStringLiteral("language mine")}},
        {"a transform",
         {QStringLiteral("CREATE TRANSFORM FOR integer LANGUAGE sql (FROM SQL WITH FUNCTION varchar_support(internal), "
                         "TO SQL WITH FUNCTION int4recv(internal))")},
         {QStringLiteral("transform for integer language sql")}},
        {"text search set-ups",
         {QStringLiteral("CREATE TEXT SEARCH TEMPLATE public.tmpl (LEXIZE = dsimple_lexize)"),
          QStringLiteral("CREATE TEXT SEARCH PARSER public.prs (START = prsd_start, GETTOKEN = prsd_nexttoken, "
                         "END = prsd_end, LEXTYPES = prsd_lextype)"),
          QStringLiteral("CREATE TEXT SEARCH DICTIONARY public.dict (TEMPLATE = simple)"),
          QStringLiteral("CREATE TEXT SEARCH CONFIGURATION public.cfg (COPY = english)")},
         {QStringLiteral("text search configuration public.cfg"), QStringLiteral("text search dictionary public.dict"),
          QStringLiteral("text search parser public.prs"), QStringLiteral("text search template public.tmpl")}},
        {"a collation and a conversion",
         {QStringLiteral("CREATE COLLATION public.bytewise FROM \"C\""),
          QStringLiteral("CREATE CONVERSION public.conv FOR 'LATIN1' TO 'UTF8' FROM iso8859_1_to_utf8")},
         {QStringLiteral("collation public.bytewise"), QStringLiteral("conversion public.conv")}},
        {"a table with what comes with it: a serial's sequence, an identity, a default, a check, indexes, a "
         "trigger, a rule, a policy, statistics, a partition",
         {QStringLiteral("CREATE TABLE public.slip (id SERIAL, n INTEGER GENERATED ALWAYS AS IDENTITY, "
                         "t TEXT DEFAULT 'x' CHECK (t <> ''), k INTEGER, PRIMARY KEY (id, k)) PARTITION BY RANGE (k)"),
          QStringLiteral("CREATE TABLE public.slip_low PARTITION OF public.slip FOR VALUES FROM (0) TO (10)"),
          QStringLiteral("CREATE INDEX ON public.slip_low (t)"),
          QStringLiteral("CREATE FUNCTION public.stamp() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END'"),
          QStringLiteral("CREATE TRIGGER stamp BEFORE INSERT ON public.slip_low FOR EACH ROW EXECUTE FUNCTION public.stamp()"),
          QStringLiteral("CREATE RULE keep AS ON DELETE TO public.slip_low DO INSTEAD NOTHING"),
          QStringLiteral("CREATE POLICY mine ON public.slip_low USING (true)"),
          QStringLiteral("CREATE STATISTICS public.both ON n, t FROM public.slip_low")},
         {QStringLiteral("table public.slip"), QStringLiteral("function public.stamp()")}},
        {"views, a sequence and a schema whose name begins with pg",
         {QStringLiteral("CREATE SCHEMA pgagent"), QStringLiteral("CREATE VIEW pgagent.v AS SELECT 1 AS n"),
          QStringLiteral("CREATE MATERIALIZED VIEW public.m AS SELECT 1 AS n"),
          QStringLiteral("CREATE SEQUENCE public.ticket")},
         {QStringLiteral("schema pgagent"), QStringLiteral("materialized view public.m"),
          QStringLiteral("sequence public.ticket"), QStringLiteral("view pgagent.v")}},
        {"types: an enum with its labels, a composite, a domain, a range",
         {QStringLiteral("CREATE TYPE public.mood AS ENUM ('sad', 'ok', 'glad')"),
          QStringLiteral("CREATE TYPE public.pair AS (a INTEGER, b INTEGER)"),
          QStringLiteral("CREATE DOMAIN public.positive AS INTEGER CHECK (VALUE > 0)"),
          QStringLiteral("CREATE TYPE public.span AS RANGE (subtype = integer)")},
         {QStringLiteral("type public.mood"), QStringLiteral("type public.pair"), QStringLiteral("type public.positive"),
          QStringLiteral("type public.span")}},
        {"a function and a procedure, one added to the extension every database is made with",
         {QStringLiteral("CREATE FUNCTION public.answer(n INTEGER) RETURNS INTEGER LANGUAGE sql AS 'SELECT 42'"),
          QStringLiteral("CREATE PROCEDURE public.tidy() LANGUAGE sql AS 'SELECT 1'"),
          QStringLiteral("ALTER EXTENSION plpgsql ADD PROCEDURE public.tidy()")},
         // The server describes a procedure as a function.
         {QStringLiteral("function public.answer(integer)"), QStringLiteral("function public.tidy()")}},
        {"the extension every database is made with, made again", {QStringLiteral("CREATE EXTENSION IF NOT EXISTS plpgsql")},
         {}},
        {"a temporary table of a session gone (its schema stays)",
         {QStringLiteral("CREATE TEMP TABLE scratch (n INTEGER)"), QStringLiteral("CREATE FUNCTION pg_temp.f() RETURNS "
                                                                                 "INTEGER LANGUAGE sql AS 'SELECT 1'")},
         {}},
        {"a temporary table of a session still open",
         {QStringLiteral("CREATE TEMP TABLE scratch (n INTEGER PRIMARY KEY, t TEXT)")},
         {},
         true},
        {"settings, a comment and rights on what the database was made with",
         {QStringLiteral("COMMENT ON SCHEMA public IS 'ours'"), QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"),
          QStringLiteral("GRANT EXECUTE ON FUNCTION pg_catalog.now() TO postgres"),
          QStringLiteral("ALTER ROLE postgres IN DATABASE \"%1\" SET work_mem = '8MB'")},
         {}},
    };
    // A role of the test's own, no superuser.
    const QString role = QStringLiteral("objects_reader_%1").arg(QCoreApplication::applicationPid());
    // The administrator's connection is opened once and is used only to make and drop the role.
    auto admin = Connection::open(ConnectionSetting::parse(qEnvironmentVariable("REHABMED_TEST_PG"), QStringLiteral("test")));
    // The role's name carries the process id, so two runs at once on one server each get their own
    // role.
    admin->exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
    // The destructor drops the role however the test ends. Locals are destroyed in reverse order,
    // so it runs while admin is still open.
    struct Dropped {
        Connection& admin;
        QString role;
        ~Dropped() { admin.exec(QStringLiteral("DROP ROLE %1").arg(role)); }
    } dropped{*admin, role};
    // Gathers, over all cases, the catalogues that held a made row. It is checked against the full
    // list at the end.
    QSet<QString> touched;
    QStringList catalogues;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Every case uses the same database name. Each case's database must therefore be gone
        // before the next is made, which is what the after statements make possible.
        const QString name = QStringLiteral("objects_%1").arg(QCoreApplication::applicationPid());
        testkit::DatabaseInEncoding db(QStringLiteral("UTF8"), name);
        for (const QString& sql : c.made)
            db.exec(sql.contains(QLatin1String("%1")) ? sql.arg(name) : sql);
        // The catalogue list is read once, through the first case's database, and reused for every
        // later case.
        if (catalogues.isEmpty())
            catalogues = cataloguesOfTheServer(db);
        // Read through the making session before it closes. A session's temporary objects are
        // still there at that moment, so their catalogues count as touched.
        touched += cataloguesHoldingRowsMade(db, catalogues);
        // Closing ends the making session, so its temporary table belongs to a session gone. It
        // only leaves behind the pg_temp schema. With sessionOpen the table still exists while the
        // program looks.
        if (!c.sessionOpen)
            db.close();
        // The same result is required as superuser and as the role. The role cannot read
        // pg_user_mapping, yet must still see the user mapping named.
        for (const QString& as : {QStringLiteral("postgres"), role}) {
            SCOPED_TRACE(as.toStdString());
            // The connection text is assumed to hold "postgres@" before the host. Replacing it
            // keeps the same database and server but logs in as the other role.
            const QString setting = QString(db.settingText()).replace(QStringLiteral("postgres@"), as + u'@');
            auto conn = Connection::open(ConnectionSetting::parse(setting, QStringLiteral("test")));
            const his::servercommands::ObjectsHeld held = ObjectsOfItsOwn(*conn);
            EXPECT_EQ(held.named.join(QStringLiteral(", ")).toStdString(),
                      c.named.join(QStringLiteral(", ")).toStdString());
            // Each of these databases is made from the untouched default template, so nothing is
            // counted as having come with it.
            EXPECT_EQ(held.fromTemplate, 0);
        }
        // Run after both looks. The subscription needs slot_name = NONE before DROP SUBSCRIPTION,
        // or the server tries to reach the unreachable publisher to drop its slot.
        for (const QString& sql : c.after)
            db.exec(sql);
    }
    // Every catalogue in the list must have held a made row in some case. Otherwise a kind of
    // object could go unnamed and no case would show it. The message lists the names missed.
    const QSet<QString> all(catalogues.begin(), catalogues.end());
    EXPECT_EQ(QStringList((all - touched).values()).join(u' ').toStdString(), "")
        << "catalogues in which no case made a row";
}

// A template1 its administrator filled gives every database made from it
// what it holds: counted as come with the template, and said so, with the
// createdb of a new database from template0; typed as printed, that makes
// one holding nothing of anyone's.
TEST(DatabaseObjects, WhatATemplateFilledGivesIsSaidSoAndANewDatabaseFromTemplate0HoldsNone)
{
    if (!testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "a PostgreSQL database's";
    // Both OwnServer and the printed command reach the server's system user through sudo, which
    // needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the commands run through sudo as the server's system user, which only root may do unasked";
    testkit::OwnServer server;
    // missing() is empty only when everything the server needs is there. Otherwise it holds the
    // reason, which is passed to the skip.
    if (!server.missing().isEmpty())
        GTEST_SKIP() << server.missing().toStdString();
    auto admin = Connection::open(ConnectionSetting::parse(server.setting(), QStringLiteral("test")));
    // The table goes into template1 before either database is made, so both copy it. The
    // connection is a temporary and closes at the end of the statement. That matters because
    // CREATE DATABASE fails while another session is connected to its template.
    Connection::open(ConnectionSetting::parse(server.settingOf(QStringLiteral("template1"), false), QStringLiteral("test")))
        ->exec(QStringLiteral("CREATE TABLE public.everywhere (n INTEGER)"));
    admin->exec(QStringLiteral("CREATE DATABASE filled"));
    // Both databases are made from template1, the default, so each starts with public.everywhere.
    admin->exec(QStringLiteral("CREATE DATABASE filledmore"));
    // The sequence is made after the copy, so in filledmore it is the one object of two that did
    // not come with the template.
    Connection::open(ConnectionSetting::parse(server.settingOf(QStringLiteral("filledmore"), false), QStringLiteral("test")))
        ->exec(QStringLiteral("CREATE SEQUENCE public.later"));
    // For each database: what is named, how many of those came with the template, and a phrase the
    // refusal must contain. For filledmore that is 2 named, 1 from the template, so the text reads
    // "1 of them".
    const struct {
        const char* name;
        const char* named;
        int fromTemplate;
        const char* says;
    } cases[] = {
        {"filled", "table public.everywhere", 1, "All of it was there before the database itself was made: it came with"},
        {"filledmore", "sequence public.later, table public.everywhere", 1,
         "1 of them was there before the database itself was made: it came with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto conn = Connection::open(
            ConnectionSetting::parse(server.settingOf(QString::fromLatin1(c.name), true), QStringLiteral("test")));
        const his::servercommands::ObjectsHeld held = ObjectsOfItsOwn(*conn);
        EXPECT_EQ(held.named.join(QStringLiteral(", ")).toStdString(), c.named);
        EXPECT_EQ(held.fromTemplate, c.fromTemplate);
        QString refusal;
        // refusal stays empty if no DbError is thrown, and then the contains checks below fail.
        try {
            RefuseMakingTablesIn(*conn);
        } catch (const DbError& e) {
            refusal = e.message();
        }
        EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.says))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("The command below makes one from template0")))
            << refusal.toStdString();
        // The refusal must be exactly two lines: the explanation, then a command to type. Only the
        // second line is run.
        const QStringList lines = refusal.split(u'\n');
        ASSERT_EQ(lines.size(), 2) << refusal.toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral(" --template=template0 "))) << lines[1].toStdString();
        // The command is typed into bash as printed, so any quoting in it must survive the shell.
        const testkit::ShellRun run = testkit::TypedInto(QStringLiteral("bash"), lines[1]);
        EXPECT_EQ(run.status, 0) << run.said().toStdString();
        // The last space-separated word of the command is the new database's name. This relies on
        // the name containing no space.
        const QString made = lines[1].section(u' ', -1);
        auto madeConn = Connection::open(ConnectionSetting::parse(server.settingOf(made, false), QStringLiteral("test")));
        // A database made from template0 must hold nothing that anyone made.
        EXPECT_TRUE(ObjectsOfItsOwn(*madeConn).isEmpty());
        // The connection is closed first, because the server refuses to drop a database that has
        // sessions connected.
        madeConn.reset();
        // The name is quoted as an SQL identifier, so a name that needs quotes still drops.
        admin->exec(QStringLiteral("DROP DATABASE %1").arg(SqlName(made)));
    }
}

// The look runs inside the transaction that makes the tables: what follows
// it there reads names by the program's search path, not the catalogue's.
TEST(DatabaseObjects, TheLookLeavesTheTransactionsSearchPathAsItFoundIt)
{
    if (!testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "a PostgreSQL database's";
    testkit::TestDatabase db;
    Connection& conn = db.conn();
    // The session's own search path, read outside any transaction.
    const QString before = conn.scalar(QStringLiteral("SHOW search_path")).toString();
    // The look runs inside the transaction, and search_path is read there right after it. Any SET
    // LOCAL the look made would still be in force at that point.
    const QString within = conn.transaction([&] {
        (void)ObjectsOfItsOwn(conn);
        return conn.scalar(QStringLiteral("SHOW search_path")).toString();
    });
    EXPECT_EQ(within, before);
    // Without this check, the test would pass without showing anything if the session's path were
    // already pg_catalog.
    EXPECT_NE(before, QStringLiteral("pg_catalog"));
}
