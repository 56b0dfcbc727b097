#include "app/WindowList.h"
#include "mainwindow_support.h"

#include "his/db/procedures/clinical_area/UserLogin.h"
#include "shared/ProgramValues.h"

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace mainwindow_test {

StandInWindows::StandInWindows()
{
    app::RegisterWindows(registry);
    for (const QString& name : registry.names()) {
        const QString caption = registry.caption(name);
        // `this` is captured so `made` and `given` are read when the window is made, not now; a
        // test can fill `given` after construction. The name and caption are captured by value
        // because the loop variables go out of scope.
        registry.add(name, caption, [this, name, caption](QWidget* parent) {
            made << name;
            auto* w = new QDialog(parent);
            w->setObjectName(name);
            w->setWindowTitle(caption);
            // Only names a test put in `given` get properties; any other window is a bare dialog.
            const auto it = given.find(name);
            if (it != given.end())
                for (auto p = it->second.cbegin(); p != it->second.cend(); ++p)
                    w->setProperty(p.key().toUtf8().constData(), p.value());
            return w;
        });
    }
}

QStringList children(const app::frmPTMenu& window)
{
    QStringList out;
    for (QMdiSubWindow* sub : window.mdiArea->subWindowList())
        if (sub->widget())
            out << sub->widget()->objectName();
    return out;
}

QStringList modals(const platform::ui::DialogScript& script)
{
    QStringList out;
    for (const auto& r : script.shown(platform::ui::DialogKind::Modal))
        out << r.text;
    return out;
}

namespace {
double luminance(const QColor& c)
{
    // Turns a 0..1 sRGB channel into linear light, for example 0.5 becomes
    // ((0.5+0.055)/1.055)^2.4, about 0.214.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

ButtonLook lookOf(QWidget& button)
{
    // Polishing first applies the style, so the grabbed pixels and the palette read below are the
    // ones the user sees.
    button.ensurePolished();
    const QImage painted = button.grab().toImage();
    ButtonLook look;
    // Beside the left edge, half-way down: inside the border, clear of the
    // icon and the caption.
    look.face = painted.pixelColor(3, painted.height() / 2);
    const double face = luminance(look.face);
    const double caption = luminance(button.palette().color(QPalette::ButtonText));
    // max/min make the order irrelevant: white on black gives (1+0.05)/(0+0.05) = 21, and equal
    // colours give 1.
    look.captionContrast = (std::max(face, caption) + 0.05) / (std::min(face, caption) + 0.05);
    return look;
}

void MainWindowDb::SetUp()
{
    testkit::DbTest::SetUp();
    shared::ResetValues();
    auto& v = shared::Values();
    v.cnSQL = &conn();
    v.cnLog = &conn();
    v.strDeptCode = QStringLiteral("PT");
    v.strDeptName = QStringLiteral("Rehabilitation Medicine");
    logIn(QStringLiteral("0001"));
}

void MainWindowDb::TearDown()
{
    window.reset();
    script.reset();
    shared::ResetValues();
    user.reset();
    testkit::DbTest::TearDown();
}

void MainWindowDb::logIn(const QString& employee)
{
    user = std::make_unique<his::components::CurrentUser>(conn());
    user->PasswordDeptCode = QStringLiteral("24");
    // ADD_FAILURE does not stop the test, so a refused login still leaves this user set as current
    // below.
    const auto result = user->LogIn(employee, testkit::TestDatabase::demoOptions().loginPassword);
    if (result != his::components::CurrentUser::LoginResult::Accepted)
        ADD_FAILURE() << "cannot log " << employee.toStdString() << " in";
    shared::Values().objCurrentUser = user.get();
    shared::Values().strCurrentEmployeeCode = employee;
}

app::frmPTMenu& MainWindowDb::load()
{
    if (!script)
        script = std::make_unique<platform::ui::DialogScript>();
    // The script is created only when none exists, so a test can queue answers before load(); the
    // splash shown by Form_Load is always accepted.
    script->answerModalAlways(QStringLiteral("frmSplash"), QDialog::Accepted);
    window = std::make_unique<app::frmPTMenu>(windows.registry);
    window->Form_Load();
    return *window;
}

void MainWindowDb::newScript()
{
    script.reset();
    script = std::make_unique<platform::ui::DialogScript>();
}

void MainWindowDb::openLoginRow()
{
    const QString employee = shared::Values().strCurrentEmployeeCode;
    // Any open row of the employee is closed first, so the stored procedure leaves exactly one
    // open row with a fixed login time.
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserLogin SET LogOutDate = LoginDate "
                               "WHERE EmployeeID = ? AND LogOutDate IS NULL"),
                {employee});
    his::db::clinical_area::SP_PT_UserLogin(conn(), QString(), employee, QStringLiteral("LogIn:"),
                                            QDateTime(QDate(2026, 12, 14), QTime(8, 0)), QString());
}

} // namespace mainwindow_test
