// Workstations posting at once on the shared server, some through the older
// posting window's save and some through the chart window's: the two slip
// forms come from one counter, so every slip gets its own number and the
// numbers run without a gap. The workstations are this test program started
// again with REHABMED_OLDER_POSTING_CHILD set.
#include "charging/chart/ChargePosting.h"
#include "charging/chart/older/BatchPosting.h"
#include "his/db/demo/DemoCases.h"
#include "his/dbsetting/ConnectionSetting.h"
#include "testkit/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// A workstation finds the shared server's connection setting text here; when it is unset, the
// Child test skips itself.
const char* kChildSetting = "REHABMED_OLDER_POSTING_CHILD";
// Any value other than "older" runs the chart window's posting.
const char* kChildKind = "REHABMED_OLDER_POSTING_KIND";  // "older" or "chart"
// Read as an integer, so an unset or unreadable value gives zero saves.
const char* kChildSaves = "REHABMED_OLDER_POSTING_SAVES";
namespace cases = his::db::demo::cases;

QString hospNumOf(his::db::Connection& conn, const QString& idNum)
{
    return conn.scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IdNum = ?"), {idNum}).toString();
}

// The older window's batch: two exams on one slip.
charging::chart::BatchPostingInput olderBatch(his::db::Connection& conn)
{
    // Two lines, 1 × 150.00 and 2 × 1,250.10, so every slip from this batch has two ledger rows,
    // which the parent test counts.
    charging::chart::BatchPostingInput in;
    in.IdNum = QString::fromLatin1(cases::OpenWardA);
    in.HospNum = hospNumOf(conn, in.IdNum);
    in.PatientType = QStringLiteral("I");
    in.RoomID = QStringLiteral("401");
    in.DoctorID = QStringLiteral("295");
    in.EmployeeCode = QStringLiteral("0001");
    in.ChargeTime = QDateTime::currentDateTime();
    in.Lines = {{QStringLiteral("1001"), QStringLiteral("HOT PACK"), his::db::Quantity::fromWhole(1),
                 *his::db::Money::parse(QStringLiteral("150.00"))},
                {QStringLiteral("1002"), QStringLiteral("TENS"), his::db::Quantity::fromWhole(2),
                 *his::db::Money::parse(QStringLiteral("1,250.10"))}};
    return in;
}

// The chart window's posting: one procedure on one slip.
charging::chart::PostingInput chartPosting(his::db::Connection& conn)
{
    // A single row, so every slip from this posting has one ledger row.
    charging::chart::PostingInput in;
    in.IdNum = QString::fromLatin1(cases::OpenWardB);
    in.HospNum = hospNumOf(conn, in.IdNum);
    in.RoomID = QStringLiteral("402");
    in.DoctorID = QStringLiteral("295");
    in.PostingUserID = QStringLiteral("0001");
    in.StockCardUserID = QStringLiteral("0001");
    charging::panel::ChargeGridRow row;
    row.Department = QStringLiteral("PT");
    row.Code = QStringLiteral("1003");
    row.Particular = QStringLiteral("ULTRASOUND");
    row.Quantity = his::db::Quantity::fromWhole(1);
    row.Amount = his::db::Money::parse(QStringLiteral("450.00"));
    row.Price = row.Amount;
    in.Rows = {row};
    return in;
}

// As a workstation it opens its own connection from the setting and repeats one kind of save as
// many times as it was asked; the parent expects each workstation to exit normally with code 0.
TEST(OlderPostingWorkstation, Child)
{
    const QString setting = qEnvironmentVariable(kChildSetting);
    if (setting.isEmpty())
        GTEST_SKIP() << "runs only as a workstation started by OlderPostingConcurrency";
    auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QString::fromLatin1(kChildSetting)));
    const int saves = qEnvironmentVariableIntValue(kChildSaves);
    if (qEnvironmentVariable(kChildKind) == QLatin1String("older")) {
        // The input is built once, so every save posts the same batch, and each save still takes
        // its own slip number.
        const auto in = olderBatch(*conn);
        for (int i = 0; i < saves; ++i)
            charging::chart::PostBatch(*conn, in);
    } else {
        const auto in = chartPosting(*conn);
        for (int i = 0; i < saves; ++i)
            charging::chart::PostCharges(*conn, in);
    }
}

class OlderPostingConcurrency : public testkit::DbTest {
protected:
    void SetUp() override
    {
        // The skip comes before the database is set up, so nothing is prepared when the test does
        // not run.
        if (!testkit::TestDatabase::onPostgreSQL())
            GTEST_SKIP() << "the shared-server test runs on PostgreSQL";
        testkit::DbTest::SetUp();
    }

    // Starts this test program again, filtered to the Child test, and passes it the test
    // database's setting text, the kind and the save count through the environment; its error
    // output is forwarded to this process.
    std::unique_ptr<QProcess> workstation(const char* kind, int saves)
    {
        auto p = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildSetting), db().settingText());
        env.insert(QString::fromLatin1(kChildKind), QString::fromLatin1(kind));
        env.insert(QString::fromLatin1(kChildSaves), QString::number(saves));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // start does not wait, so every workstation is running while the next one starts.
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OlderPostingWorkstation.Child")});
        return p;
    }
};

TEST_F(OlderPostingConcurrency, OlderAndChartWorkstationsShareOneRunOfSlipNumbers)
{
    // Moving the counter to a known number fixes the run: 8 workstations × 30 saves give 240
    // slips, numbered 300000 to 300239, and the counter then reads 300240.
    const long long first = 300000;
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPTChargeSlip SET ChargeSlip = ? WHERE RowNo = 1"), {first});
    std::vector<std::unique_ptr<QProcess>> stations;
    // Four workstations of each kind run side by side.
    for (int i = 0; i < 4; ++i) {
        stations.push_back(workstation("older", 30));
        stations.push_back(workstation("chart", 30));
    }
    for (auto& p : stations) {
        // waitForFinished(-1) has no timeout, so a hung workstation stops the test here.
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    // Every slip of the run, with its rows: the older window's slips are
    // "C0" + n + "P" with two rows, the chart window's "C" + n + "P" with one.
    const auto rows = conn().query(QStringLiteral(
        "SELECT ChargeSlip AS Slip, COUNT(*) AS Lines FROM billing.tbBillCharges "
        "WHERE ChargeSlip LIKE 'C%P' GROUP BY ChargeSlip"));
    QSet<long long> numbers;
    int older = 0, chart = 0;
    bool whole = true;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString slip = rows.text(r, QStringLiteral("Slip"));
        // The first letter and the trailing "P" are stripped: "C300005P" leaves "300005", read as
        // 300005. Numbers below the run's first come from other data and are skipped.
        const long long n = slip.mid(1, slip.size() - 2).toLongLong();
        if (n < first)
            continue;
        // A number is checked before it is added, so a repeated number is reported once for each
        // extra slip that carries it.
        EXPECT_FALSE(numbers.contains(n)) << "number " << n << " was given twice";
        numbers.insert(n);
        // A slip that matches PictureSlipText(n) is counted as the older window's; any other form
        // of the same number is counted as the chart window's.
        const bool isOlder = slip == charging::chart::PictureSlipText(n);
        (isOlder ? older : chart)++;
        // whole stays true only while every slip has the row count of its kind.
        whole = whole && rows.integer(r, QStringLiteral("Lines")) == (isOlder ? 2 : 1);
    }
    EXPECT_EQ(older, 120);
    EXPECT_EQ(chart, 120);
    EXPECT_TRUE(whole);
    // Together with the duplicate check, every number from 300000 to 300239 being present means
    // the run has no gap.
    for (long long n = first; n < first + 240; ++n)
        EXPECT_TRUE(numbers.contains(n)) << "slip number " << n << " is missing";
    // The counter one past the last number shows that each save advanced it exactly once.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT ChargeSlip FROM clinical_area.tbPTChargeSlip")).toLongLong(),
              first + 240);
}

} // namespace
