// Another program's PostgreSQL database, on a server of the test's own: the
// set-up and the program's start make nothing in a database that holds
// objects of its own, name them, and every command they print, typed as
// printed, leaves those objects whole. The commands run as the system user
// that runs the server, name the role they act as where the two differ,
// and make a database the setting's role owns; a database that role may not
// make schemas in is refused before a secret is asked for, with the grant
// that lets it.
#include "app/DatabaseBootstrap.h"
#include "his/db/Connection.h"
#include "platform/text/Quoting.h"
#include "testkit/OwnServer.h"
#include "testkit/TestDatabase.h"
#include "testkit/TypedIntoShell.h"
#include "tools_support.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace toolstest;
using his::db::Connection;
using his::db::DbError;
using his::dbsetting::ConnectionSetting;
using platform::text::ShellWord;
using platform::text::SqlName;

namespace {

const QByteArray kSecrets = "Pw-2024-ok\nPw-2024-ok\n5793\n5793\n";

QStringList addUser(const char* id)
{
    return {QStringLiteral("add-user"), QString::fromUtf8(id), QStringLiteral("--last"), QStringLiteral("Santos"),
            QStringLiteral("--first"), QStringLiteral("Maria"), QStringLiteral("--rights"), QStringLiteral("3")};
}

// Why a test of a server of its own cannot run here ("" when it can): its
// commands are typed through sudo as the server's system user, which only
// root may do unasked.
std::string whyNoOwnServer()
{
    if (!testkit::TestDatabase::onPostgreSQL())
        return "a PostgreSQL server's";
    if (::geteuid() != 0)
        return "the commands run through sudo as the server's system user, which only root may do unasked";
    return {};
}

// What another program would miss of its database, read on a session of the
// test's own: the database itself (a database dropped and made again has
// another OID), its encoding, how many rows users made in each catalogue
// (which holds every object of every kind) and its subscriptions, what its
// large objects and its own tables hold.
std::string heldBy(testkit::DatabaseInEncoding& db, const QString& rows)
{
    const QStringList catalogues =
        db.scalar(QStringLiteral("SELECT string_agg(c.relname, ' ' ORDER BY c.relname) FROM pg_class c JOIN "
                                 "pg_attribute a ON a.attrelid = c.oid AND a.attname = 'oid' WHERE c.relnamespace = "
                                 "'pg_catalog'::regnamespace AND c.relkind = 'r' AND NOT c.relisshared"))
            .toString()
            .split(u' ');
    QStringList counts{QStringLiteral("(SELECT oid FROM pg_database WHERE datname = current_database()) || ' ' || "
                                      "pg_encoding_to_char((SELECT encoding FROM pg_database WHERE datname = "
                                      "current_database()))"),
                       QStringLiteral("' subscriptions ' || (SELECT COUNT(*) FROM pg_subscription WHERE subdbid = (SELECT "
                                      "oid FROM pg_database WHERE datname = current_database()))"),
                       QStringLiteral("' large objects ' || COALESCE((SELECT string_agg(encode(lo_get(oid), 'escape'), "
                                      "',' ORDER BY oid) FROM pg_largeobject_metadata), '')")};
    for (const QString& catalogue : catalogues)
        counts << QStringLiteral("' %1 ' || (SELECT COUNT(*) FROM pg_catalog.%1 WHERE oid >= 16384)").arg(catalogue);
    std::string held = db.scalar(QStringLiteral("SELECT ") + counts.join(QStringLiteral(" || "))).toString().toStdString();
    if (!rows.isEmpty())
        held += " rows " + db.scalar(rows).toString().toStdString();
    db.close();
    return held;
}

// The encoding and owner of a database of the server ("" when none).
std::string madeAs(Connection& admin, const QString& name)
{
    return admin
        .scalar(QStringLiteral("SELECT pg_encoding_to_char(encoding) || ' owned by ' || pg_get_userbyid(datdba) "
                               "FROM pg_database WHERE datname = ?"),
                {name})
        .toString()
        .toStdString();
}

// The commands of a refusal: each line after the first, the one that says
// who runs them.
QStringList commandsOf(const QString& refusal)
{
    return refusal.trimmed().split(u'\n').mid(1);
}

} // namespace

// A database that holds anything of its own is another program's: every
// kind of object, each alone in a database (a large object; a table of the
// superuser's in information_schema; an event trigger; a publication of
// every table; a subscription; a foreign-data wrapper, its server and a user
// mapping holding a password; default privileges; a cast; an operator
// family; an access method; a language; a text search template; a function
// in pg_catalog; a schema whose name begins with "pg" but not "pg_", with a
// table and a row; a sequence; a type), in UTF-8 and in another encoding.
// The set-up refuses it before any secret is asked for, naming what it
// holds; so do the program's start and the demo builder, with the same
// command; no table is made, no printed command drops a database, and the
// one printed, typed as printed, leaves it whole and makes a new database in
// UTF-8 the setting's role owns, where the set-up then adds a user.
TEST(AnotherProgramsDatabase, IsNamedAndLeftWholeByEveryPrintedCommand)
{
    if (const std::string why = whyNoOwnServer(); !why.empty())
        GTEST_SKIP() << why;
    testkit::OwnServer server;
    if (!server.missing().isEmpty())
        GTEST_SKIP() << server.missing().toStdString();
    auto admin = Connection::open(ConnectionSetting::parse(server.setting(), QStringLiteral("test")));
    admin->exec(QStringLiteral("CREATE ROLE rehab LOGIN"));
    admin->exec(QStringLiteral("CREATE ROLE reader LOGIN"));
    QTemporaryDir here;
    const struct {
        const char* name;
        QStringList made;
        const char* rows;        // what its own tables hold, as a text
        const char* named;       // as the refusal names it
        QStringList after = {};  // what lets the test's server drop it
    } kinds[] = {
        {"c_lo", {QStringLiteral("SELECT lo_from_bytea(0, 'another program''s scan')")}, "", "large object "},
        {"c_info",
         {QStringLiteral("CREATE TABLE information_schema.mine (n INTEGER)"),
          QStringLiteral("INSERT INTO information_schema.mine VALUES (7)")},
         "SELECT string_agg(n::text, ',') FROM information_schema.mine",
         "table information_schema.mine"},
        {"c_event",
         {QStringLiteral("CREATE FUNCTION public.audit() RETURNS event_trigger LANGUAGE plpgsql AS 'BEGIN END'"),
          QStringLiteral("CREATE EVENT TRIGGER audit ON ddl_command_start EXECUTE FUNCTION public.audit()")},
         "",
         "event trigger audit, function public.audit()"},
        {"c_pub", {QStringLiteral("CREATE PUBLICATION everything FOR ALL TABLES")}, "", "publication everything"},
        {"c_sub",
         {QStringLiteral("CREATE SUBSCRIPTION feed CONNECTION 'dbname=nowhere' PUBLICATION p WITH (connect = false)")},
         "",
         "subscription feed",
         {QStringLiteral("ALTER SUBSCRIPTION feed SET (slot_name = NONE)"), QStringLiteral("DROP SUBSCRIPTION feed")}},
        {"c_fdw",
         {QStringLiteral("CREATE FOREIGN DATA WRAPPER wrapper"),
          QStringLiteral("CREATE SERVER elsewhere FOREIGN DATA WRAPPER wrapper"),
          QStringLiteral("CREATE USER MAPPING FOR rehab SERVER elsewhere OPTIONS (password 'secret')")},
         "",
         "foreign-data wrapper wrapper, server elsewhere, user mapping for rehab on server elsewhere"},
        {"c_defpriv",
         {QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE rehab GRANT SELECT ON TABLES TO reader")},
         "",
         "default privileges on new relations belonging to role rehab"},
        {"c_cast", {QStringLiteral("CREATE CAST (bytea AS integer) WITH INOUT")}, "", "cast from bytea to integer"},
        {"c_opfamily", {QStringLiteral("CREATE OPERATOR FAMILY public.fam USING btree")}, "",
         "operator family public.fam for access method btree"},
        {"c_am", {QStringLiteral("CREATE ACCESS METHOD mine TYPE TABLE HANDLER heap_tableam_handler")}, "",
         "access method mine"},
        {"c_language", {QStringLiteral("CREATE LANGUAGE mine HANDLER plpgsql_call_handler")}, "", "language mine"},
        {"c_tstemplate", {QStringLiteral("CREATE TEXT SEARCH TEMPLATE public.tmpl (LEXIZE = dsimple_lexize)")}, "",
         "text search template public.tmpl"},
        {"c_catalog", {QStringLiteral("CREATE FUNCTION pg_catalog.mine() RETURNS INTEGER LANGUAGE sql AS 'SELECT 1'")},
         "",
         "function mine() in schema pg_catalog"},
        {"qapp",
         {QStringLiteral("CREATE SCHEMA pgagent"),
          QStringLiteral("CREATE TABLE pgagent.pga_job (jobid INTEGER PRIMARY KEY, jobname TEXT NOT NULL)"),
          QStringLiteral("INSERT INTO pgagent.pga_job VALUES (1, 'nightly vacuum')")},
         "SELECT string_agg(jobid || ':' || jobname, ',') FROM pgagent.pga_job",
         "schema pgagent, table pgagent.pga_job"},
        {"seqapp", {QStringLiteral("CREATE SEQUENCE public.ticket")}, "", "sequence public.ticket"},
        {"typeapp", {QStringLiteral("CREATE TYPE public.mood AS ENUM ('sad', 'ok')")}, "", "type public.mood"},
    };
    int run = 0;
    for (const auto& kind : kinds) {
        for (const char* encoding : {"UTF8", "SQL_ASCII"}) {
            // Over TCP and through the socket by turns.
            const bool throughSocket = ++run % 2 == 0;
            const QString name = QString::fromUtf8(kind.name) + u'_' + QString::fromLatin1(encoding).toLower();
            SCOPED_TRACE(name.toStdString());
            testkit::DatabaseInEncoding db(QString::fromLatin1(encoding), name, server.setting());
            for (const QString& sql : kind.made)
                db.exec(sql);
            db.exec(QStringLiteral("GRANT ALL ON DATABASE %1 TO rehab").arg(SqlName(name)));
            const QString rows = QString::fromUtf8(kind.rows);
            const std::string before = heldBy(db, rows);
            // The setting logs in as rehab, which may make schemas in it.
            QString setting = server.settingOf(name, throughSocket);
            setting.replace(QStringLiteral("postgres@"), QStringLiteral("rehab@"));

            // No input: a secret asked for would end the run on another refusal.
            const ToolRun refused = tool(QStringLiteral("rehabmed-setup"), QStringList{setting} + addUser("2001"),
                                         here.path());
            EXPECT_EQ(refused.status, 1) << refused.out.toStdString();
            EXPECT_TRUE(refused.err.contains(QString::fromUtf8(kind.named))) << refused.err.toStdString();
            EXPECT_FALSE(refused.err.contains(QStringLiteral("password of"))) << "asked for a secret";
            EXPECT_FALSE(refused.err.contains(QStringLiteral("dropdb"))) << refused.err.toStdString();
            EXPECT_EQ(heldBy(db, rows), before);
            const QStringList commands = commandsOf(refused.err);
            ASSERT_EQ(commands.size(), 1) << refused.err.toStdString();
            const ToolRun demo = tool(QStringLiteral("rehabmed-demo-db"), {setting}, here.path());
            EXPECT_EQ(demo.status, 1) << demo.out.toStdString();
            EXPECT_TRUE(demo.err.contains(QString::fromUtf8(kind.named))) << demo.err.toStdString();
            EXPECT_EQ(commandsOf(demo.err), commands) << demo.err.toStdString();
            EXPECT_EQ(heldBy(db, rows), before);
            try {
                app::OpenHospitalDatabase(ConnectionSetting::parse(setting, QStringLiteral("REHABMED_DATABASE")));
                ADD_FAILURE() << "the program's start made its tables";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(kind.named))) << e.message().toStdString();
                EXPECT_EQ(commandsOf(e.message()), commands) << e.message().toStdString();
                EXPECT_TRUE(e.isShownAsWritten());
            }
            EXPECT_EQ(heldBy(db, rows), before);

            const testkit::ShellRun typed = testkit::TypedInto(QStringLiteral("bash"), commands[0]);
            EXPECT_EQ(typed.status, 0) << commands[0].toStdString() << "\n" << typed.said().toStdString();
            EXPECT_EQ(heldBy(db, rows), before);
            // The new database, named by the command's last word.
            const QString made = commands[0].section(u' ', -1);
            EXPECT_NE(made, ShellWord(name));
            EXPECT_EQ(madeAs(*admin, made), "UTF8 owned by rehab") << commands[0].toStdString();
            QString madeSetting = server.settingOf(made, throughSocket);
            madeSetting.replace(QStringLiteral("postgres@"), QStringLiteral("rehab@"));
            const ToolRun added = tool(QStringLiteral("rehabmed-setup"), QStringList{madeSetting} + addUser("2001"),
                                       here.path(), kSecrets);
            EXPECT_EQ(added.status, 0) << added.err.toStdString();
            EXPECT_TRUE(added.out.endsWith(QStringLiteral("User 2001 is added.\n"))) << added.out.toStdString();
            admin->exec(QStringLiteral("DROP DATABASE %1").arg(SqlName(made)));
            for (const QString& sql : kind.after)
                db.exec(sql);
        }
    }
}

// On a cluster whose superuser is no system user (initdb -U dba), a command
// on this machine runs through sudo as the system user that runs the server
// and owns its socket, acting as the superuser role by --username; over TCP
// it names the role alone. Typed as printed, each does what it says: a new
// database beside the one refused, which is left as it was.
TEST(AnotherProgramsDatabase, CommandsOfAClusterWhoseSuperuserIsNoSystemUser)
{
    if (const std::string why = whyNoOwnServer(); !why.empty())
        GTEST_SKIP() << why;
    testkit::OwnServer server(QStringLiteral("dba"));
    if (!server.missing().isEmpty())
        GTEST_SKIP() << server.missing().toStdString();
    auto admin = Connection::open(ConnectionSetting::parse(server.setting(), QStringLiteral("test")));
    const struct {
        const char* name;
        bool throughSocket;
        const char* who;
        const char* runs;
    } cases[] = {
        {"socketed", true, "As the server's superuser dba, on this machine, through the system user postgres that runs "
                           "the server:",
         "sudo -u postgres createdb --host=%1 --port=%2 --username=dba --owner dba --encoding=UTF8 "
         "--template=template0 --locale=C.UTF-8 socketed_utf8"},
        {"networked", false, "As the server's superuser dba (each command asks for its password unless ~/.pgpass "
                             "holds it):",
         "createdb --host=%1 --port=%2 --username=dba --owner dba --encoding=UTF8 --template=template0 "
         "--locale=C.UTF-8 networked_utf8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        testkit::DatabaseInEncoding db(QStringLiteral("SQL_ASCII"), name, server.setting());
        db.close();
        const QStringList lines = testkit::OpeningRefusal(server.settingOf(name, c.throughSocket)).split(u'\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8(c.who))) << lines[0].toStdString();
        const QString host = c.throughSocket ? ShellWord(server.socketFolder()) : QStringLiteral("127.0.0.1");
        EXPECT_EQ(lines[1].toStdString(), QString::fromUtf8(c.runs).arg(host).arg(server.port()).toStdString());
        const testkit::ShellRun run = testkit::TypedInto(QStringLiteral("bash"), lines[1]);
        EXPECT_EQ(run.status, 0) << run.said().toStdString();
        EXPECT_EQ(madeAs(*admin, name), "SQL_ASCII owned by dba");
        EXPECT_EQ(madeAs(*admin, name + QStringLiteral("_utf8")), "UTF8 owned by dba");
    }
}

// The database a printed createdb makes is the setting's role's, whoever
// owned the one it replaces; a database that role may not make schemas in
// is refused before any secret is asked for, with the grant that lets it,
// which typed as printed lets the set-up go on. A connection through the
// socket, the role left to the client library, is named with its role.
TEST(AnotherProgramsDatabase, TheSettingsRoleOwnsWhatIsMadeAndIsGrantedWhatItLacks)
{
    if (const std::string why = whyNoOwnServer(); !why.empty())
        GTEST_SKIP() << why;
    testkit::OwnServer server;
    if (!server.missing().isEmpty())
        GTEST_SKIP() << server.missing().toStdString();
    QTemporaryDir here;
    auto admin = Connection::open(ConnectionSetting::parse(server.setting(), QStringLiteral("test")));
    admin->exec(QStringLiteral("CREATE ROLE hadm LOGIN"));
    const auto asHadm = [&](const QString& name, bool throughSocket) {
        return server.settingOf(name, throughSocket).replace(QStringLiteral("postgres@"), QStringLiteral("hadm@"));
    };

    // Empty, in SQL_ASCII, the superuser's: a new one beside it, hadm's.
    {
        testkit::DatabaseInEncoding db(QStringLiteral("SQL_ASCII"), QStringLiteral("good"), server.setting());
        db.close();
        const ToolRun refused = tool(QStringLiteral("rehabmed-setup"), QStringList{asHadm(QStringLiteral("good"), true)}
                                                                           + addUser("2001"),
                                     here.path());
        const QStringList commands = commandsOf(refused.err);
        ASSERT_EQ(commands.size(), 1) << refused.err.toStdString();
        EXPECT_TRUE(commands[0].contains(QStringLiteral(" createdb ")) && commands[0].contains(QStringLiteral(" --owner hadm ")))
            << commands[0].toStdString();
        const testkit::ShellRun run = testkit::TypedInto(QStringLiteral("bash"), commands[0]);
        EXPECT_EQ(run.status, 0) << run.said().toStdString();
        EXPECT_EQ(madeAs(*admin, QStringLiteral("good")), "SQL_ASCII owned by postgres");
        EXPECT_EQ(madeAs(*admin, QStringLiteral("good_utf8")), "UTF8 owned by hadm");
        // Through the socket with no role in the setting: PGUSER's.
        qputenv("PGUSER", "hadm");
        const ToolRun added = tool(QStringLiteral("rehabmed-setup"),
                                   QStringList{QStringLiteral("postgresql:///good_utf8?host=%1&port=%2")
                                                   .arg(server.socketFolder())
                                                   .arg(server.port())}
                                       + addUser("2001"),
                                   here.path(), kSecrets);
        qunsetenv("PGUSER");
        EXPECT_EQ(added.status, 0) << added.err.toStdString();
        EXPECT_TRUE(added.out.startsWith(QStringLiteral("The hospital database's tables were made in PostgreSQL: "
                                                        "hadm@%1:%2/good_utf8; it holds no data yet.\n")
                                             .arg(server.socketFolder())
                                             .arg(server.port())))
            << added.out.toStdString();
    }

    // In UTF-8, the superuser's, hadm without the right to make schemas there.
    admin->exec(QStringLiteral("CREATE DATABASE pgowned"));
    const QString pgowned = asHadm(QStringLiteral("pgowned"), false);
    const ToolRun refused = tool(QStringLiteral("rehabmed-setup"), QStringList{pgowned} + addUser("2001"), here.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("The database user hadm may not make the program's tables in "
                                                      "the PostgreSQL database pgowned named by the database setting "
                                                      "given on the command line (%1): the database is postgres's")
                                           .arg(pgowned)))
        << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains(QStringLiteral("password of"))) << "asked for a secret";
    const QStringList commands = commandsOf(refused.err);
    ASSERT_EQ(commands.size(), 1) << refused.err.toStdString();
    EXPECT_EQ(commands[0].toStdString(), QStringLiteral("psql --host=127.0.0.1 --port=%1 --username=postgres "
                                                        "--no-psqlrc --dbname=postgres -v ON_ERROR_STOP=1 -c 'GRANT "
                                                        "CREATE ON DATABASE \"pgowned\" TO \"hadm\"'")
                                             .arg(server.port())
                                             .toStdString());
    EXPECT_EQ(admin->scalar(QStringLiteral("SELECT has_database_privilege('hadm', 'pgowned', 'CREATE')")).toBool(), false);
    const testkit::ShellRun granted = testkit::TypedInto(QStringLiteral("bash"), commands[0]);
    EXPECT_EQ(granted.status, 0) << granted.said().toStdString();
    const ToolRun added = tool(QStringLiteral("rehabmed-setup"), QStringList{pgowned} + addUser("2001"), here.path(),
                               kSecrets);
    EXPECT_EQ(added.status, 0) << added.err.toStdString();
    EXPECT_TRUE(added.out.endsWith(QStringLiteral("User 2001 is added.\n"))) << added.out.toStdString();
}
