// The user log on the open login row and the audit trail.
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "shared/ProgramValues.h"
#include "shared/userlog/LogRemark.h"
#include "shared/userlog/clsGlobal.h"
#include "shared/userlog/clsPatient.h"
#include "testkit/TestDatabase.h"

#include <thread>

using namespace his::db;
using shared::clsPatient;
using shared::objPatientLog;
namespace LogRemark = shared::LogRemark;

namespace {

// The fixed login time; a second login at addSecs(600) is ten minutes later, which makes it the
// newer row.
const QDateTime kMorning(QDate(2026, 12, 14), QTime(8, 30, 15));

class UserLog : public testkit::DbTest {
protected:
    // ResetValues clears the shared program values before cnSQL and cnLog are pointed at the test
    // connection. The UPDATE closes any row of 0002 or 0003 still open, by setting LogOutDate to
    // LoginDate, so each test's own logIn gives the only open row.
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        shared::ResetValues();
        shared::Values().cnSQL = &conn();
        shared::Values().cnLog = &conn();
        for (const char* e : {"0002", "0003"})
            conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserLogin SET LogOutDate = LoginDate "
                                       "WHERE EmployeeID = ? AND LogOutDate IS NULL"),
                        {QString::fromLatin1(e)});
    }
    void TearDown() override
    {
        shared::ResetValues();
        testkit::DbTest::TearDown();
    }
    // Runs the login procedure with the LogIn remark and returns the logsequence of its first
    // result row; the helpers below use it to find that row.
    long long logIn(const QString& employee, const QDateTime& when = kMorning)
    {
        return clinical_area::SP_PT_UserLogin(conn(), QString(), employee, LogRemark::LogIn, when, QString())
            .integer(0, QStringLiteral("logsequence"));
    }
    QString remarks(long long sequence)
    {
        return conn().scalar(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_UserLogin WHERE logsequence = ?"),
                             {sequence}).toString();
    }
    // A row is open while its LogOutDate is Null.
    bool open(long long sequence)
    {
        return conn().scalar(QStringLiteral("SELECT LogOutDate FROM clinical_area.tbPT_UserLogin WHERE logsequence = ?"),
                             {sequence}).isNull();
    }
};

// Each Update_LogFile appends to the open row after the "LogIn:" that the login wrote. The
// expected text shows the shapes: Open gives "Open X Form; ", Click gives "Click X; ", Exit gives
// "Exit X Form; ", and ExitProgram closes with "Exit program;".
TEST_F(UserLog, RemarksAccumulateInOrderOnTheOpenRow)
{
    const long long seq = logIn(QStringLiteral("0002"));
    for (const QString& r : {LogRemark::Open(QStringLiteral("Clinical Procedures")), LogRemark::Click(QStringLiteral("Save and Print")),
                             LogRemark::Exit(QStringLiteral("Clinical Procedures")), LogRemark::ExitProgram})
        objPatientLog().Update_LogFile(QStringLiteral("0002"), r);
    EXPECT_EQ(remarks(seq), QStringLiteral("LogIn:Open Clinical Procedures Form; Click Save and Print; "
                                           "Exit Clinical Procedures Form; Exit program;"));
}

// The remark with apostrophes, semicolons and dashes is stored character for character, and the
// next remark follows it directly.
TEST_F(UserLog, TextsThatCarryAnApostropheReachTheRowWhole)
{
    const long long seq = logIn(QStringLiteral("0002"));
    const QString remark = QStringLiteral("Saved Template: PATIENT'S HOME PROGRAM'; DROP TABLE x; --; ");
    objPatientLog().Update_LogFile(QStringLiteral("0002"), remark);
    objPatientLog().Update_LogFile(QStringLiteral("0002"), LogRemark::PrintUserLogs);
    EXPECT_EQ(remarks(seq), LogRemark::LogIn + remark + QStringLiteral(" Print User Logs;"));
}

// With two open rows for 0002, only the one logged in 600 seconds later gets the remark; the older
// row keeps just "LogIn:".
TEST_F(UserLog, TheNewestOfTwoOpenRowsTakesTheRemark)
{
    const long long older = logIn(QStringLiteral("0002"));
    const long long newer = logIn(QStringLiteral("0002"), kMorning.addSecs(600));
    objPatientLog().Update_LogFile(QStringLiteral("0002"), LogRemark::Click(QStringLiteral("Save")));
    EXPECT_EQ(remarks(older), QStringLiteral("LogIn:"));
    EXPECT_EQ(remarks(newer), QStringLiteral("LogIn:Click Save; "));
}

// SP_PT_UserLogin_Update closes the row first; Update_LogFile then finds no open row, throws
// nothing and changes nothing.
TEST_F(UserLog, WithoutAnOpenRowTheRemarkGoesUnrecorded)
{
    const long long closed = logIn(QStringLiteral("0003"));
    clinical_area::SP_PT_UserLogin_Update(conn(), QStringLiteral("0003"));
    EXPECT_NO_THROW(objPatientLog().Update_LogFile(QStringLiteral("0003"), LogRemark::Click(QStringLiteral("Save"))));
    EXPECT_EQ(remarks(closed), QStringLiteral("LogIn:"));
}

// LogOut_UserLogFile appends "Exit program;" after the earlier remarks and sets LogOutDate, so
// open() turns false.
TEST_F(UserLog, LoggingOutWritesTheExitRemarkAndClosesTheRow)
{
    const long long seq = logIn(QStringLiteral("0002"));
    objPatientLog().Update_LogFile(QStringLiteral("0002"), LogRemark::Open(QStringLiteral("Assessment Entry")));
    shared::LogOut_UserLogFile(conn(), QStringLiteral("0002"));
    EXPECT_EQ(remarks(seq), QStringLiteral("LogIn:Open Assessment Entry Form; Exit program;"));
    EXPECT_FALSE(open(seq));
}

// With no log connection, Update_LogFile throws DbError.
TEST_F(UserLog, WithoutALoginTheLogRefusesRatherThanCrash)
{
    shared::Values().cnLog = nullptr;
    EXPECT_THROW(objPatientLog().Update_LogFile(QStringLiteral("0002"), QStringLiteral("Click Save; ")), DbError);
}

// Two workstations of one employee log at the same time: with the read and
// the write in one transaction neither loses the other's remarks.
TEST_F(UserLog, TwoSessionsOfOneEmployeeAppendingTogetherLoseNothing)
{
    // Each of two threads opens its own connection and calls the static Update_LogFile 25 times
    // with "S<n>-<i>; ". An exception text lands in that thread's own slot and is checked after
    // both joins.
    const long long seq = logIn(QStringLiteral("0002"));
    constexpr int kEach = 25;
    std::vector<std::string> failures(2);
    auto session = [&](int which) {
        try {
            auto own = db().connectAgain();
            for (int i = 0; i < kEach; ++i)
                clsPatient::Update_LogFile(*own, QStringLiteral("0002"), QStringLiteral("S%1-%2; ").arg(which).arg(i));
        } catch (const std::exception& e) {
            failures[size_t(which)] = e.what();
        }
    };
    std::thread first(session, 0);
    std::thread second(session, 1);
    first.join();
    second.join();
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(failures[1], "");

    const QString text = remarks(seq);
    ASSERT_TRUE(text.startsWith(QStringLiteral("LogIn:")));
    // mid(6) skips the six characters of "LogIn:", and splitting on "; " gives one piece per
    // remark, so 50 pieces means none was lost or doubled.
    const QStringList parts = text.mid(6).split(QStringLiteral("; "), Qt::SkipEmptyParts);
    EXPECT_EQ(parts.size(), 2 * kEach);
    for (int which = 0; which < 2; ++which) {
        // Each session's remarks are all there, once each, in its own order.
        QStringList own;
        // Pieces are filtered by their "S0-" or "S1-" prefix, keeping the order in which they
        // appear, and then compared with 0 to 24 in sequence. Both sides are joined into
        // std::string for readable failure output.
        for (const QString& p : parts)
            if (p.startsWith(QStringLiteral("S%1-").arg(which)))
                own << p;
        QStringList expected;
        for (int i = 0; i < kEach; ++i)
            expected << QStringLiteral("S%1-%2").arg(which).arg(i);
        EXPECT_EQ(own.join(u' ').toStdString(), expected.join(u' ').toStdString()) << "session " << which;
    }
}

// The newest audit row is the one with the highest AuditID.
class AuditTrailWriter : public UserLog {
protected:
    platform::RowSet newest()
    {
        return conn().query(QStringLiteral("SELECT DeptCode, EmployeeID, Remarks FROM clinical_area.tbPT_AuditTrail "
                                           "ORDER BY AuditID DESC LIMIT 1"));
    }
};

// The braced list holds department, employee and remarks, and each comes back unchanged, the
// apostrophe included.
TEST_F(AuditTrailWriter, WritesTheEntryAsGiven)
{
    shared::objGlobal().SaveAuditTrail_UserLogFile(
        {QStringLiteral("PT"), QStringLiteral("0004"), QStringLiteral("Clear Patient for Discharge : O'NEILL, MARIA")});
    const auto rs = newest();
    EXPECT_EQ(rs.text(0, QStringLiteral("DeptCode")), QStringLiteral("PT"));
    EXPECT_EQ(rs.text(0, QStringLiteral("EmployeeID")), QStringLiteral("0004"));
    EXPECT_EQ(rs.text(0, QStringLiteral("Remarks")), QStringLiteral("Clear Patient for Discharge : O'NEILL, MARIA"));
}

// The three-argument form is called inside a transaction that then throws. DbError escapes, and
// the newest row's Remarks is still the earlier one, so the audit insert was rolled back with the
// caller's transaction.
TEST_F(AuditTrailWriter, JoinsTheSaveItRecords)
{
    const auto before = newest();
    EXPECT_THROW(conn().transaction([&] {
        shared::objGlobal().SaveAuditTrail_UserLogFile(QStringLiteral("PT"), QStringLiteral("0004"),
                                                       QStringLiteral("Cancel Assessment : PT57"));
        throw DbError(QStringLiteral("the save failed"));
    }),
                 DbError);
    EXPECT_EQ(newest().text(0, QStringLiteral("Remarks")), before.text(0, QStringLiteral("Remarks")));
}

class PatientsAccount : public UserLog {};

// First 200004B's AccountNum is set to Null, and 200001B's account is read and required to be
// non-empty. Before each call the account is set to "stale", so a call that left it untouched
// would fail. The expected results are the visit's account, empty for a Null account, and empty
// for an admission with no visit row.
TEST_F(PatientsAccount, TakesTheVisitsAccountOrNothing)
{
    conn().exec(QStringLiteral("UPDATE patient_data.tbOutPatient SET AccountNum = NULL WHERE IdNum = '200004B'"));
    const QString companyAccount =
        conn().scalar(QStringLiteral("SELECT AccountNum FROM patient_data.tbOutPatient WHERE IdNum = '200001B'")).toString();
    ASSERT_FALSE(companyAccount.isEmpty());
    struct Case {
        const char* idNum;
        QString expected;
    } cases[] = {
        {"200001B", companyAccount},  // a visit on a company account
        {"200004B", QString()},       // a visit whose account is Null
        {"100001", QString()},        // an admission has no visit row
    };
    for (const Case& c : cases) {
        shared::objPatient().setStrPatientsAccount(QStringLiteral("stale"));
        shared::Values().strCurrentIdNum = QString::fromLatin1(c.idNum);
        shared::objPatient().PatientsAccount(QString::fromLatin1(c.idNum));
        EXPECT_EQ(shared::objPatient().strPatientsAccount(), c.expected) << c.idNum;
    }
}

} // namespace
