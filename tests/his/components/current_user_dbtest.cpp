// The login component: who may log in, what the dialog says, and what the
// program reads afterwards.
#include "his/components/CurrentUser.h"
#include "his/components/LoginDialog.h"
#include "his/db/PasswordHash.h"
#include "platform/ui/DialogScript.h"
#include "testkit/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using his::components::CurrentUser;
using his::components::LoginDialog;
using namespace platform::ui;
using Result = CurrentUser::LoginResult;

namespace {

class Login : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        user = std::make_unique<CurrentUser>(conn());
        user->PasswordDeptCode = QStringLiteral("24");
    }
    // Answers the login dialog with each (user ID, password) in turn, as
    // typed, pressing Enter in the password box; then Cancel when the dialog
    // is still open.
    static DialogScript::ModalAnswer typeIn(std::vector<std::pair<QString, QString>> attempts)
    {
        return [attempts](QDialog& d) {
            auto& dialog = static_cast<LoginDialog&>(d);
            for (const auto& [id, password] : attempts) {
                if (!dialog.isVisible())
                    break;
                dialog.txtUserID->clear();
                QTest::keyClicks(dialog.txtUserID, id);
                QTest::keyClick(dialog.txtUserID, Qt::Key_Return);  // on to the password
                QTest::keyClicks(dialog.txtPassword, password);
                QTest::keyClick(dialog.txtPassword, Qt::Key_Return);
            }
            if (dialog.isVisible())
                dialog.cmdCancel->click();
            return dialog.result();
        };
    }
    std::unique_ptr<CurrentUser> user;
};

TEST_F(Login, AdmitsOnlyActiveUsersOfTheDepartmentWithTheirPassword)
{
    const struct {
        const char* why;
        const char* id;
        const char* password;
        Result result;
    } cases[] = {
        {"nothing typed", "  ", "pass", Result::NoUserID},
        {"wrong password", "0001", "Pass", Result::WrongPassword},
        {"password with a blank", "0001", "pass ", Result::WrongPassword},
        {"unknown user: the same answer", "0999", "pass", Result::WrongPassword},
        {"apostrophe in the ID", "0001' --", "pass", Result::WrongPassword},
        {"inactive user", "0006", "pass", Result::Inactive},
        {"user of another department", "0007", "pass", Result::OtherDepartment},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(user->LogIn(QString::fromLatin1(c.id), QString::fromLatin1(c.password)), c.result) << c.why;
        EXPECT_FALSE(user->Connected()) << c.why;
        EXPECT_EQ(user->employeecode(), QString()) << c.why;
    }
    EXPECT_EQ(conn().employeeCode(), QString());
    EXPECT_EQ(user->LogIn(QStringLiteral(" 0002 "), QStringLiteral("pass")), Result::Accepted);
    EXPECT_TRUE(user->Connected());
}

TEST_F(Login, TheDepartmentIsTheOneSetBeforeTheDialog)
{
    user->PasswordDeptCode = QStringLiteral("12");
    EXPECT_EQ(user->LogIn(QStringLiteral("0001"), QStringLiteral("pass")), Result::OtherDepartment);
    EXPECT_EQ(user->LogIn(QStringLiteral("0007"), QStringLiteral("pass")), Result::Accepted);
}

TEST_F(Login, AfterTheLoginTheProgramKnowsTheUser)
{
    ASSERT_EQ(user->LogIn(QStringLiteral("0005"), QStringLiteral("pass")), Result::Accepted);
    EXPECT_EQ(user->employeecode(), QStringLiteral("0005"));
    EXPECT_EQ(user->employeename(), QStringLiteral("TORRES, LIZA"));
    EXPECT_EQ(user->SQLConnection(), &conn());
    EXPECT_EQ(conn().employeeCode(), QStringLiteral("0005"));
    // The report log-on gives what the connection uses, never a password.
    EXPECT_EQ(user->serverpassword(), QString());
    EXPECT_FALSE(user->ServerName().isEmpty());
    EXPECT_EQ(user->UserID(), conn().setting().user);
}

TEST_F(Login, AWrongPasswordSaysSoAndTheUserTriesAgain)
{
    // An access code of the user's own, so the login has nothing to warn of.
    conn().exec(QStringLiteral("UPDATE password.tbpasswordmain SET AccessCodeHash = ? WHERE employeeid = '0001'"),
                {his::db::HashSecret(QStringLiteral("5793"), his::db::HashCost::Minimal)});
    DialogScript script;
    script.answerModal(typeIn({{QStringLiteral("0001"), QStringLiteral("wrong")},
                               {QStringLiteral("0001"), QStringLiteral("pass")}}));
    script.answer(MsgBoxResult::OK);
    user->ShowMain();
    EXPECT_TRUE(user->Connected());
    EXPECT_EQ(user->employeecode(), QStringLiteral("0001"));
    EXPECT_EQ(script.texts(), QStringList{LoginDialog::kWrongPassword});
    EXPECT_EQ(script.shown(DialogKind::Modal).front().title, LoginDialog::kTitle);
}

TEST_F(Login, RefusedUsersAreToldWhyAndNobodyIsLoggedIn)
{
    DialogScript script;
    script.answerModal(typeIn({{QStringLiteral("0006"), QStringLiteral("pass")},
                               {QStringLiteral("0007"), QStringLiteral("pass")}}));
    script.answer(MsgBoxResult::OK).answer(MsgBoxResult::OK);
    user->ShowMain();
    EXPECT_FALSE(user->Connected());
    EXPECT_EQ(script.texts(), (QStringList{LoginDialog::kInactive, LoginDialog::kOtherDepartment}));
}

TEST_F(Login, CancelLeavesNobodyLoggedIn)
{
    DialogScript script;
    script.answerModal(typeIn({}));
    user->ShowMain();
    EXPECT_FALSE(user->Connected());
    EXPECT_EQ(user->employeecode(), QString());
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_F(Login, TheLoginNamesTheDemosSecretsTheDatabaseStillAcceptsWhateverItsName)
{
    // The test hospital's access code "1234" is the demo's public one; 0002
    // also keeps the demo's password and the gate the demo's administration
    // password.
    conn().exec(QStringLiteral("UPDATE password.tbpasswordmain SET PasswordHash = ? WHERE employeeid = '0002'"),
                {his::db::HashSecret(QStringLiteral("demo"), his::db::HashCost::Minimal)});
    conn().exec(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET OPDPasswordHash = ?"),
                {his::db::HashSecret(QStringLiteral("admin"), his::db::HashCost::Minimal)});
    const auto warningAtLogin = [&](const QString& id, const QString& password, bool warned = true) {
        CurrentUser someone(conn());
        someone.PasswordDeptCode = QStringLiteral("24");
        DialogScript script;
        script.answerModal(typeIn({{id, password}}));
        if (warned)
            script.answer(MsgBoxResult::OK);
        someone.ShowMain();
        EXPECT_TRUE(someone.Connected()) << "the login stands";
        EXPECT_EQ(script.texts(), QStringList()) << "the dialog closes without waiting for the warning";
        someone.WarnOfDemoSecrets();
        return script.texts();
    };
    // Under the demo's name or another: the name tells nothing.
    for (const char* company : {"Demo General Hospital", "St. Luke Rehabilitation Center"}) {
        conn().exec(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Company = ?"), {QString::fromLatin1(company)});
        const QStringList all = warningAtLogin(QStringLiteral("0002"), QStringLiteral("demo"));
        ASSERT_EQ(all.size(), 1) << company;
        for (const char* named : {"Your password", "your access code", "the administration password", "rehabmed-setup"})
            EXPECT_TRUE(all[0].contains(QString::fromLatin1(named))) << named << " in " << all[0].toStdString();
    }

    conn().exec(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET OPDPasswordHash = ?"),
                {his::db::HashSecret(QStringLiteral("Gate-9"), his::db::HashCost::Minimal)});
    const QStringList one = warningAtLogin(QStringLiteral("0001"), QStringLiteral("pass"));
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(one[0].contains(QStringLiteral("Your access code is still the demo's"))) << one[0].toStdString();
    EXPECT_FALSE(one[0].contains(QStringLiteral("password"))) << one[0].toStdString();

    // Nothing of the demo's left: nothing to say.
    conn().exec(QStringLiteral("UPDATE password.tbpasswordmain SET AccessCodeHash = ? WHERE employeeid = '0001'"),
                {his::db::HashSecret(QStringLiteral("5793"), his::db::HashCost::Minimal)});
    EXPECT_EQ(warningAtLogin(QStringLiteral("0001"), QStringLiteral("pass"), false), QStringList());
}

// The dialog spends on a refusal what the user's own password needs, one
// verification, whether the ID is a user's or nobody's and whatever hash is
// stored: neither the time nor the work tells which IDs exist or what they
// hold. The demo's secrets are checked only for a login accepted.
TEST_F(Login, ARefusalCostsOneVerificationWhetherOrNotTheIdExists)
{
    // Each of the demo's secrets the check would try has a hash to verify.
    conn().exec(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET OPDPasswordHash = ?"),
                {his::db::HashSecret(QStringLiteral("Gate-9"), his::db::HashCost::Minimal)});
    const struct {
        const char* why;
        const char* id;
        const char* password;
        const char* storedHash = nullptr;  // put in the user's row first
    } refusals[] = {
        {"a user's ID, a wrong password", "0001", "wrong"},
        {"a user's ID in other case and blanks", " 0001 ", "Pass"},
        {"an unknown ID", "0999", "wrong"},
        {"an unknown ID, the demo's password", "zz99", "demo"},
        {"a user whose stored hash is empty", "0003", "pass", ""},
        {"a user whose stored hash is no hash", "0004", "pass", "not-a-hash"},
        {"a user whose stored hash is cut short", "0005", "pass", "$argon2id$v=19$m=65536,t=2,p=1$SLs+iT9fBOkAd6R+dXC2eA"},
    };
    for (const auto& r : refusals) {
        if (r.storedHash)
            conn().exec(QStringLiteral("UPDATE password.tbpasswordmain SET PasswordHash = ? WHERE employeeid = ?"),
                        {QString::fromLatin1(r.storedHash), QString::fromLatin1(r.id)});
        DialogScript script;
        script.answerModal(typeIn({{QString::fromLatin1(r.id), QString::fromLatin1(r.password)}}));
        script.answer(MsgBoxResult::OK);
        const quint64 before = his::db::VerificationsRun();
        user->ShowMain();
        EXPECT_EQ(his::db::VerificationsRun() - before, 1u) << r.why;
        EXPECT_EQ(script.texts(), QStringList{LoginDialog::kWrongPassword}) << r.why;
        EXPECT_FALSE(user->Connected()) << r.why;
    }
    // An accepted login checks the demo's access code and administration
    // password too, once the program goes on.
    DialogScript script;
    script.answerModal(typeIn({{QStringLiteral("0001"), QStringLiteral("pass")}}));
    script.answer(MsgBoxResult::OK);
    const quint64 before = his::db::VerificationsRun();
    user->ShowMain();
    user->WarnOfDemoSecrets();
    EXPECT_EQ(his::db::VerificationsRun() - before, 3u);
    EXPECT_TRUE(user->Connected());
}

TEST_F(Login, TheDialogShowsTheDatabaseInUseAndHidesThePassword)
{
    LoginDialog dialog(*user);
    EXPECT_EQ(dialog.lblDatabase->text(), conn().describe());
    EXPECT_EQ(dialog.txtPassword->echoMode(), QLineEdit::Password);
    // Enter in the user ID moves on; it does not try to log in.
    dialog.show();
    QTest::keyClicks(dialog.txtUserID, QStringLiteral("0001"));
    QTest::keyClick(dialog.txtUserID, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(user->Connected());
    // The user ID takes what an employee ID holds.
    dialog.txtUserID->clear();
    QTest::keyClicks(dialog.txtUserID, QStringLiteral("0001234567890"));
    EXPECT_EQ(dialog.txtUserID->text(), QStringLiteral("0001234567"));
}

} // namespace
