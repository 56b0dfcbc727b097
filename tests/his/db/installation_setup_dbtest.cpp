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

// The fixture's database is built with false. The demo cases below build theirs with true, and
// HoldsDemoHospital then finds that one to be a demo.
class InstallationSetup : public ::testing::Test {
protected:
    InstallationSetup() : db(false) {}
    Connection& conn() { return db.conn(); }
    // A fresh CurrentUser is made for each try. It is given the rehabilitation password department
    // before LogIn, so the ID and password are checked as one of that department's users.
    CurrentUser::LoginResult logIn(const QString& id, const QString& password)
    {
        CurrentUser user(conn());
        user.PasswordDeptCode = clinical_area::kRehabilitationPasswordDept;
        return user.LogIn(id, password);
    }
    // User 1001 has the password "Pw-2024!", the access code "5793" and the rights 3 and 4. The
    // cases below change one field of this user at a time.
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
    // Every hash in this file is made at HashCost::Minimal.
    setup::SetAdministrationPassword(conn(), QStringLiteral("Gate-9-north"), HashCost::Minimal);
    setup::AddUser(conn(), santos(), HashCost::Minimal);

    // The access code is not taken as the login password.
    EXPECT_EQ(logIn(QStringLiteral("1001"), QStringLiteral("Pw-2024!")), CurrentUser::LoginResult::Accepted);
    EXPECT_EQ(logIn(QStringLiteral("1001"), QStringLiteral("5793")), CurrentUser::LoginResult::WrongPassword);
    // The access-code cipher is installed before validated() runs, because validated() enciphers
    // the typed code with whatever cipher is installed. It then counts a non-empty result from
    // spPT_CheckUserAccess as acceptance.
    clinical_area::SetAccessCodeCipher({QStringLiteral("QWERTYUIOPASD"), 0x5A, 251});
    const auto validated = [&](const QString& code) {
        return !clinical_area::spPT_CheckUserAccess(
                    conn(), QStringLiteral("1001"),
                    clinical_area::EncipherAccessCode(clinical_area::InstalledAccessCodeCipher(), code))
                    .isEmpty();
    };
    EXPECT_TRUE(validated(QStringLiteral("5793")));
    // The password, in turn, is not taken as the access code.
    EXPECT_FALSE(validated(QStringLiteral("Pw-2024!")));
    // Setting the administration password leaves exactly one hospital row. Its hash is checked
    // together with that row's ClientName.
    const RowSet gate = conn().query(QStringLiteral("SELECT ClientName, OPDPasswordHash FROM patient_data.tbHospitalInfo"));
    ASSERT_EQ(gate.rowCount(), 1);
    EXPECT_TRUE(VerifyGatePassword(gate.text(0, QStringLiteral("OPDPasswordHash")), gate.text(0, QStringLiteral("ClientName")),
                                   QStringLiteral("Gate-9-north")));
    // The rights {"3", "4"} are stored joined as "|3|4".
    EXPECT_EQ(clinical_area::SavedUserRightsRow(conn(), QStringLiteral("1001")).text(0, QStringLiteral("EmployeeRights")),
              QStringLiteral("|3|4"));
    // A new user gives one active settings row for each program right.
    EXPECT_EQ(clinical_area::ActiveUserSettings(conn()).rowCount(), clinical_area::ProgramRights().size());
    // The first login can be recorded: the counters are in place.
    EXPECT_NO_THROW(clinical_area::SP_PT_UserLogin(conn(), QString(), QStringLiteral("1001"), QStringLiteral("LogIn:"),
                                                   QDateTime::currentDateTime(), QString()));
    // A user's own secrets are not mistaken for the demo's public ones.
    EXPECT_TRUE(demo::DemoSecretsStillAccepted(conn(), QStringLiteral("1001"), QStringLiteral("Pw-2024!")).isEmpty());

    RowSet users = setup::ListUsers(conn());
    ASSERT_EQ(users.rowCount(), 1);
    EXPECT_EQ(users.text(0, QStringLiteral("ID")), QStringLiteral("1001"));
    // The list joins the surname, the first name and the middle name in capitals: Santos, Maria
    // and Cruz become "SANTOS, MARIA CRUZ".
    EXPECT_EQ(users.text(0, QStringLiteral("Name")), QStringLiteral("SANTOS, MARIA CRUZ"));
    EXPECT_EQ(users.text(0, QStringLiteral("Status")), QStringLiteral("active"));
    EXPECT_EQ(users.text(0, QStringLiteral("Rights")), QStringLiteral("|3|4"));

    // New secrets replace both old ones. The old password stops working, and the new access code
    // is accepted.
    setup::SetUserSecrets(conn(), QStringLiteral("1001"), QStringLiteral("New-pass-1"), QStringLiteral("8642"),
                          HashCost::Minimal);
    EXPECT_EQ(logIn(QStringLiteral("1001"), QStringLiteral("Pw-2024!")), CurrentUser::LoginResult::WrongPassword);
    EXPECT_EQ(logIn(QStringLiteral("1001"), QStringLiteral("New-pass-1")), CurrentUser::LoginResult::Accepted);
    EXPECT_TRUE(validated(QStringLiteral("8642")));

    // Disabling returns the user's ID. A disabled user's login reads Inactive, their access code
    // is refused, and the list shows "disabled" until the user is made active again.
    EXPECT_EQ(setup::SetUserActive(conn(), QStringLiteral("1001"), false), QStringLiteral("1001"));
    EXPECT_EQ(logIn(QStringLiteral("1001"), QStringLiteral("New-pass-1")), CurrentUser::LoginResult::Inactive);
    EXPECT_FALSE(validated(QStringLiteral("8642")));
    EXPECT_EQ(setup::ListUsers(conn()).text(0, QStringLiteral("Status")), QStringLiteral("disabled"));
    // An ID that belongs to no user is refused with a DbError.
    EXPECT_THROW(setup::SetUserActive(conn(), QStringLiteral("9999"), false), DbError);
    EXPECT_EQ(setup::SetUserActive(conn(), QStringLiteral("1001"), true), QStringLiteral("1001"));
    EXPECT_EQ(logIn(QStringLiteral("1001"), QStringLiteral("New-pass-1")), CurrentUser::LoginResult::Accepted);
}

TEST_F(InstallationSetup, ARefusedUserLeavesNothingWritten)
{
    // Santos is added first, so that ID 1001 is already taken for the "taken" case.
    setup::AddUser(conn(), santos(), HashCost::Minimal);
    struct Case {
        const char* why;
        std::function<void(setup::NewUser&)> change;
        const char* says;
    };
    // Each case changes one field of an otherwise valid user 1002 and gives a word its refusal
    // must contain. The demo's secrets are refused whatever their case and surrounding blanks, as
    // in "Demo", " admin" and "1234 ".
    const Case cases[] = {
        {"the demo's password", [](setup::NewUser& u) { u.password = QStringLiteral("demo"); }, "public"},
        {"the demo's access code", [](setup::NewUser& u) { u.accessCode = QStringLiteral("1234"); }, "public"},
        {"the demo's gate password as a password", [](setup::NewUser& u) { u.password = QStringLiteral("admin"); },
         "public"},
        {"the demo's password but for case", [](setup::NewUser& u) { u.password = QStringLiteral("Demo"); }, "public"},
        {"the demo's gate password but for a blank", [](setup::NewUser& u) { u.password = QStringLiteral(" admin"); },
         "public"},
        {"the demo's access code but for a blank", [](setup::NewUser& u) { u.accessCode = QStringLiteral("1234 "); },
         "public"},
        {"a password of 7 characters", [](setup::NewUser& u) { u.password = QStringLiteral("Pw-2024"); },
         "8 characters"},
        {"no password", [](setup::NewUser& u) { u.password.clear(); }, "empty"},
        {"no access code", [](setup::NewUser& u) { u.accessCode.clear(); }, "empty"},
        {"a password of eight blanks", [](setup::NewUser& u) { u.password = QString(8, u' '); }, "blank"},
        {"a password of eight tabs", [](setup::NewUser& u) { u.password = QString(8, u'\t'); }, "blank"},
        {"an access code of four blanks", [](setup::NewUser& u) { u.accessCode = QString(4, u' '); }, "blank"},
        {"a taken ID", [](setup::NewUser& u) { u.id = QStringLiteral("1001"); }, "taken"},
        {"a right the catalogue lacks", [](setup::NewUser& u) { u.rights << QStringLiteral("99"); }, "99"},
        {"no first name", [](setup::NewUser& u) { u.firstName = QStringLiteral(" "); }, "name"},
    };
    // These are the four tables an addition writes, the build update log included. Counting them
    // catches a refusal that has left any row behind.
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
        // The counts must match after each refused case, not just at the end. That way one case's
        // leftovers cannot hide behind another's.
        EXPECT_EQ(counts(), before) << c.why;
    }
    // The administration password is refused when it is a demo secret in any case or spacing,
    // empty, only six characters ("Gate-9"), or only blanks and tabs.
    for (const char* gate : {"admin", "demo", "", " Admin ", "DEMO", "Gate-9", "        ", "\t\t\t\t\t\t\t\t", " \t \t \t \t"})
        EXPECT_THROW(setup::SetAdministrationPassword(conn(), QString::fromLatin1(gate), HashCost::Minimal), DbError)
            << gate;
    // Only AddUser ran in this test, so the hash still being null shows that no refused gate
    // password was stored.
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT OPDPasswordHash FROM patient_data.tbHospitalInfo")).isNull());
}

TEST_F(InstallationSetup, ShortAccessCodesAndLongPasswordsOfAnyScriptAreTaken)
{
    // An access code is typed before every save and may be short; a
    // password's length is counted in characters, not bytes.
    setup::NewUser user = santos();
    // These eight characters take 16 bytes in UTF-8. The password passes the eight-character rule
    // because its length is counted in characters.
    user.password = QStringLiteral("ÄöüßÉñçø");
    // An access code of two digits is accepted; only the password has the eight-character rule.
    user.accessCode = QStringLiteral("57");
    EXPECT_NO_THROW(setup::AddUser(conn(), user, HashCost::Minimal));
    EXPECT_EQ(logIn(QStringLiteral("1001"), QStringLiteral("ÄöüßÉñçø")), CurrentUser::LoginResult::Accepted);
}

TEST_F(InstallationSetup, OnlyTheDepartmentsUsersAreChangedAndBothCommandsSaySo)
{
    setup::AddUser(conn(), santos(), HashCost::Minimal);
    // A user of another department, as the hospital's other systems add them.
    const QString otherHash = HashSecret(QStringLiteral("Lab-user-pw"), HashCost::Minimal);
    // User 2001 is written straight into the tables under department 12, so it exists, but not in
    // the rehabilitation department.
    conn().exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, PasswordHash, "
                               "AccessCodeHash, Status) VALUES ('2001', 'LAB', 'USER', ?, ?, 'A')"),
                {otherHash, otherHash});
    conn().exec(QStringLiteral("INSERT INTO password.tbPasswordDept (employeeid, DeptCode) VALUES ('2001', '12')"));

    // A user of another department (2001) and an ID no one holds (9999) must get the very same
    // message. The commands then say nothing about users outside the department.
    for (const char* id : {"2001", "9999"}) {
        SCOPED_TRACE(id);
        const QString expected = setup::NoUserOfTheDepartment(QString::fromLatin1(id));
        try {
            setup::SetUserSecrets(conn(), QString::fromLatin1(id), QStringLiteral("New-pass-1"), QStringLiteral("8642"),
                                  HashCost::Minimal);
            ADD_FAILURE() << "secrets given";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), expected);
        }
        try {
            setup::SetUserActive(conn(), QString::fromLatin1(id), false);
            ADD_FAILURE() << "disabled";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), expected);
        }
    }
    // Both refusals left user 2001's password hash and its status 'A' as they were.
    const RowSet other = conn().query(
        QStringLiteral("SELECT PasswordHash, Status FROM password.tbpasswordmain WHERE employeeid = '2001'"));
    EXPECT_EQ(other.text(0, QStringLiteral("PasswordHash")), otherHash);
    EXPECT_EQ(other.text(0, QStringLiteral("Status")), QStringLiteral("A"));
}

TEST_F(InstallationSetup, TheDemoIsToldByItsMarkOrItsPublicSecretsAndRefusedWithNothingWritten)
{
    // These hashes of non-demo secrets replace the demo's public ones in the cases below.
    const QString gate = HashSecret(QStringLiteral("Gate-9-north"), HashCost::Minimal);
    const QString password = HashSecret(QStringLiteral("Pw-2024!"), HashCost::Minimal);
    const QString code = HashSecret(QStringLiteral("5793"), HashCost::Minimal);
    // A database is a demo while the builder's mark remains, even if renamed with every secret
    // replaced. Without the mark, it is still a demo while any one of the public secrets remains.
    // Only the unmarked database with all three replaced is no demo.
    const struct {
        const char* why;
        bool marked;          // the demo builder's mark left in place
        bool ownGate;         // the administration password replaced
        bool ownPasswords;    // every user's password replaced
        bool ownAccessCodes;  // every user's access code replaced
        bool demo;
    } cases[] = {
        {"as built", true, false, false, false, true},
        {"renamed, every secret replaced", true, true, true, true, true},
        {"built before the mark", false, false, false, false, true},
        {"built before the mark, its administration password replaced", false, true, false, false, true},
        {"built before the mark, the users' access codes left", false, true, true, false, true},
        {"built before the mark, every secret replaced", false, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        testkit::TestDatabase demoDb(true);
        Connection& db = demoDb.conn();
        // The hospital's name is changed in every case, so the hospital's name alone never decides
        // whether it is a demo.
        db.exec(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Company = 'St. Luke Rehabilitation Center'"));
        // Deleting the mark's rows stands for a demo built before the mark was written.
        if (!c.marked)
            db.exec(QStringLiteral("DELETE FROM clinical_area.tbDemoHospital"));
        if (c.ownGate)
            db.exec(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET OPDPasswordHash = ?"), {gate});
        if (c.ownPasswords)
            db.exec(QStringLiteral("UPDATE password.tbpasswordmain SET PasswordHash = ?"), {password});
        if (c.ownAccessCodes)
            db.exec(QStringLiteral("UPDATE password.tbpasswordmain SET AccessCodeHash = ?"), {code});
        EXPECT_EQ(demo::HoldsDemoHospital(db), c.demo);
        if (!c.demo)
            continue;
        const auto users = [&] { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain")).toInt(); };
        const int before = users();
        // On a demo, both setup commands are refused. The message must name the demo and an empty
        // database, and the user count stays the same.
        try {
            setup::AddUser(db, santos(), HashCost::Minimal);
            ADD_FAILURE() << "a demo was set up";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("demo"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("empty"))) << e.message().toStdString();
        }
        EXPECT_THROW(setup::SetAdministrationPassword(db, QStringLiteral("Gate-9-north"), HashCost::Minimal), DbError);
        EXPECT_EQ(users(), before);
    }
}

// An employee who has a demo user's ID and name but her own secrets does not make the database a
// demo. Preparing the hospital and adding further users still go through.
TEST_F(InstallationSetup, AnEmployeeWithADemoUsersIdAndNameIsNoDemo)
{
    // The demo's user 0005 is Torres, Liza; a real department may employ her.
    setup::NewUser torres{QStringLiteral("0005"), QStringLiteral("Torres"), QStringLiteral("Liza"), QString(),
                          QString(), QStringLiteral("Pw-2024!"), QStringLiteral("5793"), {QStringLiteral("3")}};
    setup::AddUser(conn(), torres, HashCost::Minimal);
    setup::SetAdministrationPassword(conn(), QStringLiteral("Gate-9-north"), HashCost::Minimal);
    EXPECT_FALSE(demo::HoldsDemoHospital(conn()));
    EXPECT_NO_THROW(setup::PrepareHospital(conn()));
    EXPECT_NO_THROW(setup::AddUser(conn(), santos(), HashCost::Minimal));
    EXPECT_EQ(setup::ListUsers(conn()).rowCount(), 2);
}

TEST_F(InstallationSetup, TheHospitalsDetailsAreSetAndKeptWhereNotGiven)
{
    // The name is given with surrounding blanks and read back trimmed.
    setup::SetHospitalDetails(conn(), {QStringLiteral(" St. Luke Rehabilitation Center "),
                                       QStringLiteral("12 Mabini Street, Quezon City"), QStringLiteral("(02) 8723-0101")});
    // Only the phone is given here. The name and address set by the first call are kept.
    setup::HospitalDetails phoneOnly;
    phoneOnly.phone = QStringLiteral("(02) 8723-0199");
    setup::SetHospitalDetails(conn(), phoneOnly);
    const setup::HospitalDetails now = setup::ReadHospitalDetails(conn());
    EXPECT_EQ(now.name, QStringLiteral("St. Luke Rehabilitation Center"));
    EXPECT_EQ(now.address, QStringLiteral("12 Mabini Street, Quezon City"));
    EXPECT_EQ(now.phone, QStringLiteral("(02) 8723-0199"));
    // The administration gate still takes the password alone.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT ClientName FROM patient_data.tbHospitalInfo")).toString(), QString());

    // A blank name is refused, and so is the demo hospital's name in any case.
    for (const char* name : {" ", "Demo General Hospital", "demo general hospital"}) {
        setup::HospitalDetails refused;
        refused.name = QString::fromLatin1(name);
        EXPECT_THROW(setup::SetHospitalDetails(conn(), refused), DbError) << name;
    }
    setup::HospitalDetails tooLong;
    // A name of 121 characters is refused. The check after it shows that no refused call replaced
    // the name set first.
    tooLong.name = QString(121, u'N');
    EXPECT_THROW(setup::SetHospitalDetails(conn(), tooLong), DbError);
    EXPECT_EQ(setup::ReadHospitalDetails(conn()).name, QStringLiteral("St. Luke Rehabilitation Center"));
}

} // namespace
