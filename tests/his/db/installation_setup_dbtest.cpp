// A hospital database set up for real use without the demo: the
// administration password and the department's users, whose secrets are
// stored as hashes and are never the demo's public ones.
#include "his/components/CurrentUser.h"
#include "his/db/PasswordHash.h"
#include "his/db/demo/DemoSecrets.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "his/db/procedures/clinical_area/Rights.h"
#include "his/db/procedures/clinical_area/UserAccess.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "his/db/procedures/clinical_area/UserRights.h"
#include "his/db/setup/Installation.h"
#include "testkit/TestDatabase.h"

#include <gtest/gtest.h>

using namespace his::db;
using his::components::CurrentUser;

namespace {

class InstallationSetup : public ::testing::Test {
protected:
    InstallationSetup() : db(false) {}
    Connection& conn() { return db.conn(); }
    CurrentUser::LoginResult logIn(const QString& id, const QString& password)
    {
        CurrentUser user(conn());
        user.PasswordDeptCode = clinical_area::kRehabilitationPasswordDept;
        return user.LogIn(id, password);
    }
    static setup::NewUser santos()
    {
        return {QStringLiteral("1001"), QStringLiteral("Santos"), QStringLiteral("Maria"), QStringLiteral("Cruz"),
                QStringLiteral("Physical therapist"), QStringLiteral("Pw-2024!"), QStringLiteral("5793"),
                {QStringLiteral("3"), QStringLiteral("4")}};
    }
    testkit::TestDatabase db;
};

TEST_F(InstallationSetup, AFreshDatabaseGetsItsAdministratorAndUsersAndOpensToThemOnly)
{
    setup::SetAdministrationPassword(conn(), QStringLiteral("Gate-9"), HashCost::Minimal);
    setup::AddUser(conn(), santos(), HashCost::Minimal);

    EXPECT_EQ(logIn(QStringLiteral("1001"), QStringLiteral("Pw-2024!")), CurrentUser::LoginResult::Accepted);
    EXPECT_EQ(logIn(QStringLiteral("1001"), QStringLiteral("5793")), CurrentUser::LoginResult::WrongPassword);
    clinical_area::SetAccessCodeCipher({QStringLiteral("QWERTYUIOPASD"), 0x5A, 251});
    const auto validated = [&](const QString& code) {
        return !clinical_area::spPT_CheckUserAccess(
                    conn(), QStringLiteral("1001"),
                    clinical_area::EncipherAccessCode(clinical_area::InstalledAccessCodeCipher(), code))
                    .isEmpty();
    };
    EXPECT_TRUE(validated(QStringLiteral("5793")));
    EXPECT_FALSE(validated(QStringLiteral("Pw-2024!")));
    const RowSet gate = conn().query(QStringLiteral("SELECT ClientName, OPDPasswordHash FROM patient_data.tbHospitalInfo"));
    ASSERT_EQ(gate.rowCount(), 1);
    EXPECT_TRUE(VerifyGatePassword(gate.text(0, QStringLiteral("OPDPasswordHash")), gate.text(0, QStringLiteral("ClientName")),
                                   QStringLiteral("Gate-9")));
    EXPECT_EQ(clinical_area::SavedUserRightsRow(conn(), QStringLiteral("1001")).text(0, QStringLiteral("EmployeeRights")),
              QStringLiteral("|3|4"));
    EXPECT_EQ(clinical_area::ActiveUserSettings(conn()).rowCount(), clinical_area::ProgramRights().size());
    // The first login can be recorded: the counters are in place.
    EXPECT_NO_THROW(clinical_area::SP_PT_UserLogin(conn(), QString(), QStringLiteral("1001"), QStringLiteral("LogIn:"),
                                                   QDateTime::currentDateTime(), QString()));
    EXPECT_TRUE(demo::DemoSecretsStillAccepted(conn(), QStringLiteral("1001"), QStringLiteral("Pw-2024!")).isEmpty());

    RowSet users = setup::ListUsers(conn());
    ASSERT_EQ(users.rowCount(), 1);
    EXPECT_EQ(users.text(0, QStringLiteral("ID")), QStringLiteral("1001"));
    EXPECT_EQ(users.text(0, QStringLiteral("Name")), QStringLiteral("SANTOS, MARIA CRUZ"));
    EXPECT_EQ(users.text(0, QStringLiteral("Status")), QStringLiteral("active"));
    EXPECT_EQ(users.text(0, QStringLiteral("Rights")), QStringLiteral("|3|4"));

    setup::SetUserSecrets(conn(), QStringLiteral("1001"), QStringLiteral("New-pass-1"), QStringLiteral("8642"),
                          HashCost::Minimal);
    EXPECT_EQ(logIn(QStringLiteral("1001"), QStringLiteral("Pw-2024!")), CurrentUser::LoginResult::WrongPassword);
    EXPECT_EQ(logIn(QStringLiteral("1001"), QStringLiteral("New-pass-1")), CurrentUser::LoginResult::Accepted);
    EXPECT_TRUE(validated(QStringLiteral("8642")));

    EXPECT_TRUE(setup::SetUserActive(conn(), QStringLiteral("1001"), false));
    EXPECT_EQ(logIn(QStringLiteral("1001"), QStringLiteral("New-pass-1")), CurrentUser::LoginResult::Inactive);
    EXPECT_FALSE(validated(QStringLiteral("8642")));
    EXPECT_EQ(setup::ListUsers(conn()).text(0, QStringLiteral("Status")), QStringLiteral("disabled"));
    EXPECT_FALSE(setup::SetUserActive(conn(), QStringLiteral("9999"), false));
    EXPECT_TRUE(setup::SetUserActive(conn(), QStringLiteral("1001"), true));
    EXPECT_EQ(logIn(QStringLiteral("1001"), QStringLiteral("New-pass-1")), CurrentUser::LoginResult::Accepted);
}

TEST_F(InstallationSetup, ARefusedUserLeavesNothingWritten)
{
    setup::AddUser(conn(), santos(), HashCost::Minimal);
    struct Case {
        const char* why;
        std::function<void(setup::NewUser&)> change;
        const char* says;
    };
    const Case cases[] = {
        {"the demo's password", [](setup::NewUser& u) { u.password = QStringLiteral("demo"); }, "public"},
        {"the demo's access code", [](setup::NewUser& u) { u.accessCode = QStringLiteral("1234"); }, "public"},
        {"the demo's gate password as a password", [](setup::NewUser& u) { u.password = QStringLiteral("admin"); },
         "public"},
        {"no password", [](setup::NewUser& u) { u.password.clear(); }, "empty"},
        {"no access code", [](setup::NewUser& u) { u.accessCode.clear(); }, "empty"},
        {"a taken ID", [](setup::NewUser& u) { u.id = QStringLiteral("1001"); }, "taken"},
        {"a right the catalogue lacks", [](setup::NewUser& u) { u.rights << QStringLiteral("99"); }, "99"},
        {"no first name", [](setup::NewUser& u) { u.firstName = QStringLiteral(" "); }, "name"},
    };
    const auto counts = [&] {
        return QStringList{conn().scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain")).toString(),
                           conn().scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbPasswordDept")).toString(),
                           conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_UserRights")).toString(),
                           conn().scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.tbBuildUpdateLog")).toString()};
    };
    const QStringList before = counts();
    for (const Case& c : cases) {
        setup::NewUser user = santos();
        user.id = QStringLiteral("1002");
        c.change(user);
        try {
            setup::AddUser(conn(), user, HashCost::Minimal);
            ADD_FAILURE() << "accepted " << c.why;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.says))) << c.why << ": " << e.message().toStdString();
        }
        EXPECT_EQ(counts(), before) << c.why;
    }
    for (const char* gate : {"admin", "demo", ""})
        EXPECT_THROW(setup::SetAdministrationPassword(conn(), QString::fromLatin1(gate), HashCost::Minimal), DbError)
            << gate;
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT OPDPasswordHash FROM patient_data.tbHospitalInfo")).isNull());
}

} // namespace
