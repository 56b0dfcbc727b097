// Merlin's road: he announces the discharge notices, a click on him opens
// the notice list (which stops the polling while it is open and starts it
// again when it closes), the chosen patient is cleared, and the patient
// list then refuses to charge that admission.
#include "mainwindow_support.h"

#include "app/frmSearch.h"
#include "his/db/demo/DemoCases.h"
#include "platform/agent/Character.h"
#include "platform/ui/FlexGrid.h"
#include "results/Windows.h"
#include "results/frmClearPatient.h"
#include "results/frmDischargeNotice.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace mainwindow_test;
using namespace platform::ui;
namespace cases = his::db::demo::cases;

namespace {

const QString kPending = QStringLiteral(
    "The patient still have pending requests. Please process the requests before clearing the patient for discharge.");
const QString kCleared = QStringLiteral("Patient has been cleared for discharge.");
const QString kRefused = QStringLiteral(
    "Patient is already cleared in your department. \r\nPlease refer to Billing department for further instructions");

class MerlinRoad : public MainWindowDb {
protected:
    void SetUp() override
    {
        MainWindowDb::SetUp();
        openLoginRow();
        results::RegisterWindows(windows.registry);  // the real notice and clearance windows
    }
    // Chooses the notice of an admission in the list and clicks Select.
    static void select(results::frmDischargeNotice& list, const QString& idNum)
    {
        for (int r = 0; r < list.lvwRequest->topLevelItemCount(); ++r)
            if (list.lvwRequest->topLevelItem(r)->text(results::frmDischargeNotice::colAdmNo) == idNum)
                list.lvwRequest->setCurrentItem(list.lvwRequest->topLevelItem(r));
        list.cmdSelect->click();
    }
    // Double-clicks the admission in a new patient list; the answer to what
    // it shows is queued by the caller.
    void chargeFromPatientList(const QString& idNum)
    {
        app::frmSearch list(nullptr, windows.registry);
        list.Form_Load();
        list.txtSearch[2]->setText(idNum);
        for (int r = 1; r < list.MSHFlexList->Rows(); ++r)
            if (list.MSHFlexList->TextMatrix(r, 2) == idNum)
                list.MSHFlexList->setRow(r);
        list.MSHFlexList_DblClick();
    }
};

TEST_F(MerlinRoad, AClearedPatientCanNoLongerBeCharged)
{
    const QString id = QString::fromLatin1(cases::UnclearedNotice);
    load();
    ASSERT_TRUE(window->merlin()->isShown());  // notices are waiting
    script->clearShown();

    script->answerModal([&](QDialog& d) {
        auto& list = dynamic_cast<results::frmDischargeNotice&>(d);
        EXPECT_FALSE(window->tmrNotice->isActive());
        EXPECT_FALSE(window->tmrMerlin->isActive());
        EXPECT_FALSE(window->merlin()->isShown());
        select(list, id);
        return list.result();
    });
    script->answerModal([&](QDialog& d) {
        auto& clearance = dynamic_cast<results::frmClearPatient&>(d);
        EXPECT_TRUE(window->tmrNotice->isActive());  // the closed list started it again
        EXPECT_EQ(clearance.txtAdmNo->text(), id);
        clearance.txtClearRemarks->setPlainText(QStringLiteral("No pending therapy."));
        clearance.cmdSave->click();
        return clearance.result();
    });
    script->answer(MsgBoxResult::OK);
    window->Agent1_Click(QStringLiteral("merlin"));
    EXPECT_EQ(modals(*script), (QStringList{QStringLiteral("frmDischargeNotice"), QStringLiteral("frmClearPatient")}));
    EXPECT_EQ(script->texts(), QStringList{kCleared});
    EXPECT_TRUE(window->tmrNotice->isActive());

    script->answer(MsgBoxResult::OK);
    chargeFromPatientList(id);
    EXPECT_EQ(script->lastText(), kRefused);
    EXPECT_EQ(windows.made.count(QStringLiteral("frmFinal")), 0);
}

TEST_F(MerlinRoad, APatientWithAPendingRequestIsNotClearedAndMerlinAnnouncesAgain)
{
    load();
    script->clearShown();
    script->answerModal([&](QDialog& d) {
        select(dynamic_cast<results::frmDischargeNotice&>(d), QString::fromLatin1(cases::NoticeWithPending));
        return d.result();
    });
    script->answer(MsgBoxResult::OK);
    window->Agent1_Click(QStringLiteral("merlin"));
    EXPECT_EQ(modals(*script), QStringList{QStringLiteral("frmDischargeNotice")});
    EXPECT_EQ(script->texts(), QStringList{kPending});
    EXPECT_TRUE(window->merlin()->isShown());
    EXPECT_TRUE(window->tmrNotice->isActive());
}

} // namespace
