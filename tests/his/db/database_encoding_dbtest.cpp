// A PostgreSQL database that is not in UTF8 (made by createdb on a server
// whose default is LATIN1 or SQL_ASCII) is refused by name as it is opened,
// before anything is made or changed in it. The commands the refusal gives,
// typed as printed into a shell on a server of the test's own, do what it
// says there and nothing anywhere else: a database made again or beside it
// in UTF-8; a hospital database moved into UTF-8 with every text whole, or,
// holding a text that cannot come whole, the move stopped with nothing
// changed, naming it.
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
            // Named in the refusal; the move alone stops, naming it, with
            // nothing changed.
            EXPECT_TRUE(lines[0].contains(QStringLiteral("password.tbpasswordmain.firstname (1 row, such as "
                                                         "\"JOS\\xC9\")")))
                << refusal.toStdString();
            ASSERT_EQ(lines.size(), 3) << refusal.toStdString();
            const ShellRun stopped = typedInto(shell, lines[2], shared);
            EXPECT_NE(stopped.status, 0) << stopped.said().toStdString();
            EXPECT_TRUE(stopped.said().contains(QStringLiteral("tbpasswordmain"))
                        && stopped.said().contains(QStringLiteral("0xc9")))
                << stopped.said().toStdString();
            EXPECT_EQ(encodingOf(name), c.encoding);
            EXPECT_EQ(encodingOf(NameBeside(name, QStringLiteral("_utf8"))), "") << "the new one left behind";
            EXPECT_EQ(db.tables(), tables);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT convert_to(Firstname, 'SQL_ASCII') FROM password.tbpasswordmain"))
                          .toByteArray()
                          .toStdString(),
                      "JOS\xC9");
            db.close();
            // Turned from Latin-1, the move keeps every text whole.
            const ShellRun turned = typedInto(shell, lines[1], shared);
            EXPECT_EQ(turned.status, 0) << turned.said().toStdString();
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
