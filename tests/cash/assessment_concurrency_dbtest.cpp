// Many workstations saving and revoking assessments at once on the shared
// server. The workstations are this test program started again with
// REHABMED_ASSESS_CHILD set.
#include "cash_support.h"
#include "his/db/procedures/clinical_area/Assessments.h"
#include "his/dbsetting/ConnectionSetting.h"
#include "testkit/TestDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

namespace cash_test {
namespace {

// Holds the connection setting text that a started workstation uses to reach the parent's
// database; together with one of the two variables below it decides which workstation test runs.
const char* kChildSetting = "REHABMED_ASSESS_CHILD";
const char* kChildSaves = "REHABMED_ASSESS_CHILD_SAVES";
const char* kChildRevoke = "REHABMED_ASSESS_CHILD_REVOKE";

// Parses the setting text taken from the environment, passing the variable's name alongside it,
// and opens a connection of the workstation's own, separate from the fixture's.
std::unique_ptr<his::db::Connection> childConnection()
{
    return his::db::Connection::open(
        his::dbsetting::ConnectionSetting::parse(qEnvironmentVariable(kChildSetting), QString::fromLatin1(kChildSetting)));
}

// A workstation: saves the given number of assessments (0: until killed).
TEST(AssessmentWorkstation, Save)
{
    // Both variables must be set, so in an ordinary run of the test program this test and Revoke
    // below only skip.
    if (qEnvironmentVariable(kChildSetting).isEmpty() || !qEnvironmentVariableIsSet(kChildSaves))
        GTEST_SKIP() << "runs only as a workstation started by AssessmentConcurrency";
    auto conn = childConnection();
    // An unset or non-numeric value reads as 0, which makes the loop below save until the process
    // is killed.
    const int saves = qEnvironmentVariableIntValue(kChildSaves);
    const auto in = Input(cash::AssessmentHandler::Save, ThreeRowsAndAnEmptyOne());
    for (int i = 0; saves == 0 || i < saves; ++i)
        cash::SaveAssessment(*conn, in);
}

// A workstation revoking one assessment: exit code 0 revoked, 3 told it was
// revoked meanwhile.
TEST(AssessmentWorkstation, Revoke)
{
    if (qEnvironmentVariable(kChildSetting).isEmpty() || !qEnvironmentVariableIsSet(kChildRevoke))
        GTEST_SKIP() << "runs only as a workstation started by AssessmentConcurrency";
    auto conn = childConnection();
    const auto result = his::db::clinical_area::spGlobal_RevokeAssessment(*conn, qEnvironmentVariable(kChildRevoke),
                                                                          QStringLiteral("0001"));
    // std::_Exit ends the process at once, without gtest's own report or static destructors, so
    // the exit code carries only the revoke result; stdio buffers are flushed first because _Exit
    // does not flush them. Any other result exits with 4.
    std::fflush(nullptr);
    std::_Exit(result == his::db::clinical_area::RevokeResult::Revoked ? 0
               : result == his::db::clinical_area::RevokeResult::AlreadyRevoked ? 3 : 4);
}

class AssessmentConcurrency : public testkit::DbTest {
protected:
    void SetUp() override
    {
        // Skipping before the base SetUp leaves the database unprepared on other servers.
        if (!testkit::TestDatabase::onPostgreSQL())
            GTEST_SKIP() << "the shared-server test runs on PostgreSQL";
        testkit::DbTest::SetUp();
    }

    // Starts this same executable filtered to one AssessmentWorkstation test, giving it the
    // fixture's setting text and one parameter variable; errors are forwarded so a workstation's
    // failures show in this run's output. The caller waits for it.
    std::unique_ptr<QProcess> workstation(const char* test, const char* name, const QString& value)
    {
        auto p = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildSetting), db().settingText());
        env.insert(QString::fromLatin1(name), value);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=AssessmentWorkstation.") + QString::fromLatin1(test)});
        return p;
    }

    struct Stored {
        QSet<long long> numbers;
        QSet<QString> rowRefs;
        long long lines = 0;
        bool whole = true;  // every assessment has its three lines
        long long counter = 0;
    };
    // Reads inside one transaction and locks the counter row with the dialect's FOR UPDATE clause,
    // so the read waits for any save that still holds that row before it counts the lines.
    Stored read(long long first)
    {
        return conn().transaction([&] {
            Stored s;
            s.counter = conn().scalar(QStringLiteral("SELECT AssessmentNum FROM billing.tbAssessmentNum WHERE RowNo = 1")
                                      + conn().dialect().forUpdate()).toLongLong();
            const auto rows = conn().query(QStringLiteral("SELECT assessnum, AssessmentNum FROM billing.tbcashassessment "
                                                          "WHERE AssessmentNum LIKE 'PT%'"));
            QHash<long long, int> perNumber;
            for (int r = 0; r < rows.rowCount(); ++r) {
                // Drops the two-letter prefix, e.g. "PT300017" gives 300017; lines numbered below
                // first, left by earlier saves, are ignored.
                const long long n = rows.text(r, 1).mid(2).toLongLong();
                if (n < first)
                    continue;
                ++perNumber[n];
                ++s.lines;
                s.rowRefs.insert(rows.text(r, 0));
            }
            for (auto it = perNumber.begin(); it != perNumber.end(); ++it) {
                s.numbers.insert(it.key());
                // Every number must have exactly three lines; a number with one or two lines marks
                // a half-written assessment.
                s.whole = s.whole && it.value() == 3;
            }
            return s;
        });
    }
};

// Eight workstations of 50 saves make 400 numbers, 300000 to 300399, with three lines each, 1200
// lines; the request counter advances once per line, from 700000 to 701200.
TEST_F(AssessmentConcurrency, EightWorkstationsSavingFiftyAssessmentsEachGetFourHundredConsecutiveNumbers)
{
    const long long first = 300000;
    SetCounters(conn(), first, 700000);
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int i = 0; i < 8; ++i)
        stations.push_back(workstation("Save", kChildSaves, QStringLiteral("50")));
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    const Stored s = read(first);
    EXPECT_EQ(s.numbers.size(), 400);
    EXPECT_TRUE(s.whole);
    EXPECT_EQ(s.lines, 1200);
    // 1200 distinct row references means no two lines, across all workstations, got the same
    // reference.
    EXPECT_EQ(s.rowRefs.size(), 1200);
    EXPECT_EQ(s.counter, first + 400);
    for (long long n = first; n < first + 400; ++n)
        EXPECT_TRUE(s.numbers.contains(n)) << "assessment PT" << n << " is missing";
    EXPECT_EQ(ReadCounters(conn()).RequestNum, 700000 + 1200);
}

TEST_F(AssessmentConcurrency, OfTwoWorkstationsRevokingOneAssessmentOneRevokesAndTheOtherIsTold)
{
    // The parent saves one three-line assessment, then both workstations try to revoke that same
    // number at once.
    const auto a = cash::SaveAssessment(conn(), Input(cash::AssessmentHandler::Save, ThreeRowsAndAnEmptyOne()));
    auto one = workstation("Revoke", kChildRevoke, a.AssessmentNum);
    auto two = workstation("Revoke", kChildRevoke, a.AssessmentNum);
    ASSERT_TRUE(one->waitForFinished(-1));
    ASSERT_TRUE(two->waitForFinished(-1));
    QList<int> codes{one->exitCode(), two->exitCode()};
    // Sorted, so either workstation may be the one that wins.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (QList<int>{0, 3}));
    // The winning revoke marks all three lines of the assessment.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbcashassessment WHERE AssessmentNum = ? "
                                           "AND RevokedAt IS NOT NULL"), {a.AssessmentNum}).toInt(), 3);
}

TEST_F(AssessmentConcurrency, AWorkstationKilledInTheMiddleOfASaveLeavesNoHalfAssessment)
{
    const long long first = 400000;
    SetCounters(conn(), first, 800000);
    auto p = workstation("Save", kChildSaves, QStringLiteral("0"));
    ASSERT_TRUE(p->waitForStarted(-1));
    // Polls every 20 ms, for at most 120 seconds, until five complete assessments are stored or
    // the workstation stops, so the kill lands while it is still saving.
    const QDeadlineTimer guard(120000);
    while (read(first).numbers.size() < 5 && !guard.hasExpired() && p->state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_EQ(p->state(), QProcess::Running) << "the workstation stopped before it was killed";
    // The counter equal to first plus the count of numbers shows that no number was used up
    // without its lines, and the request counter grew by exactly the lines stored.
    p->kill();  // SIGKILL
    ASSERT_TRUE(p->waitForFinished(-1));
    const Stored s = read(first);
    EXPECT_GE(s.numbers.size(), 5);
    EXPECT_TRUE(s.whole);
    EXPECT_EQ(s.counter, first + s.numbers.size());
    EXPECT_EQ(ReadCounters(conn()).RequestNum, 800000 + s.lines);
}

} // namespace
} // namespace cash_test
