// A PostgreSQL database that is not in UTF8 (made by createdb on a server
// whose default is LATIN1 or SQL_ASCII) is refused by name as it is opened,
// before anything is made or changed in it. The commands the refusal gives,
// typed as printed into a shell on a server of the test's own, do what it
// says there and nothing anywhere else: a database made again or beside it
// in UTF-8; a hospital database moved into UTF-8 with every text whole, its
// texts in Latin-1 read as Latin-1; a move that cannot carry a text or a
// property of the database stopped with nothing changed, naming it.
#include "app/DatabaseBootstrap.h"
#include "his/db/CommandFile.h"
#include "his/db/Connection.h"
#include "his/db/Schema.h"
#include "his/db/demo/DemoHospital.h"
#include "his/db/setup/Installation.h"
#include "his/servercommands/Utf8Commands.h"
#include "platform/text/Quoting.h"
#include "platform/text/Utf8Sequences.h"
#include "testkit/OwnServer.h"
#include "testkit/TestDatabase.h"
#include "testkit/TypedIntoShell.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <utility>

#include <csignal>
#include <functional>
#include <sys/stat.h>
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

// The file that a printed line "sh FILE" runs, as read from it.
QString fileRunBy(const QString& line)
{
    QString path = line.mid(3);
    if (path.startsWith(u'\''))
        path = path.mid(1, path.size() - 2);
    QFile file(path);
    if (!line.startsWith(QLatin1String("sh ")) || !file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no file run by " << line.toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Empty, as createdb left it, or holding another program's table: refused
// naming its encoding and the command that makes a new one in UTF-8 beside
// it (none that drops it), and left as it was, whether the program or its
// set-up opens it.
TEST_F(DatabaseEncoding, ADatabaseNotInUtf8IsRefusedByNameAndLeftAsItWas)
{
    const struct {
        const char* encoding;
        bool otherTable;
        const char* says;
    } cases[] = {
        {"LATIN1", false, "cannot hold every character the program takes"},
        {"SQL_ASCII", false, "measures a text in bytes, not characters"},
        {"LATIN1", true, "It holds objects of another program: table public.notes. Make a new database"},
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
        const QString create = QStringLiteral("sudo -u postgres createdb --host=%1 --port=%2 --owner postgres "
                                              "--encoding=UTF8 --template=template0 --locale=C.UTF-8 ")
                                   .arg(server.host)
                                   .arg(server.port)
                               + ShellWord(db.name() + QStringLiteral("_utf8"));
        EXPECT_TRUE(refusal.endsWith(QStringLiteral("Make a new database in UTF-8 and name it in the setting; this one "
                                                    "is left as it is, for its administrator to look at and drop. As "
                                                    "the server's superuser postgres, on this machine:\n")
                                     + create))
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
    // Databases under the names the commands would make, another's: there
    // before the refusal (it takes the next names, and they stay as they
    // are), or made after it, before the move (which stops at its first
    // step, leaving it); or a session still in the database (the renaming
    // fails and the move stops, dropping the new database it made).
    enum class Stops { Nothing, NamesTakenBefore, NewNameTakenAfter, SessionOpen };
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
        {"o'brien", "LATIN1", Holds::Hospital, false, "bash", Stops::NamesTakenBefore},
        {"-o'brien", "LATIN1", Holds::Nothing, true, "sh", Stops::NamesTakenBefore},
        {"o'brien", "LATIN1", Holds::Hospital, false, "bash", Stops::NewNameTakenAfter},
        {"-o'brien", "LATIN1", Holds::Hospital, false, "sh", Stops::SessionOpen},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(QStringLiteral("%1 in %2, %3, typed into %4%5")
                         .arg(name, QLatin1String(c.encoding),
                              c.throughSocket ? QStringLiteral("through the socket") : QStringLiteral("over TCP"),
                              QLatin1String(c.shell),
                              c.stops == Stops::NamesTakenBefore    ? QStringLiteral(", the new names taken before")
                              : c.stops == Stops::NewNameTakenAfter ? QStringLiteral(", the new one's name taken after")
                              : c.stops == Stops::SessionOpen       ? QStringLiteral(", a session in it first")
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
        const bool hospital = c.holds == Holds::Hospital || c.holds == Holds::HospitalWithLatin1;
        if (c.holds == Holds::AnotherTable)
            db.exec(QStringLiteral("CREATE TABLE notes (line TEXT)"));
        if (hospital) {
            db.makeHospitalOfSchema(10);
            db.exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, Status) "
                                   "VALUES ('1001', 'PEÑA', 'JOSÉ', 'A')"));
        }
        // Another program wrote Latin-1 into the database that checks nothing.
        if (c.holds == Holds::HospitalWithLatin1)
            db.exec(QStringLiteral("UPDATE password.tbpasswordmain SET Firstname = "
                                   "'JOS' || convert_from('\\xc9'::bytea, 'SQL_ASCII')"));
        const int tables = db.tables();
        const QString suffix = u'_' + QString::fromLatin1(c.encoding).toLower();
        // Another's databases under the names the commands would take.
        QStringList others;
        const auto makeAnothers = [&](const QStringList& names) {
            for (const QString& another : names) {
                ownAdmin->exec(QStringLiteral("CREATE DATABASE %1").arg(SqlName(another)));
                Connection::open(ConnectionSetting::parse(server.settingOf(another, false), QStringLiteral("test")))
                    ->exec(QStringLiteral("CREATE TABLE kept (n INTEGER)"));
                others << another;
            }
        };
        if (c.stops == Stops::NamesTakenBefore)
            makeAnothers({NameBeside(name, QStringLiteral("_utf8")), NameBeside(name, suffix)});
        const int taken = c.stops == Stops::NamesTakenBefore ? 2 : 1;
        const QString made = NameBeside(name, taken == 1 ? QStringLiteral("_utf8") : QStringLiteral("_utf8_2"));
        const QString kept = NameBeside(name, taken == 1 ? suffix : suffix + QStringLiteral("_2"));

        const QString refusal = testkit::OpeningRefusal(setting);
        db.close();
        const QStringList lines = refusal.split(u'\n');
        ASSERT_GE(lines.size(), 2) << refusal.toStdString();
        const QString who = c.throughSocket ? QStringLiteral("the server's superuser postgres, on this machine")
                                            : QStringLiteral("the server's superuser postgres (each command asks for "
                                                             "its password unless ~/.pgpass holds it)");
        // What the printed line runs: itself, or the move's file.
        QString runs = lines.last();
        if (hospital) {
            EXPECT_TRUE(lines[lines.size() - 2].endsWith(QStringLiteral("Run it on this machine; its commands act as ")
                                                         + who + u':'))
                << refusal.toStdString();
            EXPECT_TRUE(lines[0].contains(QStringLiteral("keeping this one as it is under the name %1. ").arg(kept)))
                << lines[0].toStdString();
            runs = fileRunBy(lines.last());
        } else {
            ASSERT_EQ(lines.size(), 2) << refusal.toStdString();
            EXPECT_TRUE(lines[0].endsWith(QStringLiteral("As ") + who + u':')) << refusal.toStdString();
            EXPECT_FALSE(lines[1].contains(QStringLiteral("dropdb"))) << lines[1].toStdString();
            EXPECT_TRUE(lines[1].endsWith(u' ' + ShellWord(made))) << lines[1].toStdString();
        }
        const QString host = c.throughSocket ? server.socketFolder() : QStringLiteral("127.0.0.1");
        EXPECT_TRUE(namesTheServer(runs, host, server.port())) << runs.toStdString();
        const QString shell = QString::fromLatin1(c.shell);

        if (c.holds == Holds::HospitalWithLatin1) {
            // Named in the refusal, and read as Latin-1 by the move itself.
            EXPECT_TRUE(lines[0].contains(QStringLiteral("password.tbpasswordmain.firstname (1 row, such as "
                                                         "\"JOS\\xC9\"). The move reads each of them as Latin-1")))
                << refusal.toStdString();
        }
        if (c.stops == Stops::NewNameTakenAfter || c.stops == Stops::SessionOpen) {
            if (c.stops == Stops::NewNameTakenAfter)
                makeAnothers({made});
            else
                EXPECT_EQ(db.tables(), tables);  // the test's session, open again
            const ShellRun stopped = typedInto(shell, lines.last(), shared);
            EXPECT_NE(stopped.status, 0) << stopped.said().toStdString();
            EXPECT_TRUE(stopped.said().contains(c.stops == Stops::NewNameTakenAfter ? QStringLiteral("already exists")
                                                                                    : QStringLiteral("other users")))
                << stopped.said().toStdString();
            EXPECT_TRUE(stopped.said().contains(QStringLiteral("The move stopped: the step above failed.")))
                << stopped.said().toStdString();
            EXPECT_EQ(encodingOf(name), c.encoding);
            EXPECT_EQ(encodingOf(kept), "");
            EXPECT_EQ(db.tables(), tables);
            db.close();
            if (c.stops == Stops::NewNameTakenAfter) {
                EXPECT_EQ(tablesIn(server.settingOf(made, false)), 1) << "another's database under the new name dropped";
                ownAdmin->exec(QStringLiteral("DROP DATABASE %1").arg(SqlName(made)));
                others.clear();
            } else {
                EXPECT_EQ(encodingOf(made), "") << "the new one left behind";
            }
        }
        const ShellRun run = typedInto(shell, lines.last(), shared);
        EXPECT_EQ(run.status, 0) << lines.last().toStdString() << "\n" << run.said().toStdString();

        if (hospital) {
            EXPECT_EQ(encodingOf(name), "UTF8");
            EXPECT_EQ(encodingOf(kept), c.encoding);
            EXPECT_EQ(encodingOf(made), "");
            app::OpenedDatabase opened =
                app::OpenHospitalDatabase(ConnectionSetting::parse(setting, QStringLiteral("REHABMED_DATABASE")));
            EXPECT_EQ(schemaVersion(*opened.connection), latestSchemaVersion());
            EXPECT_EQ(opened.connection
                          ->scalar(QStringLiteral("SELECT Lastname || ', ' || Firstname FROM password.tbpasswordmain "
                                                  "WHERE employeeid = '1001'"))
                          .toString()
                          .toStdString(),
                      "PEÑA, JOSÉ");
        } else {
            // The old one as it was, the new one empty and taken.
            EXPECT_EQ(encodingOf(name), c.encoding);
            EXPECT_EQ(db.tables(), tables);
            db.close();
            EXPECT_EQ(encodingOf(made), "UTF8");
            EXPECT_EQ(tablesIn(server.settingOf(made, c.throughSocket)), 0);
            EXPECT_EQ(testkit::OpeningRefusal(server.settingOf(made, c.throughSocket)).toStdString(), "");
        }
        // Another's databases, and the other server's of that name, are as they were.
        for (const QString& another : others)
            EXPECT_EQ(tablesIn(server.settingOf(another, false)), 1) << another.toStdString();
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
    ASSERT_TRUE(lines.last().startsWith(QStringLiteral("sh "))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(
        "encoding: password.tbpasswordmain.lastname (1 row, such as \"%1ABCDEF\"), password.tbpasswordmain.firstname (1 "
        "row, such as \"JOS\\xC9\"), public.extra's \"$(notes)\" *.note's \"$x\" (1 row, such as \"%2\"). The move reads "
        "each of them as Latin-1")
                                      .arg(QStringLiteral("\\xC9").repeated(30), QStringLiteral("\\xC9").repeated(5))))
        << lines[0].toStdString();
    EXPECT_TRUE(namesTheServer(fileRunBy(lines.last()), QStringLiteral("127.0.0.1"), server.port()));

    // Written again after the refusal, as another program would: the move stops at it.
    db.exec(QStringLiteral("UPDATE password.tbpasswordmain SET Position = %1 WHERE employeeid = '1002'").arg(bytes(mixed)));
    leftAsItWas();
    ShellRun stopped = typedInto(QStringLiteral("sh"), lines.last(), shared);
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
    stopped = typedInto(QStringLiteral("bash"), lines.last(), shared);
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
    const ShellRun run = typedInto(QStringLiteral("sh"), lines.last(), shared);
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
    ASSERT_TRUE(lines.last().startsWith(QStringLiteral("sh "))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("encoding: public.texts.t (%1 rows, such as").arg(latin1)))
        << lines[0].toStdString();
    db.close();
    const ShellRun run = typedInto(QStringLiteral("sh"), lines.last(), shared);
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

// The UTF-8 rule as the server runs it and as the program checks it in C++
// read every byte sequence alike, and as the server's own check of UTF-8
// does: the rule's regular expressions over the bytes in an SQL_ASCII
// database (where the refusal reads them) and read as Latin-1 in a UTF-8
// one (where the move reads them), against IsWholeUtf8 and
// HoldsUtf8Sequence, and convert_from(…, 'UTF8'), for every sequence of one
// and two bytes and generated longer ones.
TEST_F(DatabaseEncoding, TheServerAndTheProgramReadEveryGeneratedTextAsUtf8Alike)
{
    const unsigned seed = qEnvironmentVariableIsSet("REHABMED_SEED") ? qEnvironmentVariableIntValue("REHABMED_SEED")
                                                                     : std::random_device{}();
    constexpr int kTexts = 3000;
    std::printf("%d generated texts, seed %u (REHABMED_SEED=%u repeats them)\n", kTexts, seed, seed);
    std::mt19937 random(seed);
    QStringList generated;
    for (int n = 0; n < kTexts; ++n) {
        QByteArray bytes = generatedText(random);
        if (n % 2 == 1)  // bytes of any value but zero, some of them
            for (int k = std::uniform_int_distribution<int>(0, 6)(random); k > 0; --k)
                bytes.insert(std::uniform_int_distribution<int>(0, int(bytes.size()))(random),
                             char(std::uniform_int_distribution<int>(1, 255)(random)));
        generated << QStringLiteral("(decode('%1', 'hex'))").arg(QString::fromLatin1(bytes.toHex()));
    }
    const QString whole = QStringLiteral("$p$") + platform::text::WholeUtf8Pattern() + QStringLiteral("$p$");
    const QString sequence = QStringLiteral("$p$") + platform::text::Utf8SequencePattern() + QStringLiteral("$p$");
    // Each text's bytes, with what the server's regular expressions find in
    // the database's own reading of them and what its own check says.
    const auto readBy = [&](const char* encoding, const char* reading) {
        testkit::DatabaseInEncoding db(QString::fromLatin1(encoding), nameFor("rule"));
        db.exec(QStringLiteral("CREATE TEMP TABLE texts (b bytea)"));
        db.exec(QStringLiteral("INSERT INTO texts SELECT decode(lpad(to_hex(a), 2, '0'), 'hex') FROM generate_series(1, "
                               "255) a UNION ALL SELECT decode(lpad(to_hex(a), 2, '0') || lpad(to_hex(b), 2, '0'), "
                               "'hex') FROM generate_series(1, 255) a, generate_series(1, 255) b"));
        for (qsizetype at = 0; at < generated.size(); at += 500)
            db.exec(QStringLiteral("INSERT INTO texts VALUES %1").arg(generated.mid(at, 500).join(u',')));
        db.exec(QStringLiteral("CREATE FUNCTION pg_temp.utf8(b bytea) RETURNS boolean LANGUAGE plpgsql AS $f$ BEGIN "
                               "PERFORM convert_from(b, 'UTF8'); RETURN true; EXCEPTION WHEN OTHERS THEN RETURN false; "
                               "END $f$"));
        const QString read = QStringLiteral("convert_from(b, '%1')").arg(QString::fromLatin1(reading));
        return db.scalar(QStringLiteral("SELECT string_agg(encode(b, 'hex') || ' ' || (%1 ~ %2)::int || (%1 ~ %3)::int "
                                        "|| pg_temp.utf8(b)::int, ',' ORDER BY b) FROM texts")
                             .arg(read, whole, sequence))
            .toString()
            .split(u',');
    };
    const QStringList inSqlAscii = readBy("SQL_ASCII", "SQL_ASCII");
    const QStringList inUtf8 = readBy("UTF8", "LATIN1");
    ASSERT_EQ(inSqlAscii.size(), 255 + 255 * 255 + kTexts);
    ASSERT_EQ(inUtf8.size(), inSqlAscii.size());
    for (qsizetype i = 0; i < inSqlAscii.size(); ++i)
        ASSERT_EQ(inUtf8[i].toStdString(), inSqlAscii[i].toStdString()) << "read as Latin-1 in UTF-8, then in SQL_ASCII";
    int wholeOnes = 0, holding = 0;
    for (const QString& row : inSqlAscii) {
        const QByteArray bytes = QByteArray::fromHex(row.section(u' ', 0, 0).toLatin1());
        const bool isWhole = platform::text::IsWholeUtf8(bytes);
        const bool holds = platform::text::HoldsUtf8Sequence(bytes);
        wholeOnes += isWhole;
        holding += holds && !isWhole;
        const QString byProgram = QStringLiteral("%1%2%3").arg(int(isWhole)).arg(int(holds)).arg(int(isWhole));
        ASSERT_EQ(row.section(u' ', 1).toStdString(), byProgram.toStdString()) << "bytes " << row.toStdString();
    }
    // The generated texts reach both sides of each check.
    EXPECT_GT(wholeOnes, 1000);
    EXPECT_GT(holding, 100);
}

namespace {

// Runs `line` in sh as typed, in a process group of its own, with the client
// programs' defaults naming `elsewhere`; once `partway` holds (looked at
// every 20 ms), `interrupt` is done with the group's id; then it is waited
// for. Fails the test when it ended before `partway` held.
ShellRun runInterrupted(const QString& line, const ConnectionSetting& elsewhere, const std::function<bool()>& partway,
                        const std::function<void(qint64 group)>& interrupt)
{
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), elsewhere.host);
    env.insert(QStringLiteral("PGPORT"), QString::number(elsewhere.port));
    env.insert(QStringLiteral("PGUSER"), elsewhere.user);
    shell.setProcessEnvironment(env);
    shell.setChildProcessModifier([] { ::setpgid(0, 0); });
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), line});
    shell.waitForStarted();
    bool interrupted = false;
    while (!shell.waitForFinished(20)) {
        if (!interrupted && partway()) {
            interrupt(shell.processId());
            interrupted = true;
        }
    }
    EXPECT_TRUE(interrupted) << "the run ended before it was interrupted";
    ShellRun run;
    run.status = shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
    run.out = shell.readAllStandardOutput();
    run.err = shell.readAllStandardError();
    return run;
}

} // namespace

// A move cut short at a table's step, by kill -9 of its process group or by
// the server stopped under it, leaves the old database whole and the new
// one it made marked as its unfinished copy; the refusal says so, and the
// same printed line, run again, drops that copy and moves the database.
TEST_F(DatabaseEncoding, AMoveCutShortIsRunAgainAsPrinted)
{
    testkit::OwnServer server;
    if (!server.missing().isEmpty())
        GTEST_SKIP() << server.missing().toStdString();
    const ConnectionSetting shared =
        ConnectionSetting::parse(qEnvironmentVariable("REHABMED_TEST_PG"), QStringLiteral("REHABMED_TEST_PG"));
    enum class Cut { Killed, ServerStopped };
    for (const Cut cut : {Cut::Killed, Cut::ServerStopped}) {
        SCOPED_TRACE(cut == Cut::Killed ? "killed" : "server stopped");
        const QString name = QStringLiteral("hosp's");
        const QString made = NameBeside(name, QStringLiteral("_utf8"));
        const QString kept = NameBeside(name, QStringLiteral("_latin1"));
        testkit::DatabaseInEncoding db(QStringLiteral("LATIN1"), name, server.setting());
        db.makeHospitalOfSchema(10);
        db.exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, Status) VALUES "
                               "('1001', 'PEÑA', 'JOSÉ', 'A')"));
        db.exec(QStringLiteral("CREATE TABLE public.bulk (n INTEGER PRIMARY KEY, t TEXT)"));
        db.exec(QStringLiteral("INSERT INTO public.bulk SELECT n, repeat('Ñ', 100) FROM generate_series(1, 400000) n"));
        const QString setting = server.settingOf(name, false);
        const QStringList lines = testkit::OpeningRefusal(setting).split(u'\n');
        ASSERT_TRUE(lines.last().startsWith(QStringLiteral("sh "))) << lines.join(u'\n').toStdString();
        db.close();

        auto admin = Connection::open(ConnectionSetting::parse(server.setting(), QStringLiteral("test")));
        const ShellRun cutShort = runInterrupted(
            lines.last(), shared,
            [&] {
                return admin
                    ->scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_stat_activity WHERE datname = ? AND query "
                                            "LIKE 'COPY %')"),
                             {made})
                    .toBool();
            },
            [&](qint64 group) {
                if (cut == Cut::Killed) {
                    ::kill(pid_t(-group), SIGKILL);
                } else {
                    EXPECT_TRUE(server.stop());
                    EXPECT_TRUE(server.start());
                }
            });
        std::printf("The move cut short (%s):\n%s\n", cut == Cut::Killed ? "kill -9 of its group" : "the server stopped",
                    qPrintable(cutShort.said()));
        EXPECT_NE(cutShort.status, 0);
        admin = Connection::open(ConnectionSetting::parse(server.setting(), QStringLiteral("test")));
        const auto found = [&](const QString& of) {
            return admin
                ->scalar(QStringLiteral("SELECT pg_encoding_to_char(encoding) || ' ' || COALESCE(shobj_description(oid, "
                                        "'pg_database'), '') FROM pg_database WHERE datname = ?"),
                         {of})
                .toString()
                .trimmed()
                .toStdString();
        };
        EXPECT_EQ(found(name), "LATIN1");
        EXPECT_EQ(found(made), (QStringLiteral("UTF8 ") + MoveMark(name)).toStdString()) << "the unfinished copy, marked";
        EXPECT_EQ(found(kept), "");
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM public.bulk")).toInt(), 400000);
        db.close();

        const QStringList again = testkit::OpeningRefusal(setting).split(u'\n');
        EXPECT_TRUE(again[0].contains(QStringLiteral("An earlier run of the move was cut short and left %1, its "
                                                     "unfinished copy; the move drops it first.")
                                          .arg(made)))
            << again[0].toStdString();
        EXPECT_EQ(again.last(), lines.last()) << "the same file";
        const ShellRun retry = typedInto(QStringLiteral("bash"), lines.last(), shared);
        std::printf("The move run again:\n%s\n", qPrintable(retry.said()));
        ASSERT_EQ(retry.status, 0) << retry.said().toStdString();
        EXPECT_EQ(found(name), "UTF8");
        EXPECT_EQ(found(kept), "LATIN1");
        EXPECT_EQ(found(made), "");
        auto moved = Connection::open(ConnectionSetting::parse(setting, QStringLiteral("test")));
        EXPECT_EQ(moved->scalar(QStringLiteral("SELECT COUNT(*) || ' ' || MIN(t) FROM public.bulk")).toString(),
                  QStringLiteral("400000 ") + QString(100, u'Ñ'));
        EXPECT_EQ(moved->scalar(QStringLiteral("SELECT Firstname FROM password.tbpasswordmain")).toString(),
                  QStringLiteral("JOSÉ"));
    }
}

// The move is written in a file of this user's alone (0600, in folders the
// program made 0700), named again while its text is the same; a file of that
// name a person changed, a link in its place and a file others may read are
// left as they are for the next name; a folder other users may change gets
// no file, and the refusal says why, with no command.
TEST_F(DatabaseEncoding, TheMoveIsWrittenInAFileOfThisUsersAloneNeverOverAnother)
{
    testkit::DatabaseInEncoding db(QStringLiteral("LATIN1"), nameFor("file"));
    db.makeHospitalOfSchema(10);
    db.close();
    const QString folder = CommandFolder();
    const auto fileOf = [&]() -> QString {
        const QStringList lines = testkit::OpeningRefusal(db.settingText()).split(u'\n');
        if (!lines.last().startsWith(QStringLiteral("sh ")))
            return {};
        const QString path = lines.last().mid(3);
        return path.startsWith(u'\'') ? path.mid(1, path.size() - 2) : path;
    };
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    const auto textOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString first = fileOf();
    const QString stem =
        folder + QStringLiteral("/move-rehab_file_s_%1-to-utf8").arg(QCoreApplication::applicationPid());
    ASSERT_EQ(first.toStdString(), (stem + QStringLiteral(".sh")).toStdString());
    EXPECT_EQ(modeOf(first), 0600);
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(QFileInfo(folder).path()), 0700);
    const QByteArray text = textOf(first);
    EXPECT_TRUE(text.startsWith("#!/bin/sh\n# The move of the PostgreSQL database ")) << text.toStdString();
    EXPECT_EQ(fileOf().toStdString(), first.toStdString()) << "opened again";

    // A person changed it: left as it is, the next name taken.
    {
        QFile f(first);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("# checked by the administrator\n");
    }
    const QByteArray changed = textOf(first);
    EXPECT_EQ(fileOf().toStdString(), (stem + QStringLiteral("-2.sh")).toStdString());
    EXPECT_EQ(textOf(first), changed);
    EXPECT_EQ(textOf(stem + QStringLiteral("-2.sh")), text);
    // A link in that name's place, to a file elsewhere holding the same text:
    // not followed, nor taken.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target.sh"));
    ASSERT_TRUE(QFile::copy(stem + QStringLiteral("-2.sh"), target));
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(QFile::remove(stem + QStringLiteral("-2.sh")));
    ASSERT_TRUE(QFile::link(target, stem + QStringLiteral("-2.sh")));
    EXPECT_EQ(fileOf().toStdString(), (stem + QStringLiteral("-3.sh")).toStdString());
    // A file of the same text that others may read is not taken either.
    ASSERT_TRUE(QFile::setPermissions(stem + QStringLiteral("-3.sh"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                          | QFileDevice::ReadOther));
    EXPECT_EQ(fileOf().toStdString(), (stem + QStringLiteral("-4.sh")).toStdString());
    EXPECT_EQ(textOf(target), text);

    // A folder other users may change: no file, no command.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const QString refusal = testkit::OpeningRefusal(db.settingText());
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    EXPECT_TRUE(refusal.contains(QStringLiteral("The move could not be written to a file for its administrator: the "
                                                "file %1-5.sh could be changed by other users: ")
                                     .arg(stem)))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(folder)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("chmod go-w"))) << refusal.toStdString();
    EXPECT_FALSE(refusal.contains(QStringLiteral("\nsh "))) << refusal.toStdString();
    EXPECT_FALSE(QFile::exists(stem + QStringLiteral("-5.sh")));
    for (const QString& made : {first, stem + QStringLiteral("-2.sh"), stem + QStringLiteral("-3.sh"),
                                stem + QStringLiteral("-4.sh")})
        QFile::remove(made);
}
