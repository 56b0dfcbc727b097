// Eight workstations cancelling one charge at once on the shared server:
// exactly one reversal lands, the net never goes below zero, and the others
// are told the charge was already cancelled. The workstations are this test
// program started again with REHABMED_CANCEL_CHILD set.
#include "posting_support.h"
#include "charging/chart/ChargePosting.h"
#include "charging/chart/lists/ChargeCancellation.h"
#include "his/db/demo/DemoCases.h"
#include "his/dberror/DbError.h"
#include "his/db/procedures/clinical_area/ChargeLists.h"
#include "his/dbsetting/ConnectionSetting.h"
#include "testkit/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace posting_test {
namespace {

// Environment variable names the parent uses to hand each workstation the connection setting text,
// the slip, the admission and the hospital number. Child skips when kChild is empty, so a
// non-empty kChild is also what marks a process as a workstation.
const char* kChild = "REHABMED_CANCEL_CHILD";
const char* kSlip = "REHABMED_CANCEL_SLIP";
const char* kIdNum = "REHABMED_CANCEL_IDNUM";
const char* kHospNum = "REHABMED_CANCEL_HOSPNUM";
// The exit code for "already cancelled". Any other DbError exits with 4, which the parent counts
// as neither cancelled nor refused, so the 1 and 7 expectations then fail.
constexpr int kRefused = 3;

// The charge as the list shows it: department PT, item 1001, quantity "1.000" and an amount with a
// grouping comma. It matches the single 1250.00 row the parent posts.
charging::chart::ChargeToCancel charge(const QString& hospNum, const QString& idNum, const QString& slip)
{
    return {hospNum, idNum, QStringLiteral("PT"), QStringLiteral("1001"), QStringLiteral("1.000"),
            QStringLiteral("1,250.00"), slip};
}

// A workstation: cancels the charge once; exits 0 when it cancelled it and
// kRefused when it was told the charge is already cancelled.
TEST(CancellingWorkstation, Child)
{
    const QString setting = qEnvironmentVariable(kChild);
    // Skipping when unset keeps an ordinary test run from opening a connection with an empty
    // setting.
    if (setting.isEmpty())
        GTEST_SKIP() << "runs only as a workstation started by CancellationConcurrency";
    auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QString::fromLatin1(kChild)));
    // A normal return lets gtest end the process with 0, which the parent counts as the one
    // cancellation.
    try {
        charging::chart::CancelCharge(*conn,
                                      charge(qEnvironmentVariable(kHospNum), qEnvironmentVariable(kIdNum),
                                             qEnvironmentVariable(kSlip)),
                                      {QString::fromLatin1(his::db::demo::cases::ChargeClerk), QStringLiteral("I"),
                                       QStringLiteral("401")},
                                      charging::chart::CancellationWay::ChartWindow());
    } catch (const his::db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // std::exit sets the exit code itself, bypassing gtest's result. The refusal is recognised
        // only by the "already been cancelled" text in the message.
        std::exit(QString::fromUtf8(e.what()).contains(QStringLiteral("already been cancelled")) ? kRefused : 4);
    }
}

class CancellationConcurrency : public testkit::DbTest {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp before the base SetUp runs, so other engines do no database
        // setup for this fixture.
        if (!testkit::TestDatabase::onPostgreSQL())
            GTEST_SKIP() << "the shared-server test runs on PostgreSQL";
        testkit::DbTest::SetUp();
    }
};

TEST_F(CancellationConcurrency, EightWorkstationsCancellingOneChargeReverseItOnce)
{
    // The first unbilled admission with no charges at all, so the posted slip's rows are the only
    // ones this test counts.
    const QString id = conn().scalar("SELECT p.IdNum FROM patient_data.tbPatient p WHERE p.BillingDate IS NULL "
                                     "AND NOT EXISTS (SELECT 1 FROM billing.tbBillCharges c WHERE c.IdNum = p.IdNum) "
                                     "ORDER BY p.IdNum LIMIT 1").toString();
    const auto in = Input(conn(), id, {Row("PT", "1001", "HOT PACK", "1", "1250.00")});
    const QString slip = charging::chart::PostCharges(conn(), in).ChargeSlipNo;

    // All eight processes are started before any is waited on, so their cancellations reach the
    // server at the same time.
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int i = 0; i < 8; ++i) {
        auto p = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChild), db().settingText());
        env.insert(QString::fromLatin1(kSlip), slip);
        env.insert(QString::fromLatin1(kIdNum), id);
        env.insert(QString::fromLatin1(kHospNum), in.HospNum);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The same test binary is run again, filtered down to the workstation test alone.
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CancellingWorkstation.Child")});
        stations.push_back(std::move(p));
    }
    int cancelled = 0, refused = 0;
    for (auto& p : stations) {
        // An infinite wait; a crashed workstation fails the NormalExit check instead of being
        // counted.
        ASSERT_TRUE(p->waitForFinished(-1));
        ASSERT_EQ(p->exitStatus(), QProcess::NormalExit);
        if (p->exitCode() == 0)
            ++cancelled;
        else if (p->exitCode() == kRefused)
            ++refused;
    }
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(refused, 7);
    // One reversal row only: eight concurrent cancellations must not post eight.
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = ? AND TransType = 'C'", {slip})
                  .toLongLong(),
              1);
    // The verified net for the slip is 1250.00 posted minus the one 1250.00 reversal, which is
    // zero.
    const auto net = his::db::clinical_area::sp_VerifyPT_Charges(conn(), id, QStringLiteral("1001"), slip);
    ASSERT_EQ(net.rowCount(), 1);
    EXPECT_TRUE(his::db::Money::fromVariant(net.value(0, 0)).isZero());
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail WHERE Remarks = ?",
                            {charging::chart::CancellationAuditText(slip, QStringLiteral("1001"))})
                  .toLongLong(),
              1);
}

} // namespace
} // namespace posting_test
