// Workstations saving and cancelling late charges at once on the shared
// server: receivable and chart-window saves share one slip counter without
// a gap or a repeat, two workstations cancelling one late charge post one
// reversal, and a workstation killed in the middle of a save leaves no
// half-posted slip. The workstations are this test program started again
// with REHABMED_RECEIVABLE_CHILD set.
#include "../charging/chart/posting_support.h"
#include "his/db/demo/DemoCases.h"
#include "his/dberror/DbError.h"
#include "his/dbsetting/ConnectionSetting.h"
#include "receivables/ReceivableCancellation.h"
#include "receivables/ReceivablePosting.h"
#include "testkit/TestDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace posting_test {
namespace {

// Carries the connection setting text to a child; a process that finds it set acts as a
// workstation.
const char* kChild = "REHABMED_RECEIVABLE_CHILD";
const char* kMode = "REHABMED_RECEIVABLE_MODE";    // receivable, chart or cancel
const char* kSaves = "REHABMED_RECEIVABLE_SAVES";  // 0: until killed
// The slip number both cancelling workstations try to reverse.
const char* kSlip = "REHABMED_RECEIVABLE_SLIP";
// Exit code of a cancel workstation whose cancellation was refused as already cancelled; any other
// database error exits with 4, and a cancellation that succeeds lets the test return with 0.
constexpr int kRefused = 3;

QString billed() { return QString::fromLatin1(his::db::demo::cases::BilledLateCharges); }

// One PT row and one CS supply row; readSlips counts a slip as whole only with two ledger lines,
// two logbook rows and one stock-card row.
QVector<charging::panel::ChargeGridRow> slipRows()
{
    return {Row("PT", "1001", "HOT PACK", "1", "150.00"),
            Row("CS", "SUP001", "ELASTIC BANDAGE", "1", "85.75", "CSR", "SUP001")};
}

// Runs only inside a child process; in a normal run it skips, so the parent's test list stays
// unaffected.
TEST(ReceivableWorkstation, Child)
{
    const QString setting = qEnvironmentVariable(kChild);
    if (setting.isEmpty())
        GTEST_SKIP() << "runs only as a workstation started by ReceivableConcurrency";
    auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QString::fromLatin1(kChild)));
    const QString mode = qEnvironmentVariable(kMode);
    if (mode == QLatin1String("cancel")) {
        const QString slip = qEnvironmentVariable(kSlip);
        // CancelCharge needs the patient's HospNum, looked up here from the admission's IdNum.
        const QString hosp = conn->scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IdNum = ?"),
                                          {billed()}).toString();
        try {
            charging::chart::CancelCharge(*conn,
                                          {hosp, billed(), QStringLiteral("PT"), QStringLiteral("1001"),
                                           QStringLiteral("1.000"), QStringLiteral("150.00"), slip},
                                          {QStringLiteral("0001"), QStringLiteral("I"), QStringLiteral("401")},
                                          receivables::ReceivableReprintWay());
        } catch (const his::db::DbError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            // The process exits at once, so the parent learns the outcome from the exit code
            // alone; the message text decides between kRefused and 4.
            std::exit(QString::fromUtf8(e.what()).contains(QStringLiteral("already been cancelled")) ? kRefused : 4);
        }
        return;
    }
    const int saves = qEnvironmentVariableIntValue(kSaves);
    if (mode == QLatin1String("chart")) {
        const auto in = Input(*conn, QString::fromLatin1(his::db::demo::cases::OpenWardA), slipRows());
        // With saves at 0 the loop never ends, and the workstation posts until it is killed.
        for (int i = 0; saves == 0 || i < saves; ++i)
            charging::chart::PostCharges(*conn, in);
    } else {
        const auto in = Input(*conn, billed(), slipRows());
        for (int i = 0; saves == 0 || i < saves; ++i)
            receivables::PostReceivable(*conn, in);
    }
}

class ReceivableConcurrency : public testkit::DbTest {
protected:
    void SetUp() override
    {
        // The skip comes before DbTest::SetUp, so no test database is prepared on other servers.
        if (!testkit::TestDatabase::onPostgreSQL())
            GTEST_SKIP() << "the shared-server test runs on PostgreSQL";
        testkit::DbTest::SetUp();
    }

    // Starts this same executable filtered to the Child test and passes it the connection, mode,
    // save count and slip through the environment. It returns without waiting, so several
    // workstations run at once.
    std::unique_ptr<QProcess> workstation(const QString& mode, int saves, const QString& slip = QString())
    {
        auto p = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChild), db().settingText());
        env.insert(QString::fromLatin1(kMode), mode);
        env.insert(QString::fromLatin1(kSaves), QString::number(saves));
        env.insert(QString::fromLatin1(kSlip), slip);
        p->setProcessEnvironment(env);
        // A child's stderr, such as a DbError text, appears in the parent's output.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ReceivableWorkstation.Child")});
        return p;
    }

    struct Slips {
        QSet<long long> numbers;
        long long receivable = 0;  // slips of the picture "C0…P"
        bool whole = true;         // every slip has its two ledger rows, logbook rows and stock movement
        long long counter = 0;
    };
    // Reads under the counter row's lock, so no save is still on its way.
    Slips readSlips(long long first)
    {
        // Inside one transaction the FOR UPDATE lock on the counter row is held until every slip
        // row has been read, so a save that holds that lock finishes first.
        return conn().transaction([&] {
            Slips s;
            s.counter = conn().scalar(QStringLiteral("SELECT ChargeSlip FROM clinical_area.tbPTChargeSlip WHERE RowNo = 1")
                                      + conn().dialect().forUpdate()).toLongLong();
            // Groups the ledger lines by slips of the form C…P, counting for each its ledger
            // lines, its logbook rows and its stock-card rows.
            const auto rows = conn().query(QStringLiteral(
                "SELECT L.ChargeSlip AS Slip, COUNT(*) AS Lines, "
                "(SELECT COUNT(*) FROM clinical_area.tbptlogbook B WHERE B.refnum = L.ChargeSlip) AS Book, "
                "(SELECT COUNT(*) FROM inventory.tbStockCard K WHERE K.RefNum = L.ChargeSlip) AS Card "
                "FROM billing.tbBillCharges L WHERE L.ChargeSlip LIKE 'C%P' GROUP BY L.ChargeSlip"));
            for (int r = 0; r < rows.rowCount(); ++r) {
                const QString slip = rows.text(r, QStringLiteral("Slip"));
                // The number lies between the leading C and the trailing P: "C0300012P" gives
                // mid(1, 7) = "0300012", which is 300012.
                const long long n = slip.mid(1, slip.size() - 2).toLongLong();
                // Slips numbered below first are left out, since they come from data posted before
                // the test set its counter.
                if (n < first)
                    continue;
                if (s.numbers.contains(n))
                    s.whole = false;  // two printed forms of one number
                s.numbers.insert(n);
                if (slip.startsWith(QLatin1String("C0")))
                    ++s.receivable;
                // Once any slip misses a row, whole stays false for the rest of the read.
                s.whole = s.whole && rows.integer(r, QStringLiteral("Lines")) == 2
                          && rows.integer(r, QStringLiteral("Book")) == 2 && rows.integer(r, QStringLiteral("Card")) == 1;
            }
            return s;
        });
    }
};

TEST_F(ReceivableConcurrency, FourReceivableAndFourChartWorkstationsGetFourHundredConsecutiveSlips)
{
    const long long first = 300000;
    // Puts the shared slip counter at first, so every slip this test posts is numbered from 300000
    // upward.
    SetCounters(conn(), first, 700000);
    std::vector<std::unique_ptr<QProcess>> stations;
    // Eight workstations, alternating receivable and chart, each save 50 times, which is 400 slips
    // in all.
    for (int i = 0; i < 8; ++i)
        stations.push_back(workstation(i % 2 ? QStringLiteral("chart") : QStringLiteral("receivable"), 50));
    for (auto& p : stations) {
        // Passing -1 waits with no timeout.
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    // Four receivable workstations at 50 saves each give 200 receivable slips. A counter at first
    // + 400 means no number was taken without a slip.
    const Slips s = readSlips(first);
    EXPECT_EQ(s.numbers.size(), 400);
    EXPECT_EQ(s.receivable, 200);
    EXPECT_TRUE(s.whole);
    EXPECT_EQ(s.counter, first + 400);
    for (long long n = first; n < first + 400; ++n)
        EXPECT_TRUE(s.numbers.contains(n)) << "slip " << n << " is missing";
    // The admission's late-charge count must equal its unreversed late-charge lines, so no
    // concurrent save lost an increment.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT LateChargeCount FROM billing.tbReceivableOtherInfo WHERE IdNum = ?"),
                            {billed()}).toLongLong(),
              conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE IdNum = ? AND Source = 'L' "
                                           "AND ReversalOf IS NULL"),
                            {billed()}).toLongLong());
}

TEST_F(ReceivableConcurrency, TwoWorkstationsCancellingOneLateChargeReverseItOnce)
{
    // The parent posts one charge first, and its slip is the one both children then cancel.
    const QString slip = receivables::PostReceivable(conn(), Input(conn(), billed(), {Row("PT", "1001", "HOT PACK", "1", "150.00")}))
                             .ChargeSlipNo;
    auto a = workstation(QStringLiteral("cancel"), 0, slip);
    auto b = workstation(QStringLiteral("cancel"), 0, slip);
    int cancelled = 0, refused = 0;
    for (auto* p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->waitForFinished(-1));
        ASSERT_EQ(p->exitStatus(), QProcess::NormalExit);
        // Exit code 0 counts as a cancellation and kRefused as a refusal; any other code counts as
        // neither, so the expectations below fail.
        cancelled += p->exitCode() == 0;
        refused += p->exitCode() == kRefused;
    }
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(refused, 1);
    // Exactly one reversal line may exist for the slip.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = ? AND "
                                           "ReversalOf IS NOT NULL"),
                            {slip}).toLongLong(),
              1);
}

TEST_F(ReceivableConcurrency, AWorkstationKilledInTheMiddleOfASaveLeavesNoHalfSlip)
{
    const long long first = 400000;
    SetCounters(conn(), first, 800000);
    auto p = workstation(QStringLiteral("receivable"), 0);
    ASSERT_TRUE(p->waitForStarted(-1));
    const QDeadlineTimer guard(120000);
    // Polls every 20 ms until at least five slips exist, the two-minute guard runs out, or the
    // child stops on its own.
    while (readSlips(first).numbers.size() < 5 && !guard.hasExpired() && p->state() == QProcess::Running)
        QThread::msleep(20);
    // A workstation that had already exited would make the kill prove nothing.
    ASSERT_EQ(p->state(), QProcess::Running) << "the workstation stopped before it was killed";
    p->kill();  // SIGKILL
    ASSERT_TRUE(p->waitForFinished(-1));
    const Slips s = readSlips(first);
    EXPECT_GE(s.numbers.size(), 5);
    EXPECT_TRUE(s.whole);
    // A counter equal to first plus the number of slips means the killed save's counter step was
    // undone together with its rows, leaving no gap.
    EXPECT_EQ(s.counter, first + s.numbers.size());
    for (long long n = first; n < s.counter; ++n)
        EXPECT_TRUE(s.numbers.contains(n)) << "slip " << n << " is missing";
}

} // namespace
} // namespace posting_test
