// Two workstations saving the same cash communication at once on the shared
// server. The workstations are this test program started again with
// REHABMED_CASHCOM_CHILD set.
#include "cash/communications/CashChargeSave.h"
#include "his/db/demo/DemoCases.h"
#include "his/dberror/DbError.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "his/dbsetting/ConnectionSetting.h"
#include "testkit/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// Environment variable holding the connection setting text; when it is set, the run is a
// workstation child.
const char* kChildSetting = "REHABMED_CASHCOM_CHILD";
// Environment variable holding the communication's request number for the child.
const char* kChildReference = "REHABMED_CASHCOM_REFERENCE";

// The save of the charge entry for the communication's admission.
cash::CashChargeInput InputFor(his::db::Connection& conn, const QString& reference)
{
    // Builds the save input: hospital and admission numbers from the communication's first row,
    // charge rows from the cash list info, and a fixed room, doctor and clerk.
    cash::CashChargeInput in;
    const auto line = conn.query(QStringLiteral("SELECT HospNum, IdNum FROM station.tbNurseCommunicationFile WHERE RequestNum = ?"),
                                 {reference});
    // Row 0 supplies the patient ids; the query is not checked for rows.
    in.HospNum = line.text(0, 0);
    in.IdNum = line.text(0, 1);
    in.PatientType = QStringLiteral("I");
    in.RoomID = QStringLiteral("A101");
    in.DoctorID = QString::fromLatin1(his::db::demo::cases::DefaultPhysiatrist);
    in.Reference = reference;
    in.UserID = QString::fromLatin1(his::db::demo::cases::ChargeClerk);
    const auto rows = his::db::clinical_area::sp_Get_PTCashListInfo(conn, reference);
    // Each listed row becomes code, quantity and amount text, in the order the list info returns
    // them.
    for (int r = 0; r < rows.rowCount(); ++r)
        in.Rows.push_back({rows.text(r, QStringLiteral("CODE")), rows.text(r, QStringLiteral("QTY")),
                           rows.text(r, QStringLiteral("AMOUNT"))});
    return in;
}

// A workstation: exit code 0 saved, 3 told the communication was saved
// meanwhile, 4 any other failure.
TEST(CashCommunicationWorkstation, Save)
{
    // Skipped unless started by the starter test, so a normal run of the suite does nothing here.
    if (qEnvironmentVariable(kChildSetting).isEmpty())
        GTEST_SKIP() << "runs only as a workstation started by CashCommunicationConcurrency";
    auto conn = his::db::Connection::open(
        his::dbsetting::ConnectionSetting::parse(qEnvironmentVariable(kChildSetting), QString::fromLatin1(kChildSetting)));
    const QString reference = qEnvironmentVariable(kChildReference);
    // Both workstations read the communication before either saves: each
    // says "ready" and waits for the starter's "go".
    const auto in = InputFor(*conn, reference);
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8] = {};
    // If stdin closes before go arrives, the child ends with code 5.
    if (!std::fgets(go, sizeof go, stdin))
        std::_Exit(5);
    int code = 0;
    try {
        // A refusal from the check means nothing is left to post, which counts as being told (3).
        if (cash::CheckCashCharges(in))
            code = 3;  // nothing left to post: the window refuses the save
        else
            cash::SaveCashCharges(*conn, in);
    } catch (const his::db::DbError& e) {
        // The losing save is recognised by its "already been saved" message. Any other database
        // error is code 4, and its message goes to stderr.
        code = e.message().contains(QStringLiteral("already been saved")) ? 3 : 4;
        if (code == 4)
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    }
    // Output is flushed before _Exit, which skips exit handlers and stdio flushing, so the process
    // ends with exactly the chosen code.
    std::fflush(nullptr);
    std::_Exit(code);
}

class CashCommunicationConcurrency : public testkit::DbTest {
protected:
    void SetUp() override
    {
        // Skipped before the database fixture is set up, since the race needs a shared server.
        if (!testkit::TestDatabase::onPostgreSQL())
            GTEST_SKIP() << "the shared-server test runs on PostgreSQL";
        testkit::DbTest::SetUp();
    }
};

TEST_F(CashCommunicationConcurrency, OfTwoWorkstationsSavingOneCommunicationOnePostsAndTheOtherIsTold)
{
    // The lowest cash request number of the cash-basis admission.
    const QString reference =
        conn().scalar(QStringLiteral("SELECT MIN(RequestNum) FROM station.tbNurseCommunicationFile WHERE IdNum = ? AND IsCash = 1"),
                      {QString::fromLatin1(his::db::demo::cases::CashBasis)})
            .toString();
    const int lines = InputFor(conn(), reference).Rows.size();
    // The rows the children will post are counted first, two lines, to compare against the ledger
    // afterwards.
    ASSERT_EQ(lines, 2);
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        // Each child gets this test's connection setting and the reference, and runs only the
        // workstation test.
        env.insert(QString::fromLatin1(kChildSetting), db().settingText());
        env.insert(QString::fromLatin1(kChildReference), reference);
        p->setProcessEnvironment(env);
        // The children's stderr goes straight to this process's stderr, so a code 4 failure shows
        // its message.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CashCommunicationWorkstation.Save")});
        stations.push_back(std::move(p));
    }
    // Partial reads are collected until each child has printed ready; go is sent only after both
    // are ready.
    for (auto& p : stations) {
        QByteArray said;
        while (!said.contains("ready\n")) {
            ASSERT_TRUE(p->waitForReadyRead(-1)) << "a workstation ended before it was ready";
            said += p->readAllStandardOutput();
        }
    }
    for (auto& p : stations)
        p->write("go\n");
    QList<int> codes;
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        codes << p->exitCode();
    }
    // Sorted, since either child may win. One must save (0) and the other be told (3).
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (QList<int>{0, 3}));
    // The ledger holds one set of the lines, and each communication line is marked X, so nothing
    // was posted twice.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = ?"), {reference}).toInt(),
              lines);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE RequestNum = ? "
                                           "AND RecordStatus = 'X'"), {reference}).toInt(),
              lines);
}

} // namespace
