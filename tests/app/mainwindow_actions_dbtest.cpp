// What the main window's buttons, menus and characters open, and what they
// set or read around it.
#include "charging/chart/PatientChartContext.h"
#include "his/db/procedures/polling_support.h"
#include "mainwindow_support.h"
#include "platform/agent/Character.h"
#include "shared/ProgramValues.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace mainwindow_test;
using namespace platform::ui;
using namespace polling_fixture;
using shared::Values;

namespace {

// Fixture that empties the polled tables before each test, so rows an earlier test left cannot
// light a button or wake a character during a load.
class MainWindowActions : public MainWindowDb {
protected:
    void SetUp() override
    {
        MainWindowDb::SetUp();
        clearPolledTables(conn());
    }
};

TEST_F(MainWindowActions, TheLoadOpensThePatientList)
{
    // The load itself opens frmSearch as the only child window.
    load();
    EXPECT_EQ(children(*window), QStringList{QStringLiteral("frmSearch")});
    // Transactions brings the same list forward; it opens no second one.
    window->Toolbar1_ButtonClick(QStringLiteral("PT"));
    EXPECT_EQ(children(*window), QStringList{QStringLiteral("frmSearch")});
}

TEST_F(MainWindowActions, MerlinOpensTheDischargeNoticesAndAValidOneTheClearance)
{
    // Each case fixes whether the notice dialog reports a valid notice and which dialogs must
    // follow: a valid one leads on to frmClearPatient, an invalid one ends at the notice.
    const struct {
        bool valid;
        QStringList modalsAfterNotice;
    } cases[] = {
        {true, {QStringLiteral("frmDischargeNotice"), QStringLiteral("frmClearPatient")}},
        {false, {QStringLiteral("frmDischargeNotice")}},
    };
    for (const auto& c : cases) {
        // Properties given to the frmDischargeNotice the click opens: Valid picks the branch,
        // IdNum is what the clearance must receive.
        windows.given[QStringLiteral("frmDischargeNotice")] = {{QStringLiteral("Valid"), c.valid},
                                                               {QStringLiteral("IdNum"), QStringLiteral("990041")}};
        // A new script per case, so answers queued and dialogs shown in the first case cannot
        // carry into the second.
        newScript();
        load();
        // Drops what the load showed, so the emptiness check below sees only the click.
        script->clearShown();

        // A click on a character of another name does nothing.
        window->Agent1_Click(QStringLiteral("Merlin"));
        EXPECT_TRUE(script->shown().empty());

        QString clearedId;
        // Queued answers are used in order: the first closes the notice, the second (valid case
        // only) closes the clearance and records the IdNum property it was given.
        script->answerModal(QDialog::Accepted);
        if (c.valid)
            script->answerModal([&](QDialog& d) {
                clearedId = d.property("IdNum").toString();
                return int(QDialog::Accepted);
            });
        // Only the lowercase name is acted on; "Merlin" above showed nothing.
        window->Agent1_Click(QStringLiteral("merlin"));
        EXPECT_EQ(modals(*script), c.modalsAfterNotice);
        EXPECT_EQ(clearedId, c.valid ? QStringLiteral("990041") : QString());
        // Polling resumes.
        EXPECT_TRUE(window->tmrNotice->isActive());
        EXPECT_FALSE(window->merlin()->isShown());
    }
}

TEST_F(MainWindowActions, BonziOpensThePendingRequestListOrSaysThereIsNone)
{
    load();
    // Answers the "No data found." box that comes while no request waits.
    script->answer(MsgBoxResult::OK);
    window->Agent2_Click(QStringLiteral("Bonzi"));
    EXPECT_EQ(script->lastText(), QStringLiteral("No data found."));
    EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
    EXPECT_FALSE(Values().blnOpenedFromRequestList);
    EXPECT_FALSE(children(*window).contains(QStringLiteral("frmListRequest")));

    // One waiting communication row makes the list open with no message.
    addCommunication(conn(), 1, QStringLiteral("PTC0001"), QStringLiteral("T900001"));
    script->clearShown();
    window->Agent2_Click(QStringLiteral("Bonzi"));
    EXPECT_TRUE(script->texts().isEmpty());
    EXPECT_TRUE(children(*window).contains(QStringLiteral("frmListRequest")));
    // Only a chart the list opens for a request is on the request-list road.
    EXPECT_FALSE(Values().blnOpenedFromRequestList);
}

TEST_F(MainWindowActions, ButtonsOpenTheirWindows)
{
    load();
    const struct {
        // A pointer to the click handler, the child window's name and whether it opens modally;
        // modal ones are answered Rejected so their exec returns, modeless ones are looked for
        // among the main window's children.
        void (app::frmPTMenu::*click)();
        const char* window;
        bool modal;
    } cases[] = {
        {&app::frmPTMenu::cmdPackage_Click, "frmListOfPackage", true},
        {&app::frmPTMenu::cmdSheet_Click, "frmTreatmentOption", true},
        {&app::frmPTMenu::cmdGym_Click, "frmListAlertGym", false},
        {&app::frmPTMenu::cmdpending_Click, "frmListRequest", false},
        {&app::frmPTMenu::cmdRequest_Click, "frmNurseManualRequest", false},
        {&app::frmPTMenu::cmdReferral_Click, "frmListReferral", false},
        {&app::frmPTMenu::cmdViewReferral_Click, "frmViewReferral", false},
        {&app::frmPTMenu::mnuAssessmentEntry_Click, "frmAssessment", true},
        {&app::frmPTMenu::mnuAssessmentStatus_Click, "frmAssessStatus", true},
        {&app::frmPTMenu::mnuProcessRehab_Click, "frmPTList", true},
        {&app::frmPTMenu::mnuResult_Click, "frmResultEntry", true},
        {&app::frmPTMenu::mnuResultInquiry_Click, "frmPTList", true},
        {&app::frmPTMenu::mnuMedCertResultEntry_Click, "frmMedCert", true},
        {&app::frmPTMenu::mnuSorted_Click, "frmPTExam", true},
        {&app::frmPTMenu::mnRePrint_Click, "frmRePrintChargeSlip", true},
    };
    for (const auto& c : cases) {
        script->clearShown();
        if (c.modal)
            script->answerModal(QDialog::Rejected);
        (window.get()->*c.click)();
        const QString name = QString::fromLatin1(c.window);
        if (c.modal)
            EXPECT_EQ(modals(*script), QStringList{name}) << c.window;
        else
            EXPECT_TRUE(children(*window).contains(name)) << c.window;
    }
    // The reprint menu entry, the last case, leaves blnReprintChargeSlip on.
    EXPECT_TRUE(Values().blnReprintChargeSlip);
    // The pending-request list was opened and left unprocessed: a chart the
    // patient list opens next is not on the request-list road (it would close
    // itself after a save and ask nothing at Exit).
    EXPECT_FALSE(Values().blnOpenedFromRequestList);
    // FromValues builds the next chart's context from the program-wide values, so it must show the
    // request-list flag off too and start at PostCharges.
    const auto next = charging::chart::PatientChartContext::FromValues();
    EXPECT_FALSE(next.OpenedFromRequestList);
    EXPECT_EQ(next.Start, charging::chart::PatientChartContext::StartPage::PostCharges);
}

// A window the main window holds goes with its frame, whatever ends it: no
// empty frame stays over the patient list.
TEST_F(MainWindowActions, AWindowOfTheMainWindowClosesWithItsFrame)
{
    load();
    window->show();
    const struct {
        void (app::frmPTMenu::*click)();
        const char* window;
    } opened[] = {
        {&app::frmPTMenu::cmdGym_Click, "frmListAlertGym"},
        {&app::frmPTMenu::cmdpending_Click, "frmListRequest"},
        {&app::frmPTMenu::cmdRequest_Click, "frmNurseManualRequest"},
        {&app::frmPTMenu::cmdReferral_Click, "frmListReferral"},
        {&app::frmPTMenu::cmdViewReferral_Click, "frmViewReferral"},
    };
    // Three ways the held window can end: the Escape key, its own accept, and closing the
    // surrounding QMdiSubWindow; each is tried for each of the five windows.
    const struct {
        const char* how;
        std::function<void(QDialog&)> end;
    } endings[] = {
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"its own button's accept", [](QDialog& d) { d.accept(); }},
        {"the frame's close box", [](QDialog& d) { qobject_cast<QMdiSubWindow*>(d.parentWidget())->close(); }},
    };
    for (const auto& o : opened)
        for (const auto& e : endings) {
            SCOPED_TRACE(std::string(o.window) + " ended by " + e.how);
            (window.get()->*o.click)();
            auto* dialog = window->findChild<QDialog*>(QString::fromLatin1(o.window));
            ASSERT_NE(dialog, nullptr);
            // Maximised as the patient list is, so the frame fills the area when its window ends.
            qobject_cast<QMdiSubWindow*>(dialog->parentWidget())->showMaximized();
            e.end(*dialog);
            // Runs pending deferred deletions, so a window or frame that was ended and scheduled
            // for deletion is gone before the counts below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(children(*window), QStringList{QStringLiteral("frmSearch")});
            // One sub-window left: the patient list's own frame.
            EXPECT_EQ(window->mdiArea->subWindowList().size(), 1) << "no frame stays without its window";
        }
}

TEST_F(MainWindowActions, GatesRefuseWithTheirMessages)
{
    load();
    // User Rights and User Log: the password gate first.
    for (const bool access : {false, true}) {
        // The access dialog reports CanAccess; false makes both gates refuse.
        windows.given[QStringLiteral("frmAccess")] = {{QStringLiteral("CanAccess"), access}};
        script->clearShown();
        // Answers frmAccess; then, if access is granted, the window behind the gate is rejected so
        // it returns, else the refusal message is acknowledged with OK.
        script->answerModal(QDialog::Accepted);
        if (access)
            script->answerModal(QDialog::Rejected);
        else
            script->answer(MsgBoxResult::OK);
        window->Toolbar1_ButtonClick(QStringLiteral("USERRIGHTS"));
        if (access) {
            EXPECT_EQ(modals(*script), (QStringList{QStringLiteral("frmAccess"), QStringLiteral("frmUserRights")}));
        } else {
            EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Unauthorized Access")});
            // Both password-gate refusals use the critical icon; the receivable refusal below uses
            // none.
            EXPECT_EQ(script->shown(DialogKind::Message).front().icon, MsgBoxIcon::Critical);
        }
        script->clearShown();
        script->answerModal(QDialog::Accepted);
        if (access)
            script->answerModal(QDialog::Rejected);
        else
            script->answer(MsgBoxResult::OK);
        window->mnuUserlog_Click();
        if (access) {
            EXPECT_EQ(modals(*script), (QStringList{QStringLiteral("frmAccess"), QStringLiteral("frmTrails")}));
        } else {
            EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Access denied")});
            EXPECT_EQ(script->shown(DialogKind::Message).front().icon, MsgBoxIcon::Critical);
        }
    }
    // Receivable Entry: the user-validation dialog names the user.
    for (const char* validated : {"", "0002"}) {
        script->clearShown();
        // The validation dialog's answer writes the ID into the program-wide values as it closes,
        // which decides whether the receivable search opens.
        script->answerModal([&](QDialog&) {
            Values().strValidatedUserID = QString::fromLatin1(validated);
            return int(QDialog::Accepted);
        });
        // True for "0002", false for the empty string.
        if (*validated)
            script->answerModal(QDialog::Rejected);
        else
            script->answer(MsgBoxResult::OK);
        window->Toolbar1_ButtonClick(QStringLiteral("Receivable"));
        if (*validated) {
            EXPECT_EQ(modals(*script),
                      (QStringList{QStringLiteral("frmTransaction_UserValidation"), QStringLiteral("frmReceivableSearch")}));
        } else {
            EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Unauthorized Access")});
            EXPECT_EQ(script->shown(DialogKind::Message).front().icon, MsgBoxIcon::None);
        }
    }
}

TEST_F(MainWindowActions, PositionOfTheUser)
{
    load();
    // The position held for the user the fixture logs in.
    EXPECT_EQ(window->GetPosition(), QStringLiteral("CHIEF THERAPIST"));
}

} // namespace
