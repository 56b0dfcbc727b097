// From the login dialog's OK to a usable main window: the password checked,
// the hospital settings read, the patient search connected, the login
// written, the main window built with its patient list of current
// in-patients, its rights and its polls. The splash's own 0.8 s is left out
// (it is answered at once); the password check's deliberately slow hash is
// timed on its own beside it. Then a refused login, for a user's ID and for
// an ID nobody has: the same work, one verification each.
#include "BenchSupport.h"

#include "app/Startup.h"
#include "app/WindowList.h"
#include "his/components/CurrentUser.h"
#include "shared/windows/WindowRegistry.h"
#include "his/components/LoginDialog.h"
#include "his/db/PasswordHash.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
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
    platform::ui::DialogScript refusals;
    his::components::CurrentUser user(c);
    user.PasswordDeptCode = QStringLiteral("24");
    his::components::LoginDialog dialog(user);
    const std::pair<const char*, QString> ids[] = {{"a refused login, a user's ID", kUser},
                                                   {"a refused login, an ID nobody has", QStringLiteral("ZZ-NOBODY")}};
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
    }
    return 0;
}
