// The cash windows as a user meets them: picking a patient, saving with the
// slip, refusals that write nothing, and the status window's revoke and
// reprint.
#include "cash_support.h"
#include "cash/frmAssessStatus.h"
#include "cash/frmAssessment.h"
#include "cash/frmCashWalkIn.h"
#include "cash/frmCashWalkInPatient.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "his/components/CodeSearch.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "shared/userlog/clsPatient.h"
#include "testkit/CashPatientPick.h"
#include "testkit/DateBoxClicks.h"
#include "testkit/ShownWhole.h"
#include "testkit/TestDatabase.h"
#include "testkit/WidestTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QPixmap>
#include <QRadioButton>
#include "testkit/ChargeTyping.h"
#include <gtest/gtest.h>

namespace cash_test {
namespace {

using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

// Fixture that allows walk-in entry and lends a code search bound to the test connection to the
// shared values, from which the windows reach it.
class CashWindows : public CashDb {
protected:
    void SetUp() override
    {
        CashDb::SetUp();
        shared::Values().blnAllowWalkInEntry = true;
        search = std::make_unique<his::components::CodeSearch>(&conn());
        // The fixture owns the search and only lends it, so the search must outlive every window
        // that uses it.
        shared::Values().objCodeSearch = search.get();
    }
    void TearDown() override
    {
        CashDb::TearDown();
        // The search is destroyed only after the base teardown has run, so it is not destroyed
        // while the shared values still point at it.
        search.reset();
    }
    // A walk-in assessment window with the walk-in picked, shown.
    std::unique_ptr<cash::frmAssessment> walkIn()
    {
        // The window is shown first so it is loaded. Then the walk-in option is checked and Search
        // opens the patient list, which the queued answer uses to pick the demo walk-in.
        auto w = std::make_unique<cash::frmAssessment>();
        w->show();
        w->findChild<QRadioButton*>(QStringLiteral("optType(2)"))->setChecked(true);
        // The answer is queued before the click because the search opens its picking dialog
        // modally, and the script answers each modal as it appears.
        script->answerModal(testkit::PickCashPatient(QString::fromLatin1(cases::WalkIn)));
        w->cmdSearch_Click();
        return w;
    }
    std::unique_ptr<his::components::CodeSearch> search;
};

TEST_F(CashWindows, AWalkInIsPickedAssessedAndPrinted)
{
    // The counters are set so the number taken on save is known: 57 gives PT57 below, and 58 is
    // what remains afterwards.
    SetCounters(conn(), 57, 100);
    cash::frmAssessment w;
    // Form_Load is called directly instead of showing the window.
    w.Form_Load();
    auto* walkIn = w.findChild<QRadioButton*>(QStringLiteral("optType(2)"));
    walkIn->setChecked(true);
    script->answerModal(testkit::PickCashPatient(QString::fromLatin1(cases::WalkIn)));
    w.cmdSearch_Click();
    // Picking the walk-in sets the shared patient type to W and the window's context to the
    // walk-in's id, with the room class copied from the shared values.
    EXPECT_EQ(Values().strCurrentPatientType, QStringLiteral("W"));
    EXPECT_EQ(w.Context().IdNum, QString::fromLatin1(cases::WalkIn));
    EXPECT_EQ(w.Context().RoomClass, Values().strRoomClass);
    EXPECT_FALSE(w.findChild<QLineEdit*>(QStringLiteral("txtInfo(1)"))->text().isEmpty()) << "the patient's doctor";
    const auto rows = ThreeRowsAndAnEmptyOne();
    // Grid rows start at 1 because row 0 is the header, so rows[i] goes to row i+1. The empty
    // fourth row is placed too and must write nothing.
    for (int i = 0; i < rows.size(); ++i)
        w.panel().grid().SetGridRow(i + 1, rows[i]);
    // When the variable names a file, the window is resized and captured for inspection.
    if (const QString png = qEnvironmentVariable("REHABMED_WINDOW_PNG"); !png.isEmpty()) {
        w.resize(1250, 620);
        EXPECT_TRUE(w.grab().save(png));
    }
    // Two answers are queued in the order the save shows them: the slip viewer as a modal, then
    // the confirmation message.
    script->answerModal(QDialog::Accepted).answer(MsgBoxResult::OK);  // the slip viewer, then "saved"
    w.cmdSavePrint_Click();
    EXPECT_EQ(w.LastAssessmentNum(), QStringLiteral("PT57"));
    const auto modals = script->shown(DialogKind::Modal);
    // Exactly two modals were shown: the patient picker first, then the slip viewer.
    ASSERT_EQ(modals.size(), 2u);
    EXPECT_EQ(modals[1].title, QStringLiteral("Print ChargeSlip"));
    EXPECT_EQ(script->lastText(), QStringLiteral("Transactions Successfully Saved!"));
    // Every line not under PT57 plus three equals all lines, so exactly the three coded rows were
    // written and the empty row added none.
    EXPECT_EQ(LineCount(conn()), conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbcashassessment WHERE "
                                                              "AssessmentNum <> 'PT57'")).toLongLong() + 3);
    EXPECT_TRUE(logRemarks().contains(QStringLiteral("Click Save and Print; ")));
    // The log records the Save-and-Print click, and the last entry is the form reopening for the
    // next patient.
    EXPECT_TRUE(logRemarks().endsWith(QStringLiteral("Click Ignore; Open Assessment Entry Form; ")));
    // The window forgot the patient: a second Save is refused and takes no number.
    w.panel().grid().SetGridRow(1, rows[0]);
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    EXPECT_EQ(script->lastText(), QStringLiteral("Can't Save Incomplete Data!"));
    // The counter still reads 58, one past PT57, so the refused save took no number.
    EXPECT_EQ(ReadCounters(conn()).AssessmentNum, 58);
}

TEST_F(CashWindows, AWalkInIsPricedAsAnOutPatientWhateverClassAnotherWindowLeft)
{
    // The A rate of exam 1001 is the price expected for a walk-in, whose context must end with
    // room class A.
    const auto rateA = his::db::Money::fromVariant(
        conn().scalar(QStringLiteral("SELECT RateA FROM build_file.tbcoPTExam WHERE PTExamID = '1001'")));
    ASSERT_GT(rateA, his::db::Money());
    // The class a chart window left for its own patient, or none at all.
    for (const char* left : {"E", ""}) {
        SCOPED_TRACE(left);
        Values().strRoomClass = QString::fromLatin1(left);
        const auto w = walkIn();
        // Typing area, code and quantity in the charge editor prices row 1 from the rate table.
        testkit::TypeAtChargeEditor(*w, {QStringLiteral("PT"), QStringLiteral("1001"), QStringLiteral("1")});
        EXPECT_EQ(w->panel().grid().GridRow(1).Amount, rateA);
        EXPECT_EQ(w->Context().RoomClass, QStringLiteral("A"));
        // No message box may appear while pricing; the texts of any shown are printed on failure.
        EXPECT_TRUE(script->shown(DialogKind::Message).empty()) << script->texts().join(u'|').toStdString();
    }
}

TEST_F(CashWindows, AFeeTypedInTheGridIsAssessedWithItsAmountAndQuantityOne)
{
    const auto w = walkIn();
    // A fee code is typed with 500 in the third field. The stored line takes 500 as its amount and
    // 1 as its quantity, not 500 as a quantity.
    testkit::TypeAtChargeEditor(*w, {QStringLiteral("MD"), QStringLiteral("295"), QStringLiteral("500")});
    script->answer(MsgBoxResult::OK);
    w->cmdSave_Click();
    ASSERT_EQ(script->lastText(), QStringLiteral("Transactions Successfully Saved!"));
    const auto line = conn().query(QStringLiteral("SELECT ItemID, Quantity, Amount FROM billing.tbcashassessment "
                                                  "WHERE AssessmentNum = ?"),
                                   {w->LastAssessmentNum()});
    ASSERT_EQ(line.rowCount(), 1);
    EXPECT_EQ(line.text(0, QStringLiteral("ItemID")), QStringLiteral("295"));
    EXPECT_EQ(his::db::Quantity::fromVariant(line.value(0, QStringLiteral("Quantity"))), his::db::Quantity::fromWhole(1));
    EXPECT_EQ(his::db::Money::fromVariant(line.value(0, QStringLiteral("Amount"))), his::db::Money::fromWhole(500));
}

TEST_F(CashWindows, AnAdmissionChargedThroughTheChartIsRefusedAndNothingIsWritten)
{
    // OpenWardA's account takes PT charges directly (OkeyPT 1).
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient2 SET OkeyPT = 1 WHERE Idnum = ?"),
                {QString::fromLatin1(cases::OpenWardA)});
    // A marker hospital number shows whether the refused pick touched the shared current patient.
    Values().strCurrentHospNum = QStringLiteral("before");
    cash::frmCashWalkIn list(QStringLiteral("I"), QString());
    list.Form_Load();
    auto* grid = list.findChild<platform::ui::FlexGrid*>(QStringLiteral("MSHFlexCash"));
    int row = -1;
    // Rows are searched from 1, skipping the header; the last match wins.
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 2) == QString::fromLatin1(cases::OpenWardA))
            row = r;
    ASSERT_GT(row, 0);
    grid->setRow(row);
    script->answer(MsgBoxResult::OK);
    list.MSHFlexCash_DblClick();
    EXPECT_EQ(script->lastText(), QStringLiteral("Patient is not Under Cash Basis. Use Post Charges Option."));
    // The refusal leaves nothing picked, and the shared current patient keeps its marker.
    EXPECT_FALSE(list.Picked().has_value());
    EXPECT_EQ(Values().strCurrentHospNum, QStringLiteral("before"));
}

TEST_F(CashWindows, TheStatusWindowReprintsAndRevokes)
{
    const auto a = cash::SaveAssessment(conn(), Input(cash::AssessmentHandler::SavePrint, ThreeRowsAndAnEmptyOne()));
    cash::frmAssessStatus w;
    w.Form_Load();
    auto* grid = w.findChild<platform::ui::FlexGrid*>(QStringLiteral("MSHFlexAssess"));
    int row = -1;
    // Column 5 of the status grid holds the assessment number.
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 5) == a.AssessmentNum)
            row = r;
    ASSERT_GT(row, 0);
    grid->setRow(row);
    // The reprint opens the slip viewer as a modal, and this answer closes it.
    script->answerModal(QDialog::Accepted);  // the viewer
    w.cmdRePrint_Click();
    EXPECT_EQ(script->shown(DialogKind::Modal).back().title, QStringLiteral("Print ChargeSlip"));
    // The reprint prepared one print line per stored line, three in all.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTChargePrint WHERE ChargeSlip = ?"),
                            {a.AssessmentNum}).toInt(), 3);
    // No: nothing changes.
    script->answer(MsgBoxResult::No);
    w.cmdOption_Click(0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbcashassessment WHERE AssessmentNum = ? AND "
                                           "RevokedAt IS NOT NULL"), {a.AssessmentNum}).toInt(), 0);
    // The row is picked again so that the second revoke acts on this assessment.
    grid->setRow(row);
    // Yes answers the revoke prompt, then OK closes the confirmation.
    script->answer(MsgBoxResult::Yes).answer(MsgBoxResult::OK);
    w.cmdOption_Click(0);
    EXPECT_EQ(script->lastText(), QStringLiteral("Data Successfully Revoked."));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbcashassessment WHERE AssessmentNum = ? AND "
                                           "RevokedAt IS NOT NULL"), {a.AssessmentNum}).toInt(), 3);
    // Exactly one audit line records the cancel, and its remarks begin with the cancel text and
    // the AS prefix.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail WHERE Remarks LIKE "
                                           "'Cancel Assessment : AS%'")).toInt(), 1);
    // A revoked row is neither revoked again nor reprinted.
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 5) == a.AssessmentNum)
            grid->setRow(r);
    // The row was found anew after the revoke instead of reusing the old index. Reprinting it now
    // shows only a refusal message.
    script->answer(MsgBoxResult::OK);
    w.cmdRePrint_Click();
    EXPECT_EQ(script->lastText(), QStringLiteral("Can't Reprint this Assessment! It is already been REVOKED.."));
}

TEST_F(CashWindows, TheHeaderBoxesTakeTheirKeys)
{
    // Diagnosis entry is allowed so that the PT diagnosis box takes part.
    Values().blnIsAllowDiagnosis = true;
    cash::frmAssessment w;
    w.show();
    w.findChild<QRadioButton*>(QStringLiteral("optType(2)"))->setChecked(true);
    script->answerModal(testkit::PickCashPatient(QString::fromLatin1(cases::WalkIn)));
    w.cmdSearch_Click();
    // Dialogs shown while picking are cleared, so the checks below see only what the keys cause.
    script->clearShown();

    // Enter in the PT diagnosis box presses no button of the window: no
    // doctors' list, no search, nothing at all.
    auto* diagnosis = w.findChild<QLineEdit*>(QStringLiteral("txtPTDiagnosisID"));
    diagnosis->setFocus();
    QTest::keyClick(diagnosis, Qt::Key_Return);
    EXPECT_TRUE(script->shown().empty());

    // A physiatrist typed by hand is upper-cased key by key.
    auto* physiatrist = w.findChild<QLineEdit*>(QStringLiteral("txtInfo(1)"));
    physiatrist->clear();
    // Lower-case typing is upper-cased key by key. The shared doctor code reads 0 because the name
    // was typed, not picked from a list.
    QTest::keyClicks(physiatrist, QStringLiteral("dr. ana o'hara"));
    EXPECT_EQ(physiatrist->text(), QStringLiteral("DR. ANA O'HARA"));
    EXPECT_EQ(Values().strDoctorCode, QStringLiteral("0"));
    EXPECT_TRUE(script->shown().empty());
    w.hide();
}

TEST_F(CashWindows, RegisterIsOfferedAgainForTheNextWalkIn)
{
    // Builds a modal answer that fills the last and first names in the registration dialog,
    // presses its first option button and returns the dialog's result.
    auto registers = [](const char* last) -> platform::ui::DialogScript::ModalAnswer {
        return [last](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("txtInfo(0)"))->setText(QString::fromLatin1(last));
            d.findChild<QLineEdit*>(QStringLiteral("txtInfo(1)"))->setText(QStringLiteral("ANA"));
            dynamic_cast<cash::frmCashWalkInPatient&>(d).cmdOption_Click(0);
            return d.result();
        };
    };
    // The list is opened for walk-ins (W) with no search text.
    cash::frmCashWalkIn list(QStringLiteral("W"), QString());
    list.Form_Load();
    auto* cmdRegister = list.findChild<QPushButton*>(QStringLiteral("cmdRegister"));
    auto* grid = list.findChild<platform::ui::FlexGrid*>(QStringLiteral("MSHFlexCash"));
    for (const char* last : {"PRIMERO", "SEGUNDO"}) {
        // Register must still be enabled before each pass, so two registrations in a row both
        // work.
        ASSERT_TRUE(cmdRegister->isEnabled()) << last;
        script->answerModal(registers(last));
        list.cmdRegister_Click();
        // The patient just registered comes first in the grid, with a name in column 3 that begins
        // with the last name typed.
        EXPECT_TRUE(grid->TextMatrix(1, 3).startsWith(QString::fromLatin1(last))) << grid->TextMatrix(1, 3).toStdString();
        EXPECT_TRUE(cmdRegister->isEnabled()) << "after registering " << last;
    }
}

// Enter in a date box the user only clicked changes no date: the list is not
// loaded again (with a search typed and not asked for), and the row picked
// stays picked.
TEST_F(CashWindows, EnterInAnUnchangedDateKeepsTheListAndTheRowPicked)
{
    const auto a = cash::SaveAssessment(conn(), Input(cash::AssessmentHandler::SavePrint, ThreeRowsAndAnEmptyOne()));
    cash::frmAssessStatus w;
    w.show();
    // The window is made active so the date boxes get real focus and key events.
    QApplication::setActiveWindow(&w);
    auto* grid = w.findChild<platform::ui::FlexGrid*>(QStringLiteral("MSHFlexAssess"));
    int row = -1;
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 5) == a.AssessmentNum)
            row = r;
    ASSERT_GT(row, 0);
    grid->setRow(row);
    // The row count is kept to prove afterwards that the list was not reloaded.
    const int rows = grid->Rows();
    // A search that matches nobody is typed but not run. Had Enter reloaded the list, the grid
    // would empty and the checks below would fail.
    w.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(QStringLiteral("NOBODY BY THIS NAME"));
    for (const char* name : {"txtEndDate", "txtStartDAte"}) {
        SCOPED_TRACE(name);
        auto* box = w.findChild<QDateTimeEdit*>(QString::fromLatin1(name));
        // Focus arrives as if from the mouse, and clicking the month section leaves the date
        // unchanged before Enter is pressed.
        box->setFocus(Qt::MouseFocusReason);
        testkit::ClickOn(*box, QDateTimeEdit::MonthSection);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(grid->Rows(), rows);
        EXPECT_EQ(grid->Row(), row);
        EXPECT_EQ(grid->TextMatrix(row, 5), a.AssessmentNum);
    }
}

TEST_F(CashWindows, AReprintWithNothingListedSaysSoAndWritesNothing)
{
    cash::frmAssessStatus w;
    w.Form_Load();
    w.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(QStringLiteral("NOBODY BY THIS NAME"));
    // Loading with the non-matching search leaves the list empty.
    w.LoadAssessmentStatus();
    // The audit count is taken before the reprint to prove that nothing is written.
    const long long audits = AuditCount(conn());
    script->answer(MsgBoxResult::OK);
    w.cmdRePrint_Click();
    // Exactly one message is shown, and no slip viewer opens.
    ASSERT_EQ(script->texts(), QStringList{QStringLiteral("There is no assessment in the list to reprint.")});
    EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
    EXPECT_TRUE(script->shown(DialogKind::Modal).empty()) << "no slip";
    EXPECT_EQ(AuditCount(conn()), audits);
    EXPECT_FALSE(logRemarks().contains(QStringLiteral("Click Reprint; ")));
}

TEST_F(CashWindows, OnA1366By768ScreenTheWindowFitsAndShowsEveryNameWhole)
{
    Values().blnIsAllowDiagnosis = true;
    // The screen less 16 across and 48 down, 1350 by 720, is the room the window must fit.
    const QSize screenRoom(1366 - 16, 768 - 48);
    EXPECT_LE(cash::frmAssessment::DesignedSize().width(), screenRoom.width());
    EXPECT_LE(cash::frmAssessment::DesignedSize().height(), screenRoom.height());
    cash::frmAssessment w;
    EXPECT_LE(w.minimumSizeHint().width(), screenRoom.width());
    EXPECT_LE(w.minimumSizeHint().height(), screenRoom.height());
    // Its size on that screen (the test screen is smaller).
    w.setFixedSize(cash::frmAssessment::DesignedSize());
    w.show();
    w.findChild<QRadioButton*>(QStringLiteral("optType(2)"))->setChecked(true);
    script->answerModal(testkit::PickCashPatient(QString::fromLatin1(cases::WalkIn)));
    w.cmdSearch_Click();

    // The widest texts in the demo data fill every box, so any text cut by its box shows up.
    const testkit::WidestTexts widest = testkit::WidestDemoTexts(conn());
    const QByteArray particular = widest.Particular.toUtf8();
    // The longest particular goes into row 1 with a quantity and amount wide enough to stretch
    // their columns.
    w.panel().grid().SetGridRow(1, Row("PT", "1024", particular.constData(), "12", "106665.00"));
    auto box = [&](const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); };
    box("txtInfo(0)")->setText(widest.PatientName);
    box("txtInfo(1)")->setText(widest.FeeDoctor);
    box("txtDoctor")->setText(widest.FeeDoctor);
    box("txtPTDiagnosis")->setText(widest.Diagnosis);
    box("txtInfo(2)")->setText(QStringLiteral("PT1234567890"));
    auto* therapist = w.findChild<QComboBox*>(QStringLiteral("cboTechnician"));
    therapist->setCurrentIndex(therapist->findText(widest.Therapist));
    QApplication::processEvents();

    // CutTexts lists every text that is not shown whole. An empty result means none is cut;
    // otherwise the cut texts are printed.
    EXPECT_EQ(testkit::CutTexts(w).join(u'\n').toStdString(), "");
    // Nothing of the window lies outside it: the buttons and the number.
    for (QWidget* c : {static_cast<QWidget*>(box("txtInfo(2)")), static_cast<QWidget*>(w.findChild<QPushButton*>(QStringLiteral("cmdOptions"))),
                       static_cast<QWidget*>(w.findChild<QPushButton*>(QStringLiteral("cmdSave")))})
        EXPECT_TRUE(w.rect().contains(QRect(c->mapTo(&w, QPoint(0, 0)), c->size()))) << c->objectName().toStdString();
    if (const QString png = qEnvironmentVariable("REHABMED_WINDOW_PNG"); !png.isEmpty())
        EXPECT_TRUE(w.grab().save(png));
    w.hide();
}

} // namespace
} // namespace cash_test
