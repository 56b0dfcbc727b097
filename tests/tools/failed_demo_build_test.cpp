// A demo build that fails (its work files cannot be written: a temporary
// folder this user may not write, or one that is full) leaves nothing it
// made, says so, and the same build run again succeeds: in a new folder and
// in an empty database of a server of the test's own.
#include "his/db/Connection.h"
#include "testkit/Environment.h"
#include "testkit/OwnServer.h"
#include "tools_support.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

using namespace toolstest;
using namespace his::db;

namespace {

// A temporary folder of 512 KB (a tmpfs mounted there, as root), unmounted
// at the end; ok() is false where it cannot be made.
class TinyFolder {
public:
    TinyFolder()
    {
        if (::geteuid() == 0)
            m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=512k,mode=1777") == 0;
    }
    ~TinyFolder()
    {
        if (m_mounted)
            ::umount(QFile::encodeName(m_dir.path()).constData());
    }
    bool ok() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// What a PostgreSQL database holds of its own: its schemas but public, and its tables.
int objectsIn(const QString& setting)
{
    auto conn = Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QStringLiteral("test")));
    return conn->scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
                                       "AND nspname NOT IN ('public', 'information_schema')) + (SELECT COUNT(*) FROM "
                                       "pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname NOT LIKE "
                                       "'pg\\_%' AND n.nspname <> 'information_schema')"))
        .toInt();
}

TEST(FailedDemoBuild, LeavesNothingItMadeAndTheSameBuildRunAgainSucceeds)
{
    testkit::OwnServer server;
    const bool pgThere = server.missing().isEmpty();
    if (!pgThere)
        std::printf("(the PostgreSQL cases skipped: %s)\n", qPrintable(server.missing()));
    TinyFolder tiny;
    if (!tiny.ok())
        std::printf("(the full temporary folder skipped: a tmpfs is mounted by root only)\n");
    QTemporaryDir work;
    // As root, the tool runs as another user, for whom a folder's mode counts.
    const RunAs runAs = ::geteuid() == 0 ? RunAs::AnotherUser : RunAs::ThisUser;
    ASSERT_TRUE(QFile::setPermissions(work.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                        | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                        | QFileDevice::ExeOther));
    const QString closed = work.filePath(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkdir(closed));
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
    const QString open = work.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_TRUE(QFile::setPermissions(open, QFile::permissions(work.path())));

    struct Failure {
        const char* what;
        QString tmpdir;
        QStringList patients;  // enough planned rows to fill the folder
        QString said;
    };
    std::vector<Failure> failures{{"a temporary folder this user may not write", closed, {}, QStringLiteral("Permission denied")}};
    if (tiny.ok())
        failures.push_back({"a full temporary folder", tiny.path(), {QStringLiteral("--patients"), QStringLiteral("5000")},
                            QStringLiteral("No space left on device")});
    int n = 0;
    for (const bool pg : {false, true}) {
        if (pg && !pgThere)
            continue;
        for (const Failure& f : failures) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(pg ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"),
                                                      QString::fromLatin1(f.what))
                             .toStdString());
            QString target;
            if (pg) {
                const QString name = QStringLiteral("demo_%1").arg(++n);
                Connection::open(his::dbsetting::ConnectionSetting::parse(server.setting(), QStringLiteral("test")))
                    ->exec(QStringLiteral("CREATE DATABASE ") + name);
                target = server.settingOf(name, false);
            } else {
                target = work.filePath(QStringLiteral("hospital_%1").arg(++n));
            }
            {
                testkit::Environment tmp("TMPDIR", f.tmpdir);
                const ToolRun failed = tool(QStringLiteral("rehabmed-demo-db"), QStringList{target} + f.patients,
                                            work.path(), {}, runAs);
                EXPECT_EQ(failed.status, 1) << failed.err.toStdString();
                EXPECT_TRUE(failed.err.contains(QStringLiteral("could not create its work file in %1: %2").arg(f.tmpdir, f.said))
                            || failed.err.contains(QStringLiteral("could not write its work file in %1: %2").arg(f.tmpdir, f.said)))
                    << failed.err.toStdString();
                EXPECT_TRUE(failed.err.contains(QStringLiteral("Nothing of the demo hospital was left in ")))
                    << failed.err.toStdString();
            }
            if (pg)
                EXPECT_EQ(objectsIn(target), 0);
            else
                EXPECT_FALSE(QFileInfo::exists(target)) << QDir(target).entryList().join(u' ').toStdString();
            testkit::Environment tmp("TMPDIR", open);
            const ToolRun again = tool(QStringLiteral("rehabmed-demo-db"), {target}, work.path(), {}, runAs);
            EXPECT_EQ(again.status, 0) << again.err.toStdString();
            EXPECT_TRUE(again.out.contains(QStringLiteral("Demo hospital built in"))) << again.out.toStdString();
        }
    }
}

} // namespace
