// The login record, the audit trail and the access check as the hospital
// database serves them.
#include "his/db/Counter.h"
#include "his/db/PasswordHash.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "his/db/procedures/clinical_area/UserAccess.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "testkit/TestDatabase.h"

using namespace his::db;
using namespace his::db::clinical_area;

namespace {

// A fixed login time, with seconds, so the stored LoginDate can be compared whole.
const QDateTime kMorning(QDate(2026, 12, 14), QTime(8, 30, 15));

class LoginRecord : public testkit::DbTest {
protected:
    // The employee's rows, oldest first.
    RowSet rows(const QString& employee)
    {
        // Ordered by logsequence, so the rows run oldest first.
        return conn().query(QStringLiteral("SELECT logsequence, LoginDate, LogOutDate, Remarks, Workstation "
                                           "FROM clinical_area.tbPT_UserLogin WHERE EmployeeID = ? ORDER BY logsequence"),
                            {employee});
    }
    // The row of one login.
    RowSet row(long long sequence)
    {
        return conn().query(QStringLiteral("SELECT LoginDate, LogOutDate, Remarks, Workstation "
                                           "FROM clinical_area.tbPT_UserLogin WHERE logsequence = ?"),
                            {sequence});
    }
    // Closes whatever the demo left open for the employee.
    void closeAll(const QString& employee)
    {
        // Closing a row sets LogOutDate to its LoginDate, so rows the demo left open do not count
        // as the employee's open login.
        conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserLogin SET LogOutDate = LoginDate "
                                   "WHERE EmployeeID = ? AND LogOutDate IS NULL"),
                    {employee});
    }
    // Opens a login with the remark "LogIn:" and empty values for the other two text arguments. It
    // returns the logsequence from the first row the procedure answers.
    long long openLogin(const QString& employee, const QDateTime& when = kMorning)
    {
        return SP_PT_UserLogin(conn(), QString(), employee, QStringLiteral("LogIn:"), when, QString())
            .integer(0, QStringLiteral("logsequence"));
    }
};

// The new row's logsequence is the LOGIN counter's NextValue read before the call. The employee
// sent as " 0002 " is stored under "0002", so the row count for "0002" grows by one.
TEST_F(LoginRecord, OpensARowAtTheGivenTimeWithItsFirstRemark)
{
    const long long before = conn().scalar(QStringLiteral("SELECT NextValue FROM clinical_area.tbCounter "
                                                          "WHERE CounterName = 'LOGIN'")).toLongLong();
    const int rowsBefore = rows(QStringLiteral("0002")).rowCount();
    const long long seq = openLogin(QStringLiteral(" 0002 "));
    EXPECT_EQ(seq, before);
    EXPECT_EQ(rows(QStringLiteral("0002")).rowCount(), rowsBefore + 1);
    const RowSet rs = row(seq);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.dateTime(0, QStringLiteral("LoginDate")), kMorning);
    EXPECT_TRUE(rs.isNull(0, QStringLiteral("LogOutDate")));
    EXPECT_EQ(rs.text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:"));
    EXPECT_EQ(rs.text(0, QStringLiteral("Workstation")), QString());
}

// A blank employee and an invalid QDateTime are both refused.
TEST_F(LoginRecord, RefusesARowWithoutEmployeeOrTime)
{
    EXPECT_THROW(openLogin(QStringLiteral("  ")), DbError);
    EXPECT_THROW(openLogin(QStringLiteral("0002"), QDateTime()), DbError);
}

// Two open rows are made, the newer an hour later. The remark and the logout apply only to the
// newer row. A second logout then closes the older one.
TEST_F(LoginRecord, RemarksAndLogoutGoToTheNewestOpenRowOnly)
{
    closeAll(QStringLiteral("0002"));
    const long long older = openLogin(QStringLiteral("0002"));
    const long long newer = openLogin(QStringLiteral("0002"), kMorning.addSecs(3600));
    // The newer row's remark becomes exactly this text: it replaces "LogIn:" rather than being
    // appended to it.
    sp_PT_UpdateLogRemarks(conn(), QStringLiteral("0002"), QStringLiteral("LogIn:Open Clinical Procedures Form; "));
    SP_PT_UserLogin_Update(conn(), QStringLiteral("0002"));

    EXPECT_EQ(row(older).text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:"));
    EXPECT_TRUE(row(older).isNull(0, QStringLiteral("LogOutDate")));
    // Stored whole: the trailing blank that the next remark follows stays.
    EXPECT_EQ(row(newer).text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:Open Clinical Procedures Form; "));
    EXPECT_FALSE(row(newer).isNull(0, QStringLiteral("LogOutDate")));

    // Now the older row is the open one.
    SP_PT_UserLogin_Update(conn(), QStringLiteral("0002"));
    EXPECT_FALSE(row(older).isNull(0, QStringLiteral("LogOutDate")));
}

// Once all of 0003's rows are closed, a remark and a logout find no open row. They must not throw
// and must leave every remark and logout time as it was.
TEST_F(LoginRecord, NoOpenRowChangesNothingAndIsNoError)
{
    openLogin(QStringLiteral("0003"));
    closeAll(QStringLiteral("0003"));
    const RowSet before = rows(QStringLiteral("0003"));
    EXPECT_NO_THROW(sp_PT_UpdateLogRemarks(conn(), QStringLiteral("0003"), QStringLiteral("Click Save; ")));
    EXPECT_NO_THROW(SP_PT_UserLogin_Update(conn(), QStringLiteral("0003")));
    const RowSet after = rows(QStringLiteral("0003"));
    ASSERT_EQ(after.rowCount(), before.rowCount());
    for (int r = 0; r < after.rowCount(); ++r) {
        EXPECT_EQ(after.text(r, QStringLiteral("Remarks")), before.text(r, QStringLiteral("Remarks")));
        EXPECT_EQ(after.dateTime(r, QStringLiteral("LogOutDate")), before.dateTime(r, QStringLiteral("LogOutDate")));
    }
}

// Actions on 0002 must leave the open row of 0004 unchanged, including its remark.
TEST_F(LoginRecord, AnotherEmployeesRowIsNeverTouched)
{
    openLogin(QStringLiteral("0002"));
    const long long other = openLogin(QStringLiteral("0004"));
    sp_PT_UpdateLogRemarks(conn(), QStringLiteral("0002"), QStringLiteral("LogIn:Click Save; "));
    SP_PT_UserLogin_Update(conn(), QStringLiteral("0002"));
    EXPECT_EQ(row(other).text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:"));
    EXPECT_TRUE(row(other).isNull(0, QStringLiteral("LogOutDate")));
}

class AuditTrail : public testkit::DbTest {
protected:
    RowSet entries()
    {
        // Ordered by AuditID, so a new entry is the last row.
        return conn().query(QStringLiteral("SELECT DeptCode, EmployeeID, Remarks, TRANSDATE FROM clinical_area.tbPT_AuditTrail "
                                           "WHERE EmployeeID = '0004' ORDER BY AuditID"));
    }
};

TEST_F(AuditTrail, WritesOneEntryWithItsTextWhole)
{
    // The count taken before the save is the index of the new entry.
    const int before = entries().rowCount();
    // The text carries a quote and a trailing blank, and both must come back unchanged.
    const QString remarks = QStringLiteral("Save Charges for Patient: O'NEILL, MARIA ( C1001P - 1001 ) ");
    spSaveUserLogs(conn(), QStringLiteral("PT"), QStringLiteral("0004"), remarks);
    const RowSet rs = entries();
    ASSERT_EQ(rs.rowCount(), before + 1);
    EXPECT_EQ(rs.text(before, QStringLiteral("DeptCode")), QStringLiteral("PT"));
    EXPECT_EQ(rs.text(before, QStringLiteral("Remarks")), remarks);
    EXPECT_TRUE(rs.dateTime(before, QStringLiteral("TRANSDATE")).isValid());
}

TEST_F(AuditTrail, RollsBackWithTheChangeItRecords)
{
    const int before = entries().rowCount();
    // The entry is written inside a transaction that then fails, so finding no entry afterwards
    // shows it rolled back with it.
    EXPECT_THROW(conn().transaction([&] {
        spSaveUserLogs(conn(), QStringLiteral("PT"), QStringLiteral("0004"), QStringLiteral("Cancel Assessment : PT57"));
        throw DbError(QStringLiteral("the save failed"));
    }),
                 DbError);
    EXPECT_EQ(entries().rowCount(), before);
}

TEST_F(AuditTrail, RefusesAnEntryWithoutDepartmentOrEmployee)
{
    // An empty department and a blank employee are each refused.
    EXPECT_THROW(spSaveUserLogs(conn(), QString(), QStringLiteral("0004"), QStringLiteral("x")), DbError);
    EXPECT_THROW(spSaveUserLogs(conn(), QStringLiteral("PT"), QStringLiteral(" "), QStringLiteral("x")), DbError);
}

// The access check deciphers what it is sent and verifies the plain code
// against the salted hash; the demo users' access code is "1234".
class AccessCheck : public testkit::DbTest {
protected:
    // The cipher is installed after the base setup in every test, so the check deciphers with the
    // same cipher wire() uses.
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        SetAccessCodeCipher(cipher);
    }
    // Enciphers a plain code with the fixture's cipher, giving the form the check expects to
    // receive.
    QString wire(const QString& plain) const { return EncipherAccessCode(cipher, plain); }

    const AccessCodeCipher cipher{QStringLiteral("MNBVCXZLKJHGF"), 0xA7, 251};
};

TEST_F(AccessCheck, AnswersOnlyAnActiveMemberWithTheRightCode)
{
    struct Case {
        const char* why;
        QString user;
        QString code;  // enciphered unless marked
        bool accepted;
    } cases[] = {
        {"department member, right code", QStringLiteral("0001"), wire(QStringLiteral("1234")), true},
        {"blanks around the user ID", QStringLiteral(" 0002 "), wire(QStringLiteral("1234")), true},
        {"wrong code", QStringLiteral("0001"), wire(QStringLiteral("1235")), false},
        {"code sent in the clear", QStringLiteral("0001"), QStringLiteral("1234"), false},
        {"code of another cipher", QStringLiteral("0001"),
         EncipherAccessCode({QStringLiteral("MNBVCXZLKJHGF"), 0xA8, 251}, QStringLiteral("1234")), false},
        {"empty code", QStringLiteral("0001"), wire(QString()), false},
        {"unknown user", QStringLiteral("9999"), wire(QStringLiteral("1234")), false},
        {"inactive user", QStringLiteral("0006"), wire(QStringLiteral("1234")), false},
        {"user of another department", QStringLiteral("0007"), wire(QStringLiteral("1234")), false},
        {"apostrophe in the user ID", QStringLiteral("0001' OR '1'='1"), wire(QStringLiteral("1234")), false},
    };
    // Each case runs the check once. Accepted gives one row and refused gives none.
    for (const Case& c : cases) {
        const RowSet rs = spPT_CheckUserAccess(conn(), c.user, c.code);
        EXPECT_EQ(rs.rowCount(), c.accepted ? 1 : 0) << c.why;
        // LastName and MiddleName must be present as columns even when no row comes back.
        EXPECT_TRUE(rs.column(QStringLiteral("LastName")) >= 0 && rs.column(QStringLiteral("MiddleName")) >= 0) << c.why;
    }
}

// Every refusal spends one verification, whether the user exists, the code
// can be read, and whatever hash is stored: its time tells nothing.
TEST_F(AccessCheck, ARefusalCostsOneVerificationWhateverIsStored)
{
    const struct {
        const char* why;
        QString user;
        QString code;
        // Left empty, the user's row is untouched. A null QString writes SQL NULL, and any other
        // value is written as given.
        std::optional<QString> storedHash = std::nullopt;  // put in the user's row first
    } cases[] = {
        {"wrong code", QStringLiteral("0001"), wire(QStringLiteral("1235"))},
        {"unknown user", QStringLiteral("9999"), wire(QStringLiteral("1234"))},
        {"code sent in the clear", QStringLiteral("0001"), QStringLiteral("1234")},
        {"no stored hash", QStringLiteral("0002"), wire(QStringLiteral("1234")), QString()},
        {"an empty stored hash", QStringLiteral("0003"), wire(QStringLiteral("1234")), QStringLiteral("")},
        {"a stored hash that is none", QStringLiteral("0004"), wire(QStringLiteral("1234")), QStringLiteral("x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // NULL and the empty string are written separately so the two cases really differ in the
        // table.
        if (c.storedHash)
            conn().exec(QStringLiteral("UPDATE password.tbpasswordmain SET AccessCodeHash = ? WHERE employeeid = ?"),
                        {c.storedHash->isNull() ? QVariant() : QVariant(*c.storedHash), c.user});
        // Counts the verifications run around one refused check: exactly one must be spent.
        const quint64 before = VerificationsRun();
        EXPECT_TRUE(spPT_CheckUserAccess(conn(), c.user, c.code).isEmpty());
        EXPECT_EQ(VerificationsRun() - before, 1u);
    }
}

TEST_F(AccessCheck, GivesTheNamePartsWithANullMiddleNameKept)
{
    // Each name part of user 0001 comes back as its own column.
    const RowSet chief = spPT_CheckUserAccess(conn(), QStringLiteral("0001"), wire(QStringLiteral("1234")));
    ASSERT_EQ(chief.rowCount(), 1);
    EXPECT_EQ(chief.text(0, QStringLiteral("LastName")), QStringLiteral("REYES"));
    EXPECT_EQ(chief.text(0, QStringLiteral("FirstName")), QStringLiteral("ANA MARIE"));
    EXPECT_EQ(chief.text(0, QStringLiteral("MiddleName")), QStringLiteral("LOPEZ"));
    const RowSet aide = spPT_CheckUserAccess(conn(), QStringLiteral("0005"), wire(QStringLiteral("1234")));
    ASSERT_EQ(aide.rowCount(), 1);
    // User 0005 has no middle name, and the column comes back as NULL rather than an empty string.
    EXPECT_TRUE(aide.isNull(0, QStringLiteral("MiddleName")));
}

TEST_F(AccessCheck, FollowsTheDepartmentOfTheSettings)
{
    // With the settings department set to "12", user 0001 is refused and user 0007 is accepted.
    conn().exec(QStringLiteral("UPDATE clinical_area.tbHospitalInfo SET PasswordDeptCode = '12'"));
    EXPECT_TRUE(spPT_CheckUserAccess(conn(), QStringLiteral("0001"), wire(QStringLiteral("1234"))).isEmpty());
    EXPECT_EQ(spPT_CheckUserAccess(conn(), QStringLiteral("0007"), wire(QStringLiteral("1234"))).rowCount(), 1);
    // Without a settings row the department is the program's own, "24".
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbHospitalInfo"));
    EXPECT_EQ(spPT_CheckUserAccess(conn(), QStringLiteral("0001"), wire(QStringLiteral("1234"))).rowCount(), 1);
    EXPECT_TRUE(spPT_CheckUserAccess(conn(), QStringLiteral("0007"), wire(QStringLiteral("1234"))).isEmpty());
}

TEST_F(AccessCheck, TheDatabaseHoldsNoReadableAccessCode)
{
    // Reads the stored hash of user 0001. It must contain neither the plain code nor its
    // enciphered form, yet VerifySecret must accept "1234" against it.
    const RowSet rs = conn().query(QStringLiteral("SELECT AccessCodeHash FROM password.tbpasswordmain WHERE employeeid = '0001'"));
    const QString stored = rs.text(0, QStringLiteral("AccessCodeHash"));
    EXPECT_FALSE(stored.contains(QStringLiteral("1234")));
    EXPECT_NE(stored, wire(QStringLiteral("1234")));
    EXPECT_TRUE(VerifySecret(stored, QStringLiteral("1234")));
}

} // namespace
