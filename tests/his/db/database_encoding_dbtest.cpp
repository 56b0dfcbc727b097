// A PostgreSQL database that is not in UTF8 (made by createdb on a server
// whose default is LATIN1 or SQL_ASCII) is refused by name as it is opened,
// before anything is made or changed in it; one that an earlier version of
// the program filled is moved into UTF-8 by the commands the refusal gives,
// and then opens and is brought up to date with every text as it was.
#include "app/DatabaseBootstrap.h"
#include "his/db/Connection.h"
#include "his/db/Quoting.h"
#include "his/db/Schema.h"
#include "testkit/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace his::db;

namespace {

// The folder of the PostgreSQL server's programs (pg_dump, pg_restore …).
QString serverPrograms()
{
    QString found;
    for (const QString& v : QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFileInfo(QStringLiteral("/usr/lib/postgresql/%1/bin/pg_restore").arg(v)).isExecutable())
            found = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
    return found;
}

// Runs the commands a message gives, as an administrator would paste them,
// against the test server (its address given to the client programs by
// their own environment, as `sudo -u postgres` gives the local server).
QString runAsAdministrator(QString commands)
{
    commands.remove(QStringLiteral("sudo -u postgres "));
    const ConnectionSetting server =
        ConnectionSetting::parse(qEnvironmentVariable("REHABMED_TEST_PG"), QStringLiteral("REHABMED_TEST_PG"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), serverPrograms() + u':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("PGHOST"), server.host);
    env.insert(QStringLiteral("PGPORT"), QString::number(server.port));
    env.insert(QStringLiteral("PGUSER"), server.user);
    QProcess sh;
    sh.setProcessEnvironment(env);
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("set -e; ") + commands});
    if (!sh.waitForFinished(120000) || sh.exitStatus() != QProcess::NormalExit || sh.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(sh.readAll());
    return {};
}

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
        {"LATIN1", true, "It holds tables of another kind, left as they are."},
        {"WIN1252", false, "cannot hold every character the program takes"},
    };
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
        EXPECT_TRUE(refusal.endsWith(QStringLiteral("sudo -u postgres createdb --owner postgres --encoding=UTF8 "
                                                    "--template=template0 --locale=C.UTF-8 ")
                                     + ShellWord(made)))
            << refusal.toStdString();
        EXPECT_EQ(refusal.contains(QStringLiteral("dropdb")), !c.otherTable) << refusal.toStdString();

        // The program's start opens it so.
        try {
            app::OpenHospitalDatabase(ConnectionSetting::parse(db.settingText(), QStringLiteral("REHABMED_DATABASE")));
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), refusal);
        }
        EXPECT_EQ(db.tables(), tables);
        EXPECT_EQ(db.schemas(), 0);
    }
    // The same in UTF8 is taken.
    testkit::EmptyDatabase utf8;
    EXPECT_EQ(testkit::OpeningRefusal(utf8.settingText()), QString());
}

// A hospital database an earlier version made in LATIN1 or SQL_ASCII is
// refused naming its schema and the commands that move it; they do, and the
// database in UTF-8 under its name opens and is brought up to date, every
// text as it was stored.
TEST_F(DatabaseEncoding, AHospitalDatabaseOfAnEarlierVersionIsMovedIntoUtf8ByTheCommandsItsRefusalGives)
{
    if (serverPrograms().isEmpty())
        GTEST_SKIP() << "no pg_dump and pg_restore on this machine";
    // The schema an earlier version stopped at in LATIN1: the next step's
    // view holds blanks that LATIN1 cannot.
    const int earlier = 10;
    const QString name = QStringLiteral("PEÑA");
    for (const char* encoding : {"LATIN1", "SQL_ASCII"}) {
        SCOPED_TRACE(encoding);
        testkit::DatabaseInEncoding db(QString::fromLatin1(encoding), nameFor("moved"));
        db.makeHospitalOfSchema(earlier);
        db.exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, Status) "
                               "VALUES ('1001', '%1', 'MARIA', 'A')")
                    .arg(name));
        const int tables = db.tables();

        const QString refusal = testkit::OpeningRefusal(db.settingText());
        EXPECT_TRUE(refusal.contains(QStringLiteral("It holds a hospital database (schema %1) made by an earlier "
                                                    "version of the program.")
                                         .arg(earlier)))
            << refusal.toStdString();
        EXPECT_EQ(db.tables(), tables);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT MAX(Version) FROM clinical_area.tbSchemaVersion")).toInt(), earlier);

        const qsizetype from = refusal.indexOf(QStringLiteral("sudo -u postgres psql"));
        ASSERT_GT(from, 0) << refusal.toStdString();
        db.close();
        EXPECT_EQ(runAsAdministrator(refusal.mid(from)), QString());

        app::OpenedDatabase opened =
            app::OpenHospitalDatabase(ConnectionSetting::parse(db.settingText(), QStringLiteral("REHABMED_DATABASE")));
        EXPECT_EQ(schemaVersion(*opened.connection), latestSchemaVersion());
        EXPECT_EQ(opened.connection->scalar(QStringLiteral("SELECT Lastname FROM password.tbpasswordmain "
                                                           "WHERE employeeid = '1001'")),
                  QVariant(name));
        EXPECT_EQ(opened.connection->scalar(QStringLiteral("SELECT current_setting('server_encoding')")),
                  QVariant(QStringLiteral("UTF8")));
    }
}
