// A user's first minute: logged in, the main window opens the patient list,
// the user types part of a last name, watches the list narrow, and
// double-clicks the patient.
#include "shared/windows/WindowRegistry.h"
#include "admin/PatientLedger.h"
#include "app/frmPTMenu.h"
#include "app/frmSearch.h"
#include "his/components/CurrentUser.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"
#include "testkit/TestDatabase.h"

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>

using shared::Values;

namespace {

// Clears the shared values and rehabilitation state after each test, so the next test's values and
// rehabilitation state start out clear.
class PatientListWalkthrough : public testkit::DbTest {
protected:
    void TearDown() override
    {
        shared::ResetValues();
        shared::ResetRehabilitation();
        testkit::DbTest::TearDown();
    }
};

class LoggedIn : public PatientListWalkthrough {
protected:
    // The base SetUp runs first because the login and the values below need its connection.
    // ASSERT_EQ ends SetUp when the login is refused, leaving the values unset.
    void SetUp() override
    {
        PatientListWalkthrough::SetUp();
        shared::ResetValues();
        shared::ResetRehabilitation();
        // The splash is accepted whenever it is shown modally, so showing the main window does not
        // wait on it.
        script.answerModalAlways(QStringLiteral("frmSplash"), QDialog::Accepted);
        user = std::make_unique<his::components::CurrentUser>(conn());
        user->PasswordDeptCode = QStringLiteral("24");
        ASSERT_EQ(user->LogIn(QStringLiteral("0001"), testkit::TestDatabase::demoOptions().loginPassword),
                  his::components::CurrentUser::LoginResult::Accepted);
        auto& v = Values();
        v.objCurrentUser = user.get();
        v.cnSQL = &conn();
        v.cnLog = &conn();
        // The employee code comes from the logged-in user, so it matches what the login accepted.
        v.strCurrentEmployeeCode = user->employeecode();
    }
    // The main window as start-up shows it, and the patient list it opens.
    app::frmSearch* showMainWindow(app::frmPTMenu& menu)
    {
        menu.show();
        // Returns the first MDI child that is a patient list; null when showing the menu opened
        // none.
        for (QMdiSubWindow* sub : menu.mdiArea->subWindowList())
            if (auto* list = qobject_cast<app::frmSearch*>(sub->widget()))
                return list;
        return nullptr;
    }
    platform::ui::DialogScript script;
    std::unique_ptr<his::components::CurrentUser> user;
};

TEST_F(LoggedIn, ThePatientLedgerPrintsTheRowTheListShowsSelected)
{
    app::frmPTMenu menu(shared::WindowRegistry::instance());
    app::frmSearch* list = showMainWindow(menu);
    ASSERT_NE(list, nullptr);
    // Row 1, column 2 holds the first listed patient's admission number, which the ledger must use
    // without any click.
    const QString first = list->MSHFlexList->TextMatrix(1, 2);
    ASSERT_FALSE(first.isEmpty());

    // Nothing clicked yet: the ledger is the first row's, with no "choose first".
    script.clearShown();
    // One queued rejection closes the report viewer. An empty texts() means no message box was
    // shown, so no "choose first" prompt.
    script.answerModal(QDialog::Rejected);  // the report viewer
    admin::Show_PatientLedger(&menu);
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    const auto modals = script.shown(platform::ui::DialogKind::Modal);
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].text, QStringLiteral("frmReportViewer"));
    EXPECT_EQ(menu.ChosenPatient().IdNum, first);
    menu.hide();
}

TEST_F(LoggedIn, TypeNarrowAndDoubleClick)
{
    auto& v = Values();
    app::frmPTMenu menu(shared::WindowRegistry::instance());
    app::frmSearch* list = showMainWindow(menu);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->loaded());
    EXPECT_TRUE(list->parentWidget()->isMaximized());
    // Rows minus the one header row gives the number of patients listed.
    const int everyone = list->MSHFlexList->Rows() - 1;
    EXPECT_GT(everyone, 20);

    // keyClicks types one character at a time, so the list reloads after each key: "ma" leaves 4
    // rows, and the added "g" leaves only MAGBANUA.
    QTest::keyClicks(list->txtSearch[0], QStringLiteral("ma"));
    const int narrowed = list->MSHFlexList->Rows() - 1;
    EXPECT_EQ(narrowed, 4);
    QTest::keyClicks(list->txtSearch[0], QStringLiteral("g"));
    ASSERT_EQ(list->MSHFlexList->Rows() - 1, 1);
    EXPECT_EQ(list->MSHFlexList->TextMatrix(1, 3), QStringLiteral("MAGBANUA, CECILIA ORTEGA"));

    auto* grid = list->MSHFlexList;
    const QRect cell = grid->cellRect(1, 3);
    ASSERT_FALSE(cell.isEmpty());
    // The cell rect is mapped from grid to viewport coordinates because the mouse events are sent
    // to the viewport.
    const QPoint at = grid->viewport()->mapFrom(grid, cell.center());
    script.clearShown();
    // The double-click opens the chart window modally; this queued rejection closes it.
    script.answerModal(QDialog::Rejected);  // the chart window
    // A single click precedes the double-click, as with a real mouse.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);

    EXPECT_TRUE(script.texts().isEmpty());
    // 100010 and 0000010 are the admission and hospital numbers the double-click on MAGBANUA's row
    // must set.
    EXPECT_EQ(list->IdNum(), QStringLiteral("100010"));
    EXPECT_EQ(v.strCurrentIdNum, QStringLiteral("100010"));
    EXPECT_EQ(v.strCurrentHospNum, QStringLiteral("0000010"));
    EXPECT_FALSE(v.strRoomClass.isEmpty());
    EXPECT_TRUE(v.blnLoadLabResults);
    menu.hide();
}

} // namespace
