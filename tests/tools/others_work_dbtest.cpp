// Another's work in a PostgreSQL database, on a server of the test's own
// that keeps prepared transactions: a prepared transaction is another
// program's work, named like its objects, and the set-up, the demo builder
// and the program's start make nothing beside it; a lock that one of them,
// or another session left in a transaction, holds is waited for a bounded
// time and then refused in words naming what holds it.
#include "app/DatabaseBootstrap.h"
#include "his/db/Connection.h"
#include "his/db/Opening.h"
#include "his/dberror/ShownMessage.h"
#include "testkit/OwnServer.h"
#include "testkit/TestDatabase.h"
#include "tools_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <libpq-fe.h>

using namespace toolstest;
using his::db::Connection;
using his::db::DbError;
using his::dbsetting::ConnectionSetting;

namespace {

// A session of another program, through the client library itself.
class OtherSession {
public:
    explicit OtherSession(const QString& conninfo) : m_conn(PQconnectdb(conninfo.toUtf8().constData()))
    {
        EXPECT_EQ(PQstatus(m_conn), CONNECTION_OK) << PQerrorMessage(m_conn);
    }
    ~OtherSession() { PQfinish(m_conn); }
    OtherSession(const OtherSession&) = delete;
    OtherSession& operator=(const OtherSession&) = delete;
    void exec(const QString& sql)
    {
        PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
        EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
            << sql.toStdString() << ": " << PQerrorMessage(m_conn);
        PQclear(r);
    }

private:
    PGconn* m_conn;
};

// Ends what holds the lock if it still holds it after `seconds` (an opener
// that waits without end would otherwise hold the test up for good): the
// other session, and a prepared transaction of that name.
class LetGoAfter {
public:
    LetGoAfter(int seconds, QString conninfo, QString gid)
        : m_thread([this, seconds, conninfo = std::move(conninfo), gid = std::move(gid)] {
              std::unique_lock lock(m_mutex);
              if (m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_cancelled; }))
                  return;
              OtherSession ender(conninfo);
              ender.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = "
                                        "'ward-report' AND pid <> pg_backend_pid()"));
              if (!gid.isEmpty())
                  ender.exec(QStringLiteral("ROLLBACK PREPARED '%1'").arg(gid));
          })
    {
    }
    ~LetGoAfter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_cancelled = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_cancelled = false;
    std::thread m_thread;
};

enum class Opener { SetUp, DemoBuilder, ProgramsStart };

const char* nameOf(Opener o)
{
    return o == Opener::SetUp ? "the set-up" : o == Opener::DemoBuilder ? "the demo builder" : "the program's start";
}

// What an opener of the database said when it was refused ("" when it
// was not): the set-up's command that writes the hospital's name, the demo
// builder, the program's start.
QString refusalOf(Opener o, const QString& setting, const QString& folder)
{
    if (o == Opener::ProgramsStart) {
        try {
            app::OpenHospitalDatabase(ConnectionSetting::parse(setting, QStringLiteral("REHABMED_DATABASE")));
        } catch (const DbError& e) {
            return his::db::ShownMessage(e);
        }
        return {};
    }
    const ToolRun run = o == Opener::SetUp
                            ? tool(QStringLiteral("rehabmed-setup"),
                                   {setting, QStringLiteral("hospital"), QStringLiteral("--name"), QStringLiteral("ST. JUDE")},
                                   folder)
                            : tool(QStringLiteral("rehabmed-demo-db"), {setting}, folder);
    return run.status == 0 ? QString() : run.err;
}

// Each opener's refusal, the three run at once (each waits, if it waits,
// for the same holder).
std::map<Opener, QString> refusalsOf(const QString& setting, const QString& folder)
{
    auto setUp = std::async(std::launch::async, [&] { return refusalOf(Opener::SetUp, setting, folder); });
    auto demo = std::async(std::launch::async, [&] { return refusalOf(Opener::DemoBuilder, setting, folder); });
    std::map<Opener, QString> said;
    said[Opener::ProgramsStart] = refusalOf(Opener::ProgramsStart, setting, folder);
    said[Opener::SetUp] = setUp.get();
    said[Opener::DemoBuilder] = demo.get();
    return said;
}

class OthersWork : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testkit::TestDatabase::onPostgreSQL())
            GTEST_SKIP() << "a PostgreSQL database's";
        if (!server.missing().isEmpty())
            GTEST_SKIP() << server.missing().toStdString();
        ASSERT_TRUE(server.stop());
        ASSERT_TRUE(server.start({QStringLiteral("max_prepared_transactions=4")}));
        admin = Connection::open(ConnectionSetting::parse(server.setting(), QStringLiteral("test")));
    }
    QString newDatabase(const QString& name)
    {
        admin->exec(QStringLiteral("CREATE DATABASE ") + name);
        return server.settingOf(name, false);
    }
    QString conninfo(const QString& database) const
    {
        return QStringLiteral("host=%1 port=%2 dbname=%3 user=postgres application_name=ward-report")
            .arg(server.socketFolder())
            .arg(server.port())
            .arg(database);
    }
    // The schemas and tables a database holds beyond what it was made with.
    QString made(const QString& database)
    {
        auto conn = Connection::open(ConnectionSetting::parse(server.settingOf(database, false), QStringLiteral("test")),
                                     Connection::OpenFor::Reading);
        return conn
            ->scalar(QStringLiteral(
                "SELECT COALESCE((SELECT string_agg(nspname, ',' ORDER BY nspname) FROM pg_namespace WHERE nspname !~ "
                "'^pg_' AND nspname NOT IN ('public', 'information_schema')), '') || ' | ' || COALESCE((SELECT "
                "string_agg(schemaname || '.' || tablename, ',' ORDER BY 1) FROM pg_tables WHERE schemaname NOT IN "
                "('pg_catalog', 'information_schema')), '')"))
            .toString();
    }
    testkit::OwnServer server;
    std::unique_ptr<Connection> admin;
    QTemporaryDir folder;
};

} // namespace

// A prepared transaction in an empty database, holding what another program
// made (a schema of the hospital's name, a table of its own), is named with
// its name and age by every opener, before any lock is waited for; nothing
// is made, and once it is committed only what it made stands.
TEST_F(OthersWork, APreparedTransactionIsAnotherProgramsWorkNamedByEveryOpener)
{
    const struct {
        const char* gid;
        const char* work;
        const char* left;  // what stands once it is committed
    } cases[] = {
        {"billing_setup", "CREATE SCHEMA billing", "billing | "},
        {"payroll_setup", "CREATE TABLE public.payroll (employee INTEGER, pay NUMERIC)", " | public.payroll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gid);
        const QString database = QString::fromLatin1(c.gid);
        const QString setting = newDatabase(database);
        OtherSession other(conninfo(database));
        other.exec(QStringLiteral("BEGIN"));
        other.exec(QString::fromLatin1(c.work));
        other.exec(QStringLiteral("PREPARE TRANSACTION '%1'").arg(database));
        for (const auto& [opener, said] : refusalsOf(setting, folder.path())) {
            SCOPED_TRACE(nameOf(opener));
            EXPECT_TRUE(said.contains(QStringLiteral("holds objects of another program: prepared transaction \"%1\" "
                                                     "(prepared by the role postgres at ")
                                          .arg(database)))
                << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral(" seconds ago)")) || said.contains(QStringLiteral(" second ago)")))
                << said.toStdString();
        }
        EXPECT_EQ(made(database), QStringLiteral(" | "));
        OtherSession(conninfo(database)).exec(QStringLiteral("COMMIT PREPARED '%1'").arg(database));
        EXPECT_EQ(made(database), QString::fromLatin1(c.left));
    }
}

// A lock the opening needs, held by a prepared transaction or by another
// session left in a transaction, in a hospital database (the table of its
// schema's version) and in an empty one (another session making a schema of
// the hospital's name), is waited for a bounded time by every opener, which
// then refuses in words naming what holds it, and changes nothing; once it
// is let go, the set-up goes on.
TEST_F(OthersWork, ALockAnotherHoldsIsWaitedForABoundedTimeThenRefusedNamingIt)
{
    const QString hospital = QStringLiteral("hospital");
    const QString hospitalSetting = newDatabase(hospital);
    app::OpenHospitalDatabase(ConnectionSetting::parse(hospitalSetting, QStringLiteral("test")));
    const QString lockVersion =
        QStringLiteral("LOCK TABLE clinical_area.tbSchemaVersion IN ACCESS EXCLUSIVE MODE");
    const QString waited = QStringLiteral("was waited for %1 seconds and not had. What holds locks in it now: ")
                               .arg(his::db::kOpeningLockWaitSeconds);
    const struct {
        const char* what;
        QString database;
        QString work;
        bool prepared;
        QString holder;  // as the refusal names it
    } cases[] = {
        {"a prepared transaction", hospital, lockVersion, true,
         QStringLiteral("prepared transaction \"held\" (prepared by the role postgres at ")},
        {"another session", hospital, lockVersion, false,
         QStringLiteral("a session of ward-report (user postgres, its transaction begun at ")},
        {"another session making a schema", QStringLiteral("empty"), QStringLiteral("CREATE SCHEMA billing"), false,
         QStringLiteral("a session of ward-report (user postgres, its transaction begun at ")},
    };
    newDatabase(QStringLiteral("empty"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString setting = server.settingOf(c.database, false);
        const QString before = made(c.database);
        {
            OtherSession other(conninfo(c.database));
            other.exec(QStringLiteral("BEGIN"));
            other.exec(c.work);
            if (c.prepared)
                other.exec(QStringLiteral("PREPARE TRANSACTION 'held'"));
            std::map<Opener, QString> refusals;
            {
                const LetGoAfter letGo(3 * his::db::kOpeningLockWaitSeconds,
                                       conninfo(c.database).replace(QStringLiteral("ward-report"), QStringLiteral("ender")),
                                       c.prepared ? QStringLiteral("held") : QString());
                refusals = refusalsOf(setting, folder.path());
            }
            for (const auto& [opener, said] : refusals) {
                SCOPED_TRACE(nameOf(opener));
                EXPECT_TRUE(said.contains(waited)) << said.toStdString();
                EXPECT_TRUE(said.contains(c.holder)) << said.toStdString();
                EXPECT_EQ(said.contains(QStringLiteral("COMMIT PREPARED or ROLLBACK PREPARED")), c.prepared)
                    << said.toStdString();
                // Its words only: no line of the engine's or its driver's.
                EXPECT_TRUE(said.startsWith(QStringLiteral("A lock in the database "))) << said.toStdString();
            }
            EXPECT_EQ(made(c.database), before);
        }
        if (c.prepared)
            OtherSession(conninfo(c.database)).exec(QStringLiteral("ROLLBACK PREPARED 'held'"));
        EXPECT_TRUE(refusalOf(Opener::SetUp, setting, folder.path()).isEmpty());
    }
}
