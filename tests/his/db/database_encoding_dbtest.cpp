// A PostgreSQL database that is not in UTF8 (made by createdb on a server
// whose default is LATIN1 or SQL_ASCII) is refused by name as it is opened,
// before anything is made or changed in it. The commands the refusal gives,
// typed as printed into a shell on a server of the test's own, do what it
// says there and nothing anywhere else: a database made again or beside it
// in UTF-8; a hospital database moved into UTF-8 with every text whole, its
// texts in Latin-1 read as Latin-1; a move that cannot carry a text or a
// property of the database stopped with nothing changed, naming it.
#include "app/DatabaseBootstrap.h"
#include "his/db/Connection.h"
#include "his/db/Schema.h"
#include "his/db/demo/DemoHospital.h"
#include "his/db/setup/Installation.h"
#include "his/servercommands/Utf8Commands.h"
#include "platform/text/Quoting.h"
#include "testkit/OwnServer.h"
#include "testkit/TestDatabase.h"
#include "testkit/TypedIntoShell.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <utility>

#include <unistd.h>

using namespace his::db;
using namespace his::dbsetting;
using namespace platform::text;
using namespace his::servercommands;

namespace {

class DatabaseEncoding : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testkit::TestDatabase::onPostgreSQL())
            GTEST_SKIP() << "a database's encoding is PostgreSQL's";
    }
    // A name of its own per test, with a blank and an apostrophe: every
    // command the refusal gives must quote it.
    static QString nameFor(const char* what)
    {
        return QStringLiteral("rehab %1's %2").arg(QString::fromLatin1(what)).arg(QCoreApplication::applicationPid());
    }
};

using testkit::ShellRun;

// Typed into `shell` (testkit::TypedInto) with the client programs' own
// defaults (PGHOST, PGPORT, PGUSER, PGDATABASE) naming another server: a
// command that did not name the setting's would act there.
ShellRun typedInto(const QString& shell, const QString& text, const ConnectionSetting& elsewhere)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PGHOST"), elsewhere.host);
    env.insert(QStringLiteral("PGPORT"), QString::number(elsewhere.port));
    env.insert(QStringLiteral("PGUSER"), elsewhere.user);
    env.insert(QStringLiteral("PGDATABASE"), QStringLiteral("postgres"));
    return testkit::TypedInto(shell, text, env);
}

// Whether every client program the text runs names the server: its socket
// folder or host, then its port.
bool namesTheServer(const QString& text, const QString& host, int port)
{
    static const QRegularExpression program(QStringLiteral("\\b(createdb|dropdb|psql|pg_dump|pg_restore) "));
    const QString server = QStringLiteral("--host=%1 --port=%2 ").arg(ShellWord(host)).arg(port);
    int programs = 0;
    for (auto it = program.globalMatch(text); it.hasNext(); ++programs) {
        const auto m = it.next();
        if (text.mid(m.capturedEnd(), server.size()) != server)
            return false;
    }
    return programs > 0;
}

} // namespace

// Empty, as createdb left it, or holding another program's table: refused
// naming its encoding and the command that makes one in UTF-8, and left as
// it was, whether the program or its set-up opens it.
TEST_F(DatabaseEncoding, ADatabaseNotInUtf8IsRefusedByNameAndLeftAsItWas)
{
    const struct {
        const char* encoding;
        bool otherTable;
        const char* says;
    } cases[] = {
        {"LATIN1", false, "cannot hold every character the program takes"},
        {"SQL_ASCII", false, "measures a text in bytes, not characters"},
        {"LATIN1", true, "It holds objects of another program, left as they are: table public.notes."},
        {"WIN1252", false, "cannot hold every character the program takes"},
    };
    const ConnectionSetting server =
        ConnectionSetting::parse(qEnvironmentVariable("REHABMED_TEST_PG"), QStringLiteral("REHABMED_TEST_PG"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + (c.otherTable ? " with another's table" : " empty"));
        testkit::DatabaseInEncoding db(QString::fromLatin1(c.encoding), nameFor("enc"));
        if (c.otherTable)
            db.exec(QStringLiteral("CREATE TABLE notes (line TEXT)"));
        const int tables = db.tables();
        const QString refusal = testkit::OpeningRefusal(db.settingText());
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("The PostgreSQL database %1 named by the database setting "
                                                      "REHABMED_DATABASE (%2) keeps its texts in %3, ")
                                           .arg(db.name(), db.settingText(), QString::fromLatin1(c.encoding))))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.says))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("Nothing was changed."))) << refusal.toStdString();
        const QString made = c.otherTable ? db.name() + QStringLiteral("_utf8") : db.name();
        const QString onServer = QStringLiteral("sudo -u postgres %2 --host=%1 --port=%3 ").arg(server.host);
        const QString create = onServer.arg(QStringLiteral("createdb")).arg(server.port)
                               + QStringLiteral("--owner postgres --encoding=UTF8 --template=template0 --locale=C.UTF-8 ")
                               + ShellWord(made);
        const QString drop = onServer.arg(QStringLiteral("dropdb")).arg(server.port) + ShellWord(made);
        EXPECT_TRUE(refusal.endsWith(QStringLiteral("As the server's superuser postgres, on this machine:\n")
                                     + (c.otherTable ? create : drop + QStringLiteral(" && ") + create)))
            << refusal.toStdString();

        // The program's start opens it so.
        try {
            app::OpenHospitalDatabase(ConnectionSetting::parse(db.settingText(), QStringLiteral("REHABMED_DATABASE")));
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), refusal);
            EXPECT_TRUE(e.isShownAsWritten());
        }
        EXPECT_EQ(db.tables(), tables);
        EXPECT_EQ(db.schemas(), 0);
    }
    // The same in UTF8 is taken.
    testkit::EmptyDatabase utf8;
    EXPECT_EQ(testkit::OpeningRefusal(utf8.settingText()), QString());
}

// The commands of each refusal, typed as printed into bash or sh on a
// server of the test's own (its own port, reached over TCP or through its
// socket folder), with the client programs' defaults naming the shared test
// server, which holds a database of the same name: they do what the
// refusal says on the setting's server, and nothing on the other. A move
// that fails at any step (the dump, making the new database, renaming)
// leaves the old database as it was and drops only the new one it made.
TEST_F(DatabaseEncoding, TheCommandsARefusalGivesDoWhatItSaysOnTheSettingsServerAlone)
{
    testkit::OwnServer server;
    if (!server.missing().isEmpty())
        GTEST_SKIP() << server.missing().toStdString();
    // On this machine the commands run through sudo as postgres, which only
    // root may do without a password.
    const bool sudo = ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("sudo")).isEmpty();
    const ConnectionSetting shared =
        ConnectionSetting::parse(qEnvironmentVariable("REHABMED_TEST_PG"), QStringLiteral("REHABMED_TEST_PG"));
    auto sharedAdmin = Connection::open(shared);
    auto ownAdmin = Connection::open(ConnectionSetting::parse(server.setting(), QStringLiteral("test")));
    // "" when the server has no database of that name.
    const auto encodingOf = [&](const QString& name) {
        return ownAdmin->scalar(QStringLiteral("SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = ?"),
                                {name})
            .toString()
            .toStdString();
    };
    // The tables of a database in UTF8 (-1 when it cannot be opened).
    const auto tablesIn = [&](const QString& setting) {
        try {
            auto c = Connection::open(ConnectionSetting::parse(setting, QStringLiteral("test")));
            return c->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname NOT IN "
                                            "('pg_catalog', 'information_schema')"))
                .toInt();
        } catch (const DbError& e) {
            ADD_FAILURE() << e.message().toStdString();
            return -1;
        }
    };

    enum class Holds { Nothing, AnotherTable, Hospital, HospitalWithLatin1 };
    // What stops a move at a step after the dump, tried before the move
    // that then goes through: a database already under the new one's name
    // (the first step, which makes it, fails, and that database is another's
    // to keep), or a session still in the database (the renaming fails).
    enum class Stops { Nothing, NewNameTaken, SessionOpen };
    const struct {
        const char* name;
        const char* encoding;
        Holds holds;
        bool throughSocket;
        const char* shell;
        Stops stops = Stops::Nothing;
    } cases[] = {
        {"o'brien", "LATIN1", Holds::Nothing, false, "bash"},
        {"st. luke's $HOME!", "SQL_ASCII", Holds::Nothing, true, "sh"},
        {"-ward \"3\"", "LATIN1", Holds::AnotherTable, false, "sh"},
        {"o'brien", "LATIN1", Holds::Hospital, true, "bash"},
        {"ward=3's", "SQL_ASCII", Holds::Hospital, false, "sh"},
        {"o'brien", "SQL_ASCII", Holds::HospitalWithLatin1, true, "bash"},
        {"o'brien", "SQL_ASCII", Holds::HospitalWithLatin1, false, "sh"},
        {"o'brien", "LATIN1", Holds::Hospital, false, "bash", Stops::NewNameTaken},
        {"-o'brien", "LATIN1", Holds::Hospital, false, "sh", Stops::SessionOpen},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(QStringLiteral("%1 in %2, %3, typed into %4%5")
                         .arg(name, QLatin1String(c.encoding),
                              c.throughSocket ? QStringLiteral("through the socket") : QStringLiteral("over TCP"),
                              QLatin1String(c.shell),
                              c.stops == Stops::NewNameTaken  ? QStringLiteral(", the new one's name taken first")
                              : c.stops == Stops::SessionOpen ? QStringLiteral(", a session in it first")
                                                              : QString())
                         .toStdString());
        if (c.throughSocket && !sudo) {
            std::printf("(a case through the socket skipped: sudo -u postgres needs root and sudo)\n");
            continue;
        }
        // The database of that name on the other server, which must stay as it is.
        sharedAdmin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(SqlName(name)));
        sharedAdmin->exec(QStringLiteral("CREATE DATABASE %1").arg(SqlName(name)));
        QUrl otherUrl(qEnvironmentVariable("REHABMED_TEST_PG"));
        otherUrl.setPath(u'/' + name);
        const QString other = otherUrl.toString(QUrl::FullyEncoded);
        Connection::open(ConnectionSetting::parse(other, QStringLiteral("test")))
            ->exec(QStringLiteral("CREATE TABLE elsewhere (n INTEGER)"));

        testkit::DatabaseInEncoding db(QString::fromLatin1(c.encoding), name, server.setting());
        const QString setting = server.settingOf(name, c.throughSocket);
        if (c.holds == Holds::AnotherTable)
            db.exec(QStringLiteral("CREATE TABLE notes (line TEXT)"));
        if (c.holds == Holds::Hospital || c.holds == Holds::HospitalWithLatin1) {
            db.makeHospitalOfSchema(10);
            db.exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, Status) "
                                   "VALUES ('1001', 'PEÑA', 'JOSÉ', 'A')"));
        }
        // Another program wrote Latin-1 into the database that checks nothing.
        if (c.holds == Holds::HospitalWithLatin1)
            db.exec(QStringLiteral("UPDATE password.tbpasswordmain SET Firstname = "
                                   "'JOS' || convert_from('\\xc9'::bytea, 'SQL_ASCII')"));
        const int tables = db.tables();

        const QString refusal = testkit::OpeningRefusal(setting);
        db.close();
        const QStringList lines = refusal.split(u'\n');
        ASSERT_GE(lines.size(), 2) << refusal.toStdString();
        EXPECT_TRUE(lines[0].endsWith(c.throughSocket ? QStringLiteral("As the server's superuser postgres, on this "
                                                                       "machine:")
                                                      : QStringLiteral("As the server's superuser postgres (each command "
                                                                       "asks for its password unless ~/.pgpass holds "
                                                                       "it):")))
            << refusal.toStdString();
        const QString host = c.throughSocket ? server.socketFolder() : QStringLiteral("127.0.0.1");
        for (const QString& command : lines.mid(1))
            EXPECT_TRUE(namesTheServer(command, host, server.port())) << command.toStdString();
        const QString shell = QString::fromLatin1(c.shell);

        if (c.holds == Holds::HospitalWithLatin1) {
            // Named in the refusal, and read as Latin-1 by the move itself.
            EXPECT_TRUE(lines[0].contains(QStringLiteral("password.tbpasswordmain.firstname (1 row, such as "
                                                         "\"JOS\\xC9\"). The move reads each of them as Latin-1")))
                << refusal.toStdString();
            EXPECT_EQ(lines.size(), 2) << refusal.toStdString();
        }
        if (c.stops != Stops::Nothing) {
            const QString made = NameBeside(name, QStringLiteral("_utf8"));
            const QString madeSetting = server.settingOf(made, false);
            if (c.stops == Stops::NewNameTaken) {
                ownAdmin->exec(QStringLiteral("CREATE DATABASE %1").arg(SqlName(made)));
                Connection::open(ConnectionSetting::parse(madeSetting, QStringLiteral("test")))
                    ->exec(QStringLiteral("CREATE TABLE kept (n INTEGER)"));
            } else {
                EXPECT_EQ(db.tables(), tables);  // the test's session, open again
            }
            const ShellRun stopped = typedInto(shell, lines.last(), shared);
            EXPECT_NE(stopped.status, 0) << stopped.said().toStdString();
            EXPECT_TRUE(stopped.said().contains(c.stops == Stops::NewNameTaken ? QStringLiteral("already exists")
                                                                               : QStringLiteral("other users")))
                << stopped.said().toStdString();
            EXPECT_EQ(encodingOf(name), c.encoding);
            EXPECT_EQ(encodingOf(NameBeside(name, u'_' + QString::fromLatin1(c.encoding).toLower())), "");
            EXPECT_EQ(db.tables(), tables);
            db.close();
            if (c.stops == Stops::NewNameTaken) {
                EXPECT_EQ(tablesIn(madeSetting), 1) << "the database under the new one's name was dropped";
                ownAdmin->exec(QStringLiteral("DROP DATABASE %1").arg(SqlName(made)));
            } else {
                EXPECT_EQ(encodingOf(made), "") << "the new one left behind";
            }
        }
        const ShellRun run = typedInto(shell, lines.last(), shared);
        EXPECT_EQ(run.status, 0) << lines.last().toStdString() << "\n" << run.said().toStdString();

        switch (c.holds) {
        case Holds::Nothing:
            EXPECT_EQ(encodingOf(name), "UTF8");
            EXPECT_EQ(tablesIn(setting), 0);
            EXPECT_EQ(testkit::OpeningRefusal(setting).toStdString(), "");
            break;
        case Holds::AnotherTable:
            EXPECT_EQ(encodingOf(name), c.encoding);
            EXPECT_EQ(db.tables(), tables);
            EXPECT_EQ(encodingOf(name + QStringLiteral("_utf8")), "UTF8");
            break;
        case Holds::Hospital:
        case Holds::HospitalWithLatin1: {
            EXPECT_EQ(encodingOf(name), "UTF8");
            EXPECT_EQ(encodingOf(NameBeside(name, u'_' + QString::fromLatin1(c.encoding).toLower())), c.encoding);
            EXPECT_EQ(encodingOf(NameBeside(name, QStringLiteral("_utf8"))), "");
            app::OpenedDatabase opened =
                app::OpenHospitalDatabase(ConnectionSetting::parse(setting, QStringLiteral("REHABMED_DATABASE")));
            EXPECT_EQ(schemaVersion(*opened.connection), latestSchemaVersion());
            EXPECT_EQ(opened.connection
                          ->scalar(QStringLiteral("SELECT Lastname || ', ' || Firstname FROM password.tbpasswordmain "
                                                  "WHERE employeeid = '1001'"))
                          .toString()
                          .toStdString(),
                      "PEÑA, JOSÉ");
            break;
        }
        }
        // The other server's database of that name is as it was.
        EXPECT_EQ(tablesIn(other), 1);
        sharedAdmin->exec(QStringLiteral("DROP DATABASE %1").arg(SqlName(name)));
    }
}

// A database holding the demo hospital is refused by the set-up with the
// command that makes a new, empty one in UTF-8 beside it, owned by the role
// the setting logs in as; typed as printed, it does so on the setting's
// server.
TEST_F(DatabaseEncoding, TheDemoRefusalsCommandMakesAnEmptyDatabaseOnTheSettingsServer)
{
    testkit::OwnServer server;
    if (!server.missing().isEmpty())
        GTEST_SKIP() << server.missing().toStdString();
    const ConnectionSetting shared =
        ConnectionSetting::parse(qEnvironmentVariable("REHABMED_TEST_PG"), QStringLiteral("REHABMED_TEST_PG"));
    auto ownAdmin = Connection::open(ConnectionSetting::parse(server.setting(), QStringLiteral("test")));
    const QString demoName = QStringLiteral("the demo's");
    ownAdmin->exec(QStringLiteral("CREATE DATABASE %1").arg(SqlName(demoName)));
    QString refusal;
    {
        auto demo = Connection::open(ConnectionSetting::parse(server.settingOf(demoName, false), QStringLiteral("test")));
        upgradeSchema(*demo);
        demo::BuildDemoHospital(*demo, testkit::TestDatabase::demoOptions());
        try {
            setup::RefuseDemo(*demo);
        } catch (const DbError& e) {
            refusal = e.message();
        }
    }
    const QStringList lines = refusal.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << refusal.toStdString();
    EXPECT_TRUE(namesTheServer(lines[1], QStringLiteral("127.0.0.1"), server.port())) << lines[1].toStdString();
    const ShellRun run = typedInto(QStringLiteral("bash"), lines[1], shared);
    EXPECT_EQ(run.status, 0) << lines[1].toStdString() << "\n" << run.said().toStdString();
    EXPECT_EQ(ownAdmin
                  ->scalar(QStringLiteral("SELECT pg_encoding_to_char(encoding) || ' ' || pg_get_userbyid(datdba) "
                                          "FROM pg_database WHERE datname = 'hospital'"))
                  .toString()
                  .toStdString(),
              "UTF8 postgres");
    EXPECT_EQ(testkit::OpeningRefusal(server.settingOf(QStringLiteral("hospital"), false)).toStdString(), "");
}

// A hospital database in SQL_ASCII, as another program left it: texts in
// Latin-1, one that fills its column in characters (30 É of 36, in a
// VARCHAR(40) that counts bytes there) and one partly in UTF-8, a table of
// its own with an identity, a computed column and a reference to it, under
// names that need quoting; and the database's owner, access list, settings,
// connection limit and comment. The refusal names the text partly in UTF-8
// and gives no command; once mended, the printed move stops with nothing
// changed at such a text written again, and at a right it cannot carry;
// then it carries every text and every property of the database.
TEST_F(DatabaseEncoding, TheMoveCarriesEveryTextAndTheDatabasesPropertiesOrStopsNamingWhatItCannot)
{
    testkit::OwnServer server;
    if (!server.missing().isEmpty())
        GTEST_SKIP() << server.missing().toStdString();
    const ConnectionSetting shared =
        ConnectionSetting::parse(qEnvironmentVariable("REHABMED_TEST_PG"), QStringLiteral("REHABMED_TEST_PG"));
    auto ownAdmin = Connection::open(ConnectionSetting::parse(server.setting(), QStringLiteral("test")));
    for (const char* role : {"hadm", "nurse", "rehab's"})
        ownAdmin->exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(SqlName(QString::fromUtf8(role))));
    const QString name = QStringLiteral("-ward's 1");
    const QString kept = NameBeside(name, QStringLiteral("_sql_ascii"));
    const QString made = NameBeside(name, QStringLiteral("_utf8"));
    const QString table = QStringLiteral("public.%1").arg(SqlName(QStringLiteral("extra's \"$(notes)\" *")));
    const QString note = SqlName(QStringLiteral("note's \"$x\""));

    testkit::DatabaseInEncoding db(QStringLiteral("SQL_ASCII"), name, server.setting());
    db.makeHospitalOfSchema(10);
    // Bytes as another program wrote them.
    const auto bytes = [](const char* hex) {
        return QStringLiteral("convert_from('\\x%1'::bytea, 'SQL_ASCII')").arg(QString::fromLatin1(hex));
    };
    const QString fills = QStringLiteral("c9").repeated(30) + QStringLiteral("414243444546");
    const char* mixed = "5468c3a972617069737420e974c3a9";  // "Th\xC3\xA9rapist \xE9t\xC3\xA9"
    const char* mended = "5468c3a972617069737420c3a974c3a9";
    db.exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, Position, Status) "
                           "VALUES ('1001', %1, %2, %3, 'A'), ('1002', %4, 'ANA', 'NURSE', 'A')")
                .arg(bytes(fills.toLatin1().constData()), bytes("4a4f53c9"), bytes(mixed), bytes("5045c39141")));
    db.exec(QStringLiteral("CREATE TABLE %1 (n INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY, %2 VARCHAR(5), "
                           "twice INTEGER GENERATED ALWAYS AS (n * 2) STORED)")
                .arg(table, note));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, note, bytes("c9c9c9c9c9")));
    db.exec(QStringLiteral("CREATE TABLE public.beside (n INTEGER REFERENCES %1, remark TEXT)").arg(table));
    db.exec(QStringLiteral("INSERT INTO public.beside VALUES (1, 'first')"));
    const QString database = SqlName(name);
    for (const QString& statement :
         {QStringLiteral("ALTER DATABASE %1 OWNER TO \"rehab's\""), QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC"),
          QStringLiteral("GRANT CONNECT ON DATABASE %1 TO hadm"), QStringLiteral("ALTER DATABASE %1 SET work_mem = '8MB'"),
          QStringLiteral("ALTER ROLE hadm IN DATABASE %1 SET statement_timeout = '5s'"),
          QStringLiteral("ALTER DATABASE %1 CONNECTION LIMIT 20"),
          QStringLiteral("COMMENT ON DATABASE %1 IS 'The department''s records'")})
        ownAdmin->exec(statement.arg(database));

    // The database's properties, as a line: owner, access list, limit, comment, settings.
    const auto properties = [&](const QString& of) {
        return ownAdmin
            ->scalar(QStringLiteral(
                         "SELECT pg_get_userbyid(datdba) || ' ' || datacl::text || ' ' || datconnlimit || ' ' || "
                         "shobj_description(d.oid, 'pg_database') || ' ' || (SELECT string_agg(COALESCE("
                         "pg_get_userbyid(NULLIF(setrole, 0)), '') || ':' || array_to_string(setconfig, ','), ' ' "
                         "ORDER BY setrole) FROM pg_db_role_setting WHERE setdatabase = d.oid) "
                         "FROM pg_database d WHERE datname = ?"),
                     {of})
            .toString()
            .toStdString();
    };
    const std::string before = properties(name);
    EXPECT_EQ(before, "rehab's {\"\\\"rehab's\\\"=CTc/\\\"rehab's\\\"\",\"hadm=c/\\\"rehab's\\\"\"} 20 The "
                      "department's records :work_mem=8MB hadm:statement_timeout=5s");
    const auto encodingOf = [&](const QString& of) {
        return ownAdmin->scalar(QStringLiteral("SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = ?"), {of})
            .toString()
            .toStdString();
    };
    const auto leftAsItWas = [&] {
        EXPECT_EQ(encodingOf(name), "SQL_ASCII");
        EXPECT_EQ(encodingOf(kept), "");
        EXPECT_EQ(encodingOf(made), "") << "the new one left behind";
        EXPECT_EQ(properties(name), before);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT encode(convert_to(Firstname || Lastname, 'SQL_ASCII'), 'hex') FROM "
                                           "password.tbpasswordmain WHERE employeeid = '1001'"))
                      .toString(),
                  QStringLiteral("4a4f53c9") + fills);
        db.close();
    };
    const QString setting = server.settingOf(name, false);

    // Partly in UTF-8: named, and no command.
    const QString refusal = testkit::OpeningRefusal(setting);
    std::printf("The refusal of a text partly in UTF-8:\n%s\n", qPrintable(refusal));
    EXPECT_FALSE(refusal.contains(u'\n')) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("It holds texts partly in UTF-8 and partly in another encoding, which "
                                                "cannot be read one way: password.tbpasswordmain.position (1 row, such "
                                                "as \"Thérapist \\xE9té\"). The move would stop at them, and nothing "
                                                "converts them")))
        << refusal.toStdString();
    leftAsItWas();

    // Mended by hand: the move is given, the texts in Latin-1 named.
    db.exec(QStringLiteral("UPDATE password.tbpasswordmain SET Position = %1").arg(bytes(mended)));
    const QStringList lines = testkit::OpeningRefusal(setting).split(u'\n');
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(
        "encoding: password.tbpasswordmain.lastname (1 row, such as \"%1ABCDEF\"), password.tbpasswordmain.firstname (1 "
        "row, such as \"JOS\\xC9\"), public.extra's \"$(notes)\" *.note's \"$x\" (1 row, such as \"%2\"). The move reads "
        "each of them as Latin-1")
                                      .arg(QStringLiteral("\\xC9").repeated(30), QStringLiteral("\\xC9").repeated(5))))
        << lines[0].toStdString();
    EXPECT_TRUE(namesTheServer(lines[1], QStringLiteral("127.0.0.1"), server.port())) << lines[1].toStdString();

    // Written again after the refusal, as another program would: the move stops at it.
    db.exec(QStringLiteral("UPDATE password.tbpasswordmain SET Position = %1 WHERE employeeid = '1002'").arg(bytes(mixed)));
    leftAsItWas();
    ShellRun stopped = typedInto(QStringLiteral("sh"), lines[1], shared);
    std::printf("The move at a text partly in UTF-8:\n%s\n", qPrintable(stopped.said()));
    EXPECT_NE(stopped.status, 0);
    EXPECT_TRUE(stopped.said().contains(QStringLiteral("password.tbpasswordmain.position holds a text partly in UTF-8 "
                                                       "and partly in another encoding, which cannot be read one way "
                                                       "(its bytes in hex: %1)")
                                            .arg(QString::fromLatin1(mixed))))
        << stopped.said().toStdString();
    leftAsItWas();

    // A right given by another role than the owner: the move stops, saying so.
    db.exec(QStringLiteral("UPDATE password.tbpasswordmain SET Position = %1").arg(bytes(mended)));
    db.exec(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO hadm WITH GRANT OPTION").arg(database));
    db.exec(QStringLiteral("SET ROLE hadm"));
    db.exec(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO nurse").arg(database));
    db.exec(QStringLiteral("RESET ROLE"));
    const std::string granted = properties(name);
    db.close();
    stopped = typedInto(QStringLiteral("bash"), lines[1], shared);
    std::printf("The move at a right it cannot carry:\n%s\n", qPrintable(stopped.said()));
    EXPECT_NE(stopped.status, 0);
    EXPECT_TRUE(stopped.said().contains(QStringLiteral("The move cannot carry the access list of database -ward's 1")))
        << stopped.said().toStdString();
    EXPECT_EQ(encodingOf(made), "");
    EXPECT_EQ(properties(name), granted);
    db.exec(QStringLiteral("SET ROLE hadm"));
    db.exec(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM nurse").arg(database));
    db.exec(QStringLiteral("RESET ROLE"));
    db.exec(QStringLiteral("REVOKE GRANT OPTION FOR CONNECT ON DATABASE %1 FROM hadm").arg(database));
    leftAsItWas();

    // The move as printed: every text whole, every property carried.
    const ShellRun run = typedInto(QStringLiteral("sh"), lines[1], shared);
    ASSERT_EQ(run.status, 0) << run.said().toStdString();
    EXPECT_EQ(encodingOf(name), "UTF8");
    EXPECT_EQ(encodingOf(kept), "SQL_ASCII");
    EXPECT_EQ(encodingOf(made), "");
    EXPECT_EQ(properties(name), before);
    EXPECT_EQ(properties(kept), before);
    EXPECT_FALSE(ownAdmin->scalar(QStringLiteral("SELECT has_database_privilege('nurse', ?, 'CONNECT') OR "
                                                 "has_database_privilege('nurse', ?, 'TEMPORARY')"),
                                  {name, name})
                     .toBool())
        << "PUBLIC may connect";
    auto moved = Connection::open(ConnectionSetting::parse(setting, QStringLiteral("test")));
    EXPECT_EQ(moved->scalar(QStringLiteral("SELECT string_agg(employeeid || ' ' || Lastname || ', ' || Firstname || ' ' "
                                           "|| Position, ' | ' ORDER BY employeeid) FROM password.tbpasswordmain"))
                  .toString(),
              QStringLiteral("1001 %1ABCDEF, JOSÉ Thérapist été | 1002 PEÑA, ANA Thérapist été").arg(QString(30, u'É')));
    EXPECT_EQ(moved->scalar(QStringLiteral("SELECT %1 || ' ' || twice FROM %2").arg(note, table)).toString(),
              QStringLiteral("ÉÉÉÉÉ 2"));
    EXPECT_EQ(moved->scalar(QStringLiteral("INSERT INTO %1 (%2) VALUES ('Ñ') RETURNING n").arg(table, note)).toInt(), 2);
    EXPECT_EQ(moved->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE contype = 'f'")).toInt(), 1);
    EXPECT_EQ(moved->scalar(QStringLiteral("SELECT remark FROM public.beside")).toString(), QStringLiteral("first"));
}

namespace {

// The code point of the UTF-8 sequence at bytes[i] and its length, decoded
// by the letter of RFC 3629 (no overlong form, no surrogate, none past
// U+10FFFF); length 0 when none begins there.
std::pair<char32_t, int> utf8At(const QByteArray& bytes, qsizetype i)
{
    const auto b = [&](qsizetype k) { return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u; };
    const unsigned lead = b(i);
    const int length = lead < 0x80 ? 1 : lead >= 0xC0 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                     : lead >= 0xF0 && lead < 0xF8 ? 4 : 0;
    if (length == 0 || lead == 0)
        return {0, 0};
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return {0, 0};
        code = (code << 6) | (b(i + k) & 0x3F);
    }
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {0, 0};
    return {code, length};
}

enum class Reading { Utf8, Latin1, Mixed };

// How the move reads stored bytes: whole UTF-8 as UTF-8; with no UTF-8
// sequence of two bytes or more, as Latin-1; else it cannot.
Reading readingOf(const QByteArray& bytes)
{
    bool whole = true, sequence = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int length = utf8At(bytes, i).second;
        sequence = sequence || length >= 2;
        whole = whole && length > 0;
        if (whole && length > 1)
            i += length - 1;
    }
    return whole ? Reading::Utf8 : sequence ? Reading::Mixed : Reading::Latin1;
}

// A text another program may have written: ASCII, bytes above it, whole
// sequences of UTF-8 of every length, and sequences cut short, overlong, of
// a surrogate or past U+10FFFF.
QByteArray generatedText(std::mt19937& random)
{
    static const char* const broken[] = {"\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                         "\xF5\x80\x80\x80", "\xFF", "\xC3", "\xE2\x82", "\x80", "\xBF\xBF"};
    QByteArray out;
    const int pieces = std::uniform_int_distribution<int>(0, 12)(random);
    for (int p = 0; p < pieces; ++p) {
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
        case 0:
            out += static_cast<char>(std::uniform_int_distribution<int>(0x20, 0x7E)(random));
            break;
        case 1:
            out += static_cast<char>(std::uniform_int_distribution<int>(0x80, 0xFF)(random));
            break;
        case 2: {
            static const char32_t from[] = {0x80, 0x800, 0xE000, 0x10000};
            static const char32_t to[] = {0x7FF, 0xD7FF, 0xFFFD, 0x10FFFF};
            const int k = std::uniform_int_distribution<int>(0, 3)(random);
            const char32_t c = std::uniform_int_distribution<quint32>(from[k], to[k])(random);
            out += QString::fromUcs4(&c, 1).toUtf8();
            break;
        }
        case 3:
            out += broken[std::uniform_int_distribution<int>(0, std::size(broken) - 1)(random)];
            break;
        default:
            out += "ab";
        }
    }
    return out;
}

} // namespace

// Generated texts, each read by the rule (readingOf), in a column as wide
// in bytes as the longest (48 bytes in Latin-1 take up to 96 in UTF-8): the
// refusal counts those partly in UTF-8, and once they are gone the printed
// move carries every other one as the rule reads it.
TEST_F(DatabaseEncoding, TheMoveReadsEveryGeneratedTextByTheRule)
{
    testkit::OwnServer server;
    if (!server.missing().isEmpty())
        GTEST_SKIP() << server.missing().toStdString();
    const unsigned seed = qEnvironmentVariableIsSet("REHABMED_SEED") ? qEnvironmentVariableIntValue("REHABMED_SEED")
                                                                     : std::random_device{}();
    constexpr int kTexts = 600;
    std::printf("%d generated texts, seed %u (REHABMED_SEED=%u repeats them)\n", kTexts, seed, seed);
    std::mt19937 random(seed);
    const ConnectionSetting shared =
        ConnectionSetting::parse(qEnvironmentVariable("REHABMED_TEST_PG"), QStringLiteral("REHABMED_TEST_PG"));
    const QString name = QStringLiteral("generated");
    testkit::DatabaseInEncoding db(QStringLiteral("SQL_ASCII"), name, server.setting());
    db.makeHospitalOfSchema(10);
    db.exec(QStringLiteral("CREATE TABLE public.texts (n INTEGER PRIMARY KEY, t VARCHAR(48))"));
    QList<QByteArray> texts;
    int mixed = 0, latin1 = 0;
    for (int n = 0; n < kTexts; ++n) {
        texts << generatedText(random);
        mixed += readingOf(texts.back()) == Reading::Mixed;
        latin1 += readingOf(texts.back()) == Reading::Latin1;
        db.exec(QStringLiteral("INSERT INTO public.texts VALUES (%1, convert_from('\\x%2'::bytea, 'SQL_ASCII'))")
                    .arg(n)
                    .arg(QString::fromLatin1(texts.back().toHex())));
    }
    ASSERT_GT(mixed, 0);
    ASSERT_GT(latin1, 0);
    const QString setting = server.settingOf(name, false);
    const QString refusal = testkit::OpeningRefusal(setting);
    EXPECT_TRUE(refusal.contains(QStringLiteral("one way: public.texts.t (%1 rows, such as").arg(mixed)))
        << refusal.toStdString();
    EXPECT_FALSE(refusal.contains(u'\n')) << refusal.toStdString();

    for (int n = 0; n < kTexts; ++n)
        if (readingOf(texts[n]) == Reading::Mixed)
            db.exec(QStringLiteral("DELETE FROM public.texts WHERE n = %1").arg(n));
    const QStringList lines = testkit::OpeningRefusal(setting).split(u'\n');
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("encoding: public.texts.t (%1 rows, such as").arg(latin1)))
        << lines[0].toStdString();
    db.close();
    const ShellRun run = typedInto(QStringLiteral("sh"), lines[1], shared);
    ASSERT_EQ(run.status, 0) << run.said().toStdString();
    auto moved = Connection::open(ConnectionSetting::parse(setting, QStringLiteral("test")));
    const RowSet rows = moved->query(QStringLiteral("SELECT n, t FROM public.texts ORDER BY n"));
    EXPECT_EQ(rows.rowCount(), kTexts - mixed);
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QByteArray& stored = texts[rows.value(r, 0).toInt()];
        const QString expected =
            readingOf(stored) == Reading::Utf8 ? QString::fromUtf8(stored) : QString::fromLatin1(stored);
        EXPECT_EQ(rows.text(r, 1), expected) << "stored as " << stored.toHex().toStdString();
    }
}
