// Many workstations saving at once on the shared server: every slip gets
// its own number, the numbers run without a gap, and a workstation killed
// in the middle of a save leaves no half-posted slip. The workstations are
// this test program started again with REHABMED_POSTING_CHILD set.
#include "posting_support.h"
#include "charging/chart/ChargePosting.h"
#include "his/db/demo/DemoCases.h"
#include "his/dbsetting/ConnectionSetting.h"
#include "testkit/TestDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

namespace posting_test {
namespace {

const char* kChildSetting = "REHABMED_POSTING_CHILD";
const char* kChildSaves = "REHABMED_POSTING_CHILD_SAVES";

QVector<charging::panel::ChargeGridRow> slipRows()
{
    return {Row("PT", "1001", "HOT PACK", "1", "150.00"),
            Row("CS", "SUP001", "ELASTIC BANDAGE", "1", "85.75", "CSR", "SUP001")};
}

// A workstation: saves the given number of slips (0: until it is killed).
TEST(PostingWorkstation, Child)
{
    const QString setting = qEnvironmentVariable(kChildSetting);
    if (setting.isEmpty())
        GTEST_SKIP() << "runs only as a workstation started by PostingConcurrency";
    auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QString::fromLatin1(kChildSetting)));
    const int saves = qEnvironmentVariableIntValue(kChildSaves);
    const auto in = Input(*conn, QString::fromLatin1(his::db::demo::cases::OpenWardA), slipRows());
    for (int i = 0; saves == 0 || i < saves; ++i)
        charging::chart::PostCharges(*conn, in);
}

class PostingConcurrency : public testkit::DbTest {
protected:
    void SetUp() override
    {
        if (!testkit::TestDatabase::onPostgreSQL())
            GTEST_SKIP() << "the shared-server test runs on PostgreSQL";
        testkit::DbTest::SetUp();
    }

    std::unique_ptr<QProcess> workstation(int saves)
    {
        auto p = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildSetting), db().settingText());
        env.insert(QString::fromLatin1(kChildSaves), QString::number(saves));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PostingWorkstation.Child")});
        return p;
    }

    struct Slips {
        QSet<long long> numbers;
        bool whole = true;  // every slip has both of its ledger rows, logbook rows and its stock movement
        long long counter = 0;
    };
    // Reads under the counter row's lock, so no save is still on its way.
    Slips readSlips(long long first)
    {
        return conn().transaction([&] {
            Slips s;
            s.counter = conn().scalar(QStringLiteral("SELECT ChargeSlip FROM clinical_area.tbPTChargeSlip WHERE RowNo = 1")
                                      + conn().dialect().forUpdate()).toLongLong();
            const auto rows = conn().query(QStringLiteral(
                "SELECT L.ChargeSlip AS Slip, COUNT(*) AS Lines, "
                "(SELECT COUNT(*) FROM clinical_area.tbptlogbook B WHERE B.refnum = L.ChargeSlip) AS Book, "
                "(SELECT COUNT(*) FROM inventory.tbStockCard K WHERE K.RefNum = L.ChargeSlip) AS Card "
                "FROM billing.tbBillCharges L WHERE L.ChargeSlip LIKE 'C%P' GROUP BY L.ChargeSlip"));
            for (int r = 0; r < rows.rowCount(); ++r) {
                const QString slip = rows.text(r, QStringLiteral("Slip"));
                const long long n = slip.mid(1, slip.size() - 2).toLongLong();
                if (n < first)
                    continue;
                s.numbers.insert(n);
                s.whole = s.whole && rows.integer(r, QStringLiteral("Lines")) == 2
                          && rows.integer(r, QStringLiteral("Book")) == 2 && rows.integer(r, QStringLiteral("Card")) == 1;
            }
            return s;
        });
    }
};

TEST_F(PostingConcurrency, EightWorkstationsSavingFiftySlipsEachGetFourHundredConsecutiveNumbers)
{
    const long long first = 100000;
    SetCounters(conn(), first, 500000);
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int i = 0; i < 8; ++i)
        stations.push_back(workstation(50));
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    const Slips s = readSlips(first);
    EXPECT_EQ(s.numbers.size(), 400);
    EXPECT_TRUE(s.whole);
    EXPECT_EQ(s.counter, first + 400);
    for (long long n = first; n < first + 400; ++n)
        EXPECT_TRUE(s.numbers.contains(n)) << "slip C" << n << "P is missing";
    const auto requests = conn().query(QStringLiteral(
        "SELECT COUNT(*) AS Lines, COUNT(DISTINCT requestnum) AS Numbers FROM clinical_area.tbptlogbook "
        "WHERE LENGTH(refnum) = 8 AND refnum BETWEEN 'C100000P' AND 'C100399P'"));
    EXPECT_EQ(requests.integer(0, QStringLiteral("Lines")), 800);
    EXPECT_EQ(requests.integer(0, QStringLiteral("Numbers")), 800);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Labnum FROM clinical_area.tbPTChargeSlip")).toLongLong(), 500800);
}

TEST_F(PostingConcurrency, AWorkstationKilledInTheMiddleOfASaveLeavesNoHalfSlip)
{
    const long long first = 200000;
    SetCounters(conn(), first, 600000);
    auto p = workstation(0);
    ASSERT_TRUE(p->waitForStarted(-1));
    // Let it post a few slips, then kill it while it is saving (it does
    // nothing else).
    const QDeadlineTimer guard(120000);
    while (readSlips(first).numbers.size() < 5 && !guard.hasExpired() && p->state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_EQ(p->state(), QProcess::Running) << "the workstation stopped before it was killed";
    p->kill();  // SIGKILL
    ASSERT_TRUE(p->waitForFinished(-1));
    const Slips s = readSlips(first);
    EXPECT_GE(s.numbers.size(), 5);
    EXPECT_TRUE(s.whole);
    // Every number taken belongs to a slip that landed whole.
    EXPECT_EQ(s.counter, first + s.numbers.size());
    for (long long n = first; n < s.counter; ++n)
        EXPECT_TRUE(s.numbers.contains(n)) << "slip C" << n << "P is missing";
}

} // namespace
} // namespace posting_test
