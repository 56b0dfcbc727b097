// The administrator's round, as a new user of the program makes it: rights
// given behind the password gate reach the employee at the next login, a
// user's trail is read through "User Log", and a therapist added in the
// build file is offered by the chart window.
#include "admin/frmTechnicianSettings.h"
#include "admin/frmTrails.h"
#include "admin/frmUserRights.h"
#include "app/frmPTMenu.h"
#include "app/frmSearch.h"
#include "his/components/CurrentUser.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"
#include "shared/windows/WindowRegistry.h"
#include "testkit/TestDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using platform::ui::DialogScript;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

namespace {

// Fixture for the administrator walkthroughs. Its three members hold one login session: the
// program's shared values point at `user` and the test connection, `script` answers the dialogs
// the menu opens, and `menu` is the main window built on top of both.
class AdministrationWalkthrough : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        shared::ResetValues();
        shared::ResetRehabilitation();
    }
    void TearDown() override
    {
        // The menu goes first, while the script and the values it may still touch are alive. The
        // user is released only after ResetValues, because the values hold a raw pointer to it.
        menu.reset();
        script.reset();
        shared::ResetValues();
        shared::ResetRehabilitation();
        user.reset();
        testkit::DbTest::TearDown();
    }
    // Logs the employee in as start-up does and opens the main window.
    app::frmPTMenu& start(const QString& employee)
    {
        // start() can be called several times in one test. Each call first drops the previous menu
        // and script, then replaces the user, so no earlier session's window outlives the user it
        // was built for.
        menu.reset();
        script.reset();
        shared::ResetValues();
        user = std::make_unique<his::components::CurrentUser>(conn());
        user->PasswordDeptCode = QStringLiteral("24");
        // This is EXPECT rather than ASSERT, so a refused login is reported but the window is
        // still built.
        EXPECT_EQ(user->LogIn(employee, testkit::TestDatabase::demoOptions().loginPassword),
                  his::components::CurrentUser::LoginResult::Accepted);
        auto& v = Values();
        v.objCurrentUser = user.get();
        v.cnSQL = &conn();
        v.cnLog = &conn();
        v.strCurrentEmployeeCode = user->employeecode();
        v.strDepartmentID = QStringLiteral("PT");
        // Records the login the way start-up does, with an empty first and last argument.
        his::db::clinical_area::SP_PT_UserLogin(conn(), QString(), employee, QStringLiteral("LogIn:"),
                                                QDateTime::currentDateTime(), QString());
        script = std::make_unique<DialogScript>();
        // Every splash dialog the menu raises is accepted, however many times it appears.
        script->answerModalAlways(QStringLiteral("frmSplash"), QDialog::Accepted);
        menu = std::make_unique<app::frmPTMenu>(shared::WindowRegistry::instance());
        menu->show();
        return *menu;
    }
    // The gate, answered with the administration password.
    DialogScript::ModalAnswer gate(const QString& password)
    {
        // The returned answer types the password into the gate's box and presses Return. Whatever
        // the gate does on Return (accept or stay open) becomes the modal's result.
        return [password](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
            box->setText(password);
            QTest::keyClick(box, Qt::Key_Return);
            return d.result();
        };
    }
    app::frmSearch* patientList()
    {
        // Returns the first MDI child that is a patient list, or nullptr when none is open.
        for (QMdiSubWindow* sub : menu->mdiArea->subWindowList())
            if (auto* list = qobject_cast<app::frmSearch*>(sub->widget()))
                return list;
        return nullptr;
    }

    std::unique_ptr<his::components::CurrentUser> user;
    std::unique_ptr<DialogScript> script;
    std::unique_ptr<app::frmPTMenu> menu;
};

TEST_F(AdministrationWalkthrough, RightEightGivenBehindTheGateOpensTheReportMenuAtTheNextLogin)
{
    // The member has no saved rights, so the report menu starts disabled. This is the baseline the
    // grant must change.
    const QString newcomer = QString::fromLatin1(cases::NoSavedRightsMember);
    start(newcomer);
    EXPECT_FALSE(menu->control(QStringLiteral("mnuReport"))->isEnabled());

    start(QString::fromLatin1(cases::ChiefTherapist));
    // A wrong password keeps the editor shut.
    script->answerModal(gate(QStringLiteral("guess"))).answer(MsgBoxResult::OK);
    menu->Toolbar1_ButtonClick(QStringLiteral("UserRights"));
    EXPECT_EQ(script->lastText(), QStringLiteral("Unauthorized Access"));

    QStringList ticked;
    // Two modals are queued: the gate with the right password, then the rights editor that opens
    // behind it.
    script->answerModal(gate(testkit::TestDatabase::demoOptions().gatePassword));
    script->answerModal([&](QDialog& d) {
        auto& rights = static_cast<admin::frmUserRights&>(d);
        QTest::keyClicks(rights.txtEmployeeID, QStringLiteral("o'neil"));
        QTest::keyClick(rights.txtEmployeeID, Qt::Key_Return);
        QTest::keyClick(rights.grdUsers, Qt::Key_Return);
        // Finds the right's row by its code, not by a fixed position, so it holds however the list
        // is ordered.
        const int reports = int(rights.ListedCodes().indexOf(QStringLiteral("8")));
        rights.lstRights->item(reports)->setCheckState(Qt::Checked);
        ticked = rights.TickedCodes();
        rights.cmdSave->click();
        return d.result();
    });
    // Answers the "updated" message shown after saving.
    script->answer(MsgBoxResult::OK);
    menu->Toolbar1_ButtonClick(QStringLiteral("UserRights"));
    EXPECT_EQ(ticked, QStringList{QStringLiteral("8")});
    EXPECT_EQ(script->lastText(), QStringLiteral("User Rights Updated. Re-LogIn the Module."));

    // A fresh login must read the rights just saved. Only right 8 was ticked, so assessment entry
    // stays shut.
    start(newcomer);
    EXPECT_TRUE(menu->granted(QStringLiteral("mnuReport")));
    EXPECT_TRUE(menu->control(QStringLiteral("mnuReport"))->isEnabled());
    EXPECT_FALSE(menu->control(QStringLiteral("mnuAssessmentEntry"))->isEnabled());
}

TEST_F(AdministrationWalkthrough, AUsersTrailIsReadThroughUserLog)
{
    start(QString::fromLatin1(cases::ChiefTherapist));
    // The range is anchored on the demo data's today, not the workstation clock, so the seeded
    // trail rows fall inside it.
    const QDate demoToday = testkit::TestDatabase::demoOptions().today;
    QStringList remarks;
    script->answerModal(gate(testkit::TestDatabase::demoOptions().gatePassword));
    script->answerModal([&](QDialog& d) {
        auto& trails = static_cast<admin::frmTrails&>(d);
        trails.txtUserID->setText(QString::fromLatin1(cases::ChargeClerk));
        trails.dptStart->setDate(demoToday.addDays(-2));
        trails.dptEnd->setDate(demoToday);
        trails.cmdPrint->click();
        for (int i = 0; i < trails.ListView1->topLevelItemCount(); ++i)
            remarks << trails.ListView1->topLevelItem(i)->text(1);
        // Rejected closes the trail window once its rows have been read into `remarks`.
        return int(QDialog::Rejected);
    });
    menu->control(QStringLiteral("mnuUserlog"))->trigger();
    ASSERT_FALSE(remarks.isEmpty());
    // The range is half-open and covers all of today. For example, with today the 16th it counts
    // rows from the 14th up to, but not including, the 17th: three days.
    const int expected = conn()
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail WHERE EmployeeID = ? "
                                                    "AND TRANSDATE >= ? AND TRANSDATE < ?"),
                                     {QString::fromLatin1(cases::ChargeClerk), demoToday.addDays(-2), demoToday.addDays(1)})
                             .toInt();
    EXPECT_EQ(remarks.size(), expected);
}

TEST_F(AdministrationWalkthrough, ATherapistAddedInTheBuildFileIsOfferedByTheChartWindow)
{
    start(QString::fromLatin1(cases::ChiefTherapist));
    // The settings window adds, fills and saves one therapist, then exits. Its own result is
    // passed back.
    script->answerModal([&](QDialog& d) {
        auto& therapists = static_cast<admin::frmTechnicianSettings&>(d);
        therapists.cmdAdd->click();
        QTest::keyClicks(therapists.txtLastName, QStringLiteral("o'neil"));
        QTest::keyClicks(therapists.txtFirstName, QStringLiteral("patrick"));
        QTest::keyClicks(therapists.txtMiddleName, QStringLiteral("de la cruz"));
        QTest::keyClicks(therapists.txtTitle, QStringLiteral("ptrp"));
        therapists.chkActive->setChecked(true);
        therapists.cmdSave->click();
        therapists.cmdExit->click();
        return d.result();
    });
    // Yes answers the save question and OK the confirmation that follows, in that order.
    script->answer(MsgBoxResult::Yes).answer(MsgBoxResult::OK);
    menu->control(QStringLiteral("mnuTechBuildfile"))->trigger();
    EXPECT_EQ(script->lastText(), QStringLiteral("Data Successfully Saved."));

    app::frmSearch* list = patientList();
    ASSERT_NE(list, nullptr);
    int row = -1;
    // Row 0 is the grid's header, so the search starts at 1. If several rows match, the last one
    // is kept.
    for (int r = 1; r < list->MSHFlexList->Rows(); ++r)
        if (list->MSHFlexList->TextMatrix(r, 2) == QLatin1String(cases::OpenWardA))
            row = r;
    ASSERT_GT(row, 0);
    QStringList offered;
    // Collects what the chart window's therapist box offers. If the box is absent, `offered` stays
    // empty and the check below fails.
    script->answerModal([&](QDialog& chart) {
        if (auto* combo = chart.findChild<QComboBox*>(QStringLiteral("cboTechnician")))
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
        return int(QDialog::Rejected);
    });
    list->MSHFlexList->setRow(row);
    list->MSHFlexList_DblClick();
    // The names were typed in lower case. The chart offers them in upper case as first, middle and
    // last name, then the title after a comma.
    EXPECT_TRUE(offered.contains(QStringLiteral("PATRICK DE LA CRUZ O'NEIL, PTRP"))) << offered.join(u'|').toStdString();
}

} // namespace
