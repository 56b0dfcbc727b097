// One rule for a user ID on both engines: the set-up stores only IDs a
// login can reach and never two that a login takes as one, and every path
// that takes a typed ID (login, access check, set-up, rights, logs) names
// the same user by it.
#include "his/components/CurrentUser.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "his/db/procedures/clinical_area/UserAccess.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "his/db/procedures/clinical_area/UserLogs.h"
#include "his/db/procedures/clinical_area/UserRights.h"
#include "his/db/procedures/password/UserIds.h"
#include "his/db/setup/Installation.h"
#include "testkit/TestDatabase.h"

#include <gtest/gtest.h>

using namespace his::db;
using his::components::CurrentUser;

namespace {

const clinical_area::AccessCodeCipher kCipher{QStringLiteral("QWERTYUIOPASD"), 0x5A, 251};

QString passwordOf(const QString& id) { return QStringLiteral("Pw-") + id + QStringLiteral("-2024"); }

class UserIds : public ::testing::Test {
protected:
    UserIds() : db(false) { clinical_area::SetAccessCodeCipher(kCipher); }
    Connection& conn() { return db.conn(); }

    // Adds a user through the set-up; "" when added, else the refusal.
    QString add(const QString& id, const QString& lastName = QStringLiteral("Santos"))
    {
        try {
            setup::AddUser(conn(),
                           {id, lastName, QStringLiteral("Maria"), QString(), QString(), passwordOf(id.trimmed()),
                            QStringLiteral("5793"), {QStringLiteral("3")}},
                           HashCost::Minimal);
            return {};
        } catch (const DbError& e) {
            return e.message();
        }
    }
    // A user written as an older set-up or another system could: no rule applied.
    void insertDirectly(const QString& id)
    {
        conn().exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, PasswordHash, "
                                   "AccessCodeHash, Status) VALUES (?, 'OLDER', 'USER', ?, ?, 'A')"),
                    {id, HashSecret(passwordOf(id), HashCost::Minimal), HashSecret(QStringLiteral("5793"), HashCost::Minimal)});
        conn().exec(QStringLiteral("INSERT INTO password.tbPasswordDept (employeeid, DeptCode) VALUES (?, '24')"), {id});
    }
    CurrentUser::LoginResult logIn(const QString& typed, const QString& password, QString* as = nullptr)
    {
        CurrentUser user(conn());
        user.PasswordDeptCode = clinical_area::kRehabilitationPasswordDept;
        const CurrentUser::LoginResult result = user.LogIn(typed, password);
        if (as)
            *as = user.employeecode();
        return result;
    }
    testkit::TestDatabase db;
};

TEST_F(UserIds, TheSetUpStoresOnlyIdsALoginReachesAndNeverTwoItTakesAsOne)
{
    const QString astral = QString::fromUcs4(U"\U0001D538\U0001D539\U0001D53B\U0001D53C\U0001D53D\U0001D53E");
    const struct {
        const char* why;
        QString id;
        const char* says;  // "" when added
    } cases[] = {
        {"an ID with a letter beyond ASCII", QStringLiteral("ñ01"), ""},
        {"its capital, one ID at the login", QStringLiteral("Ñ01"), "taken"},
        {"its letter typed as n and a combining tilde", QStringLiteral("n\u030301"), "taken"},
        {"an ID in small letters", QStringLiteral("abc"), ""},
        {"its capitals", QStringLiteral("ABC"), "taken"},
        {"mixed case, blanks around", QStringLiteral(" aBc "), "taken"},
        {"sharp s, kept one character for one", QStringLiteral("ß01"), ""},
        {"SS is another ID than ß", QStringLiteral("SS01"), ""},
        {"and ss is SS", QStringLiteral("ss01"), "taken"},
        {"ten characters, the login's box", QStringLiteral("1234567890"), ""},
        {"eleven characters", QStringLiteral("12345678901"), "too long"},
        {"six characters beyond 16 bits: twelve in the box", astral, "too long"},
        {"no ID", QStringLiteral("   "), "needs an ID"},
        {"an apostrophe, which the access-code dialog drops", QStringLiteral("o'neil"), "apostrophe"},
        {"a tab", QStringLiteral("ab\tc"), "tab"},
        {"an escape", QStringLiteral("ab\u001Bc"), "control character"},
        {"a line feed", QStringLiteral("ab\nc"), "control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString said = add(c.id);
        if (*c.says == '\0')
            EXPECT_EQ(said, QString());
        else
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
    }
    QStringList stored;
    const RowSet users = setup::ListUsers(conn());
    for (int r = 0; r < users.rowCount(); ++r)
        stored << users.text(r, QStringLiteral("ID"));
    stored.sort();
    EXPECT_EQ(stored.join(u' '), QStringLiteral("1234567890 SS01 abc ß01 ñ01"));
}

TEST_F(UserIds, NamesAreUpperCasedOneCharacterForOneAndCheckedAsStored)
{
    const struct {
        const char* why;
        QString lastName;
        const char* says;  // "" when added
        QString stored;
    } cases[] = {
        {"thirty sharp s: thirty characters stored", QString(30, u'ß'), "", QString(30, u'ß')},
        {"forty letters", QString(40, u'x'), "", QString(40, u'X')},
        {"forty-one letters", QString(41, u'x'), "too long", QString()},
        {"a title-setting escape sequence", QStringLiteral("Cruz\u001B]0;owned\u0007"), "control character", QString()},
        {"a line break", QStringLiteral("Cruz\nReyes"), "control character", QString()},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString id = QStringLiteral("N%1").arg(++n);
        const QString said = add(id, c.lastName);
        if (*c.says != '\0') {
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
            continue;
        }
        EXPECT_EQ(said, QString());
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Lastname FROM password.tbpasswordmain WHERE employeeid = ?"), {id})
                      .toString(),
                  c.stored);
    }
}

TEST_F(UserIds, EveryPathNamesTheSameUserByATypedId)
{
    for (const char* id : {"ñ01", "abc", "ß01", "SS01"})
        ASSERT_EQ(add(QString::fromUtf8(id)), QString()) << id;
    // Two IDs one by the rule, written before it: each is reached as
    // stored, and a third spelling reaches neither.
    insertDirectly(QStringLiteral("xy1"));
    insertDirectly(QStringLiteral("XY1"));

    const struct {
        QString typed;
        QString user;  // the stored ID it names; "" for nobody
    } cases[] = {
        {QStringLiteral("ñ01"), QStringLiteral("ñ01")},
        {QStringLiteral("Ñ01"), QStringLiteral("ñ01")},
        {QStringLiteral(" n\u030301 "), QStringLiteral("ñ01")},
        {QStringLiteral("ABC"), QStringLiteral("abc")},
        {QStringLiteral("aBc"), QStringLiteral("abc")},
        {QStringLiteral("ß01"), QStringLiteral("ß01")},
        {QStringLiteral("ss01"), QStringLiteral("SS01")},
        {QStringLiteral("xy1"), QStringLiteral("xy1")},
        {QStringLiteral("XY1"), QStringLiteral("XY1")},
        {QStringLiteral("Xy1"), QString()},
        {QStringLiteral("N01"), QString()},
    };
    const QString wire = clinical_area::EncipherAccessCode(kCipher, QStringLiteral("5793"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const bool somebody = !c.user.isEmpty();
        EXPECT_EQ(password::StoredUserId(conn(), c.typed), c.user);

        // The login, with the named user's password: that user's session.
        QString as;
        EXPECT_EQ(logIn(c.typed, passwordOf(somebody ? c.user : c.typed), &as),
                  somebody ? CurrentUser::LoginResult::Accepted : CurrentUser::LoginResult::WrongPassword);
        EXPECT_EQ(as, c.user);

        // The access check answers with the ID as stored, which the audit names.
        const RowSet checked = clinical_area::spPT_CheckUserAccess(conn(), c.typed, wire);
        EXPECT_EQ(checked.rowCount(), somebody ? 1 : 0);
        if (somebody) {
            EXPECT_EQ(checked.text(0, QStringLiteral("EmployeeID")), c.user);
        }

        if (!somebody) {
            EXPECT_THROW(setup::SetUserActive(conn(), c.typed, false), DbError);
            EXPECT_THROW(setup::SetUserSecrets(conn(), c.typed, QStringLiteral("Other-pw-1"), QStringLiteral("86"),
                                               HashCost::Minimal),
                         DbError);
            EXPECT_THROW(clinical_area::spPT_SaveUserRights(conn(), c.typed, QStringLiteral("|7"), QStringLiteral("SETUP")),
                         DbError);
            continue;
        }
        // Disabled and enabled by the typed ID.
        EXPECT_EQ(setup::SetUserActive(conn(), c.typed, false), c.user);
        EXPECT_EQ(logIn(c.user, passwordOf(c.user)), CurrentUser::LoginResult::Inactive);
        EXPECT_EQ(setup::SetUserActive(conn(), c.typed, true), c.user);
        // New secrets by the typed ID reach that user.
        EXPECT_EQ(setup::SetUserSecrets(conn(), c.typed, passwordOf(c.user), QStringLiteral("5793"), HashCost::Minimal),
                  c.user);
        EXPECT_EQ(logIn(c.user, passwordOf(c.user)), CurrentUser::LoginResult::Accepted);
        // Rights saved by the typed ID are that user's.
        clinical_area::spPT_SaveUserRights(conn(), c.typed, QStringLiteral("|7"), QStringLiteral("SETUP"));
        EXPECT_EQ(clinical_area::SavedUserRightsRow(conn(), c.user).text(0, QStringLiteral("EmployeeRights")),
                  QStringLiteral("|7"));
        EXPECT_EQ(clinical_area::SavedUserRightsRow(conn(), c.typed).text(0, QStringLiteral("EmployeeID")), c.user);
        // The rights editor's search lists the user for the typed ID.
        const RowSet found = clinical_area::spPT_SearchPTUsers(conn(), QStringLiteral("24"), c.typed);
        QStringList codes;
        for (int r = 0; r < found.rowCount(); ++r)
            codes << found.text(r, QStringLiteral("Employee Code"));
        EXPECT_TRUE(codes.contains(c.user)) << codes.join(u' ').toStdString();
        // The logs of the user are found by the typed ID.
        clinical_area::SP_PT_UserLogin(conn(), QStringLiteral("WS1"), c.user, QStringLiteral("LogIn:"),
                                       QDateTime::currentDateTime(), QString());
        const RowSet logins = clinical_area::sp_PT_Search_User(conn(), QStringLiteral("1"), c.typed, QString());
        ASSERT_GE(logins.rowCount(), 1);
        EXPECT_EQ(logins.text(0, QStringLiteral("EmployeeID")), c.user);
        clinical_area::spSaveUserLogs(conn(), QStringLiteral("PT"), c.user, QStringLiteral("Saved a charge"));
        const RowSet audit = clinical_area::LoadUserLogs(conn(), QDate::currentDate().addDays(-1),
                                                         QDate::currentDate().addDays(1), QStringLiteral("PT"), c.typed);
        ASSERT_GE(audit.rowCount(), 1);
        EXPECT_EQ(audit.text(0, QStringLiteral("EmployeeID")), c.user);
    }
    // Naming several users, the set-up says which.
    try {
        setup::SetUserActive(conn(), QStringLiteral("Xy1"), false);
        ADD_FAILURE() << "disabled";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("XY1, xy1"))) << e.message().toStdString();
    }
}

} // namespace
