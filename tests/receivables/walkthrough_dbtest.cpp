// A user's late charge from the main window: the toolbar's "&Receivable
// Entry", the validation, the billed patient found by name, a procedure and
// a supply typed into the grid, Save/Print and its slip, the list of charges
// with one cancelled, and the reprint. With REHABMED_WINDOW_PNG_DIR set each
// step is saved there as a picture.
#include "app/frmPTMenu.h"
#include "charging/chart/lists/BilledPatientSearch.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "his/components/CurrentUser.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "platform/report/Document.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "receivables/frmReceivableCharges.h"
#include "receivables/frmReceivableEntry.h"
#include "receivables/frmReceivableReprint.h"
#include "receivables/frmReceivableSearch.h"
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"
#include "shared/report/ReportService.h"
#include "shared/report/frmReportViewer.h"
#include "shared/validation/frmTransaction_UserValidation.h"
#include "shared/windows/WindowRegistry.h"
#include "testkit/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

namespace {

// Fixture over the plain test database. TearDown releases the report and resets the program values
// and the rehabilitation state this walkthrough fills, and only then runs the database teardown.
class ReceivableWalkthrough : public testkit::DbTest {
protected:
    void TearDown() override
    {
        shared::ReleaseReport();
        shared::ResetValues();
        shared::ResetRehabilitation();
        testkit::DbTest::TearDown();
    }
    // Saves a picture only when REHABMED_WINDOW_PNG_DIR is set. The default, invalid size leaves
    // the window's size alone, and a failed save fails the test.
    void picture(QWidget& w, const char* name, QSize size = {})
    {
        const QString dir = qEnvironmentVariable("REHABMED_WINDOW_PNG_DIR");
        if (dir.isEmpty())
            return;
        if (size.isValid())
            w.resize(size);
        EXPECT_TRUE(w.grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png")));
    }
    // Returns the first row from 1 on whose trimmed text in column col equals text, or -1. The
    // callers' EXPECT_GT(r, 0) therefore reports a miss.
    int row(platform::ui::FlexGrid& g, int col, const QString& text)
    {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, col).trimmed() == text)
                return r;
        return -1;
    }
};

// The answers below are queued in the order the windows are expected to open. The single toolbar
// click near the end then drives the whole chain, with every step running inside it, so reordering
// the answers breaks the walkthrough.
TEST_F(ReceivableWalkthrough, ToolbarValidateFindPostPrintListCancelAndReprint)
{
    shared::ResetValues();
    shared::ResetRehabilitation();
    platform::ui::DialogScript script;
    // The splash screen is answered Accepted whenever it appears, apart from the ordered answers.
    script.answerModalAlways(QStringLiteral("frmSplash"), QDialog::Accepted);
    // Logs in as 0001 with the demo password under department code 24. The program values then
    // point at this user and connection for the windows to read.
    his::components::CurrentUser user(conn());
    user.PasswordDeptCode = QStringLiteral("24");
    ASSERT_EQ(user.LogIn(QStringLiteral("0001"), testkit::TestDatabase::demoOptions().loginPassword),
              his::components::CurrentUser::LoginResult::Accepted);
    auto& v = Values();
    v.objCurrentUser = &user;
    v.cnSQL = &conn();
    v.cnLog = &conn();
    v.strCurrentEmployeeCode = user.employeecode();
    v.strCompanyName = QStringLiteral("ST. JUDE HOSPITAL");
    his::db::clinical_area::SetAccessCodeCipher({QStringLiteral("ZXCVBNMASDFGH"), 0x6E, 243});
    const QString id = QString::fromLatin1(cases::BilledLateCharges);
    const QString last = conn().scalar(QStringLiteral("SELECT m.LastName FROM patient_data.tbPatient p JOIN "
                                                      "patient_data.tbmaster m ON m.HospNum = p.HospNum WHERE p.IdNum = ?"),
                                       {id}).toString();

    app::frmPTMenu menu(shared::WindowRegistry::instance());
    menu.show();
    // These are filled by the answers below and checked only after the toolbar click returns.
    QString slip, slipText, reprintText;

    // 1. The validation: the user's ID and access code, Enter.
    script.answerModal([&](QDialog& d) {
        auto& dialog = static_cast<shared::frmTransaction_UserValidation&>(d);
        QTest::keyClicks(dialog.txtUserID, QStringLiteral("0001"));
        QTest::keyClicks(dialog.txtAccessCode, QStringLiteral("1234"));
        picture(d, "1-validation");
        // The answer returns whatever result cmdOk_Click left on the dialog.
        dialog.cmdOk_Click();
        return d.result();
    });
    // 2. The search: the last name, Enter, the patient's row, Select.
    script.answerModal([&](QDialog& d) {
        auto& search = static_cast<receivables::frmReceivableSearch&>(d);
        search.Form_Load();
        QTest::keyClicks(search.search->txtSearch, last.toLower());
        QTest::keyClick(search.search->txtSearch, Qt::Key_Return);
        // Column 2 of the search grid holds the IdNum the patient's row is matched on.
        const int r = row(*search.search->grdTable, 2, id);
        EXPECT_GT(r, 0);
        search.search->grdTable->setRow(r);
        picture(d, "2-search", {1100, 500});
        search.cmdSelect->click();
        // The entry window is answered next, from within Select, so the search's own result is
        // given as Rejected.
        return int(QDialog::Rejected);
    });
    // 3. The entry window: a procedure and a supply, the doctor, Save/Print.
    script.answerModal([&](QDialog& d) {
        auto& entry = static_cast<receivables::frmReceivableEntry&>(d);
        entry.Form_Load();
        auto* editor = entry.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return int(QDialog::Rejected);
        // Each row is typed as department then Enter, code then Enter, and a third Enter that
        // keeps quantity 1.
        auto typeRow = [&](const char* dept, const char* code) {
            QTest::keyClicks(editor, QString::fromLatin1(dept));
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClicks(editor, QString::fromLatin1(code));
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClick(editor, Qt::Key_Return);  // quantity 1
        };
        typeRow("PT", "1001");
        typeRow("CS", "SUP001");
        // Two charged rows confirm that both typed rows reached the grid before the save.
        const auto charged = entry.panel().grid().ChargedRows();
        EXPECT_EQ(charged.size(), 2);
        auto* doctorID = entry.findChild<QLineEdit*>(QStringLiteral("txtDoctorID"));
        auto* doctor = entry.findChild<QLineEdit*>(QStringLiteral("txtDoctor"));
        doctorID->setText(QStringLiteral("295"));
        doctor->setText(QStringLiteral("DR. D'ANGELO"));
        picture(d, "3-entry", {1300, 700});
        // Save/Print opens the slip viewer and then the saved message, taken by the next two
        // answers. slip is read after the click returns.
        entry.cmdSave->click();
        slip = entry.LastChargeSlip();
        picture(d, "4-entry-after-save", {1300, 700});
        // List and Reprint open the list and reprint windows answered further down, both while
        // this entry answer is still running.
        entry.cmdList->click();
        entry.cmdReprint->click();
        entry.cmdOptions->click();
        return d.result();
    });
    // 4. The slip in the viewer, then "saved".
    script.answerModal([&](QDialog& d) {
        auto& viewer = static_cast<shared::frmReportViewer&>(d);
        slipText = viewer.document() ? viewer.document()->pageText(0) : QString();
        picture(d, "5-slip", {900, 700});
        return int(QDialog::Accepted);
    });
    script.answer(MsgBoxResult::OK);
    // 5. The list of charges: one of the new charges cancelled, Yes.
    script.answerModal([&](QDialog& d) {
        auto& list = static_cast<receivables::frmReceivableCharges&>(d);
        list.Form_Load();
        // Column 6 of the list holds the slip number. Double-clicking the row cancels it after a
        // question, which the Yes queued next answers.
        const int r = row(*list.mshflexList, 6, slip);
        EXPECT_GT(r, 0);
        list.mshflexList->setRow(r);
        picture(d, "6-list", {900, 400});
        list.mshflexList_DblClick();
        picture(d, "7-list-after-cancel", {900, 400});
        return int(QDialog::Rejected);
    });
    script.answer(MsgBoxResult::Yes);
    // 6. The reprint of the supply's slip.
    script.answerModal([&](QDialog& d) {
        auto& reprint = static_cast<receivables::frmReceivableReprint&>(d);
        reprint.Form_Load();
        const int r = row(*reprint.mshflexReprint, 1, slip);
        EXPECT_GT(r, 0);
        reprint.mshflexReprint->setRow(r);
        picture(d, "8-reprint", {900, 400});
        // cmdOption[0] prints the selected slip again, and the viewer answer that follows captures
        // that reprint.
        reprint.cmdOption[0]->click();
        reprint.cmdOption[2]->click();
        return int(QDialog::Rejected);
    });
    script.answerModal([&](QDialog& d) {
        auto& viewer = static_cast<shared::frmReportViewer&>(d);
        reprintText = viewer.document() ? viewer.document()->pageText(0) : QString();
        picture(d, "9-reprinted-slip", {900, 700});
        return int(QDialog::Accepted);
    });

    // This is the only direct call; every queued answer above runs nested inside it.
    menu.Toolbar1_ButtonClick(QStringLiteral("receivable"));

    ASSERT_FALSE(slip.isEmpty());
    EXPECT_TRUE(slip.startsWith(QStringLiteral("C0")));
    EXPECT_TRUE(slipText.contains(slip)) << slipText.toStdString();
    EXPECT_TRUE(slipText.contains(QStringLiteral("ORIGINAL COPY")));
    EXPECT_TRUE(reprintText.contains(slip)) << reprintText.toStdString();
    EXPECT_TRUE(reprintText.contains(QStringLiteral("REPRINT COPY")));
    // After one cancellation the slip still holds both original L rows plus one reversal row. The
    // cancellation therefore adds a row rather than deleting one.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = ? AND "
                                           "ReversalOf IS NULL AND Source = 'L'"),
                            {slip}).toInt(),
              2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = ? AND "
                                           "ReversalOf IS NOT NULL"),
                            {slip}).toInt(),
              1);
}

} // namespace
