// From the login dialog's OK to a usable main window: the password checked,
// the hospital settings read, the patient search connected, the login
// written, the main window built with its patient list of current
// in-patients, its rights and its polls. The splash's own 0.8 s is left out
// (it is answered at once); the password check's deliberately slow hash is
// timed on its own beside it. Then a refused login, for a user's ID as
// stored, in another case, an ID nobody has and a user whose stored hash is
// malformed: the same work, one verification each, however many users the
// database holds.
#include "BenchSupport.h"

#include "app/Startup.h"
#include "app/WindowList.h"
#include "his/components/CurrentUser.h"
#include "shared/windows/WindowRegistry.h"
#include "his/components/LoginDialog.h"
#include "his/db/PasswordHash.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "his/db/procedures/password/UserIds.h"
#include "platform/ui/DialogScript.h"
#include "shared/ProgramValues.h"

#include <QApplication>
#include <QPushButton>
#include <QLineEdit>
#include <cstdio>

using namespace bench;

namespace {

const QString kUser = QStringLiteral("0002");
const QString kPassword = QStringLiteral("demo");

std::unique_ptr<app::ProgramComponents> g_components;
std::unique_ptr<platform::ui::DialogScript> g_script;

// Outside the timing: a fresh program state, and a script that logs in and
// lets the splash go at once.
void prepare()
{
    g_script.reset();
    shared::ResetValues();
    g_script = std::make_unique<platform::ui::DialogScript>();
    g_script->answerModal([](QDialog& d) {
        auto& login = static_cast<his::components::LoginDialog&>(d);
        login.txtUserID->setText(kUser);
        login.txtPassword->setText(kPassword);
        login.cmdOK->click();
        return login.result();
    });
    g_script->answerModal(QDialog::Accepted);  // the splash
    g_components = std::make_unique<app::ProgramComponents>();
}

void logIn()
{
    if (app::Main(BenchDatabase(), *g_components) != app::StartupEnd::MainWindowOpen)
        std::printf("the main window did not open\n");
}

void logOut()
{
    delete g_components->mainWindow.data();
    app::EndLogin(BenchDatabase(), *g_components);
    g_components.reset();
}

// The benchmark's own users, as the set-up adds them: one whose ID has
// letters, to be typed in another case, and one whose stored hash is
// malformed. Removed again at the end.
const QString kLettersUser = QStringLiteral("BenchCase");
const QString kMalformedUser = QStringLiteral("BenchHash");

void removeBenchUsers(his::db::Connection& c)
{
    for (const QString& table : {QStringLiteral("password.tbPasswordDept"), QStringLiteral("password.tbpasswordmain")})
        c.exec(QStringLiteral("DELETE FROM %1 WHERE employeeid IN (?, ?)").arg(table), {kLettersUser, kMalformedUser});
}

void addBenchUsers(his::db::Connection& c, const QString& hash)
{
    removeBenchUsers(c);
    for (const auto& [id, stored] : {std::pair{kLettersUser, hash}, std::pair{kMalformedUser, hash.left(30)}}) {
        c.exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, PasswordHash, Status) "
                              "VALUES (?, 'BENCH', 'LOGIN', ?, 'A')"),
               {id, stored});
        c.exec(QStringLiteral("INSERT INTO password.tbPasswordDept (employeeid, DeptCode) VALUES (?, '24')"), {id});
    }
    his::db::password::KeyUserIds(c);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    his::db::Connection& c = BenchDatabase();
    app::RegisterWindows(shared::WindowRegistry::instance());
    his::db::clinical_area::SetAccessCodeCipher({QStringLiteral("POIUYTREWQLKJ"), 0x2B, 250});
    const QString hash = c.scalar(QStringLiteral("SELECT PasswordHash FROM password.tbpasswordmain WHERE EmployeeID = ?"), {kUser})
                             .toString();
    const Figure f = Measure("login to a usable main window (splash left out)",
                             [] {
                                 logIn();
                                 QCoreApplication::processEvents();
                             },
                             {1, 5, 20, 1.0}, [] {
                                 if (g_components)
                                     logOut();
                                 prepare();
                             });
    quint64 statements = 0;
    {
        prepare();
        const quint64 before = c.statementsRun();
        logIn();
        statements = c.statementsRun() - before;
        logOut();
    }
    Print(f, {0, 300}, std::to_string(statements) + " statements");
    const Figure h = Measure("  of which the password hash check", [&] { his::db::VerifySecret(hash, kPassword); }, {1, 5, 20, 0.5});
    Print(h);
    g_script.reset();

    // A refused login through the dialog's OK (its box answered at once).
    addBenchUsers(c, hash);
    std::printf("  (%lld users in the database)\n",
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain")).toLongLong());
    platform::ui::DialogScript refusals;
    his::components::CurrentUser user(c);
    user.PasswordDeptCode = QStringLiteral("24");
    his::components::LoginDialog dialog(user);
    const std::pair<const char*, QString> ids[] = {
        {"a refused login, a user's ID", kUser},
        {"a refused login, a user's ID in another case", kLettersUser.toUpper()},
        {"a refused login, an ID nobody has", QStringLiteral("ZZ-NOBODY")},
        {"a refused login, a user whose stored hash is malformed", kMalformedUser}};
    for (const auto& [what, id] : ids) {
        const auto refuse = [&, id = id] {
            dialog.txtUserID->setText(id);
            dialog.txtPassword->setText(QStringLiteral("not-the-password"));
            dialog.cmdOK->click();
        };
        const quint64 before = his::db::VerificationsRun();
        refuse();
        const quint64 spent = his::db::VerificationsRun() - before;
        Print(Measure(what, refuse, {1, 5, 20, 0.5}), {}, std::to_string(spent) + " verifications");
        // The part that reads the database, which the slow check hides.
        Print(Measure("  of which finding the user the ID names",
                      [&, id = id] { his::db::password::StoredUserId(c, id); }, {3, 20, 2000, 0.5}));
    }
    removeBenchUsers(c);
    return 0;
}
