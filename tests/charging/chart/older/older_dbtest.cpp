// The Post PT Charges window on the demo hospital: its patient list and
// refusals, moving examinations between the grids, the save of a batch
// under one slip in one transaction, and the window as a user runs it.
#include "older_support.h"
#include "charging/chart/lists/frmListCharges.h"
#include "charging/chart/lists/frmReprint.h"
#include "charging/chart/older/BatchPosting.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/ExamPrices.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace older_test {
namespace {

using namespace charging::chart;
using platform::ui::DialogKind;
using platform::ui::MsgBoxIcon;
using platform::ui::MsgBoxResult;
namespace cases = his::db::demo::cases;

// The counter row holds the number the next save takes: a save posts under PictureSlipText of this
// value and leaves it one higher.
long long counter(his::db::Connection& c)
{
    return c.scalar(QStringLiteral("SELECT ChargeSlip FROM clinical_area.tbPTChargeSlip WHERE RowNo = 1")).toLongLong();
}

// Data rows start at 1, below the header; a grid left with only a blank row gives a list of one
// empty string.
QStringList column(const platform::ui::FlexGrid& g, int col)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out;
}

TEST_F(OlderDb, PriceListIsOfTheRoomClassAndUnknownClassesReadA)
{
    // The price list for room class C, with the columns the grids read.
    const auto classC = his::db::clinical_area::sp_Get_PTExam(conn(), QStringLiteral("C"));
    ASSERT_FALSE(classC.isEmpty());
    EXPECT_EQ(classC.columns(), (QStringList{QStringLiteral("Code"), QStringLiteral("Description"),
                                             QStringLiteral("Price"), QStringLiteral("ChargeAccountAmount")}));
    EXPECT_EQ(classC.text(0, 0), QStringLiteral("1001"));
    // Column 2 carries the room class's rate, here class C's rate for 1001.
    EXPECT_EQ(classC.text(0, 2), rateOf(QStringLiteral("1001"), QStringLiteral("C")));
    // An inactive exam is never listed.
    for (int r = 0; r < classC.rowCount(); ++r)
        EXPECT_NE(classC.text(r, 0), QString::fromLatin1(cases::InactiveExam));
    // Every unknown class (empty, a letter with no class, two letters, text with a quote) reads
    // class A's prices instead of failing.
    for (const char* unknown : {"", "Z", "A'; DROP TABLE x", "AB"})
        EXPECT_EQ(his::db::clinical_area::sp_Get_PTExam(conn(), QString::fromLatin1(unknown)).text(0, 2),
                  rateOf(QStringLiteral("1001"), QStringLiteral("A")))
            << unknown;
}

TEST_F(OlderDb, TheListRefusesMissingBilledAndCashBasisAdmissionsButNeverAVisit)
{
    // An admission without a PT flag is not cleared for charges either.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient2 SET OkeyPT = NULL WHERE Idnum = ?"),
                {QString::fromLatin1(cases::OpenWardB)});
    // The messages are compared word for word, spelling and spacing included.
    const QString closed = QStringLiteral(
        "The patient's account has already been closed . If you have charges to make, notify the Billing staff "
        "immediateley for further instructions.....");
    const QString cash = QStringLiteral(
        "The patient's account has been placed under cash basis for ( PT Charges ) by the Billing Officer. "
        "Please refer to Billing Department for further instructions.");
    // stale rewrites the row's column 2 to 999999 after the list is read, so the click finds no
    // record and shows "No Records Found!".
    struct Case { const char* id; bool inPatient; bool stale; QString message; };
    const Case table[] = {
        {cases::OpenWardA, true, true, QStringLiteral("No Records Found!")},
        {cases::BilledClosed, true, false, closed},
        {cases::BilledLateCharges, true, false, closed},
        {cases::CashBasis, true, false, cash},
        {cases::OpenWardB, true, false, cash},
        {cases::BilledVisit, false, false, QString()},
        {cases::PersonalVisit, false, false, QString()},
    };
    // Each case gets a new list, so a refusal in one case does not affect the next.
    for (const Case& c : table) {
        const QString id = QString::fromLatin1(c.id);
        frmList list(conn());
        list.setPatientType(c.inPatient);
        list.show();
        // The patient-type option that matches the list's mode is disabled.
        EXPECT_FALSE(list.optPatientType[c.inPatient ? 1 : 0]->isEnabled());
        list.cboSearchBy->setEditText(QStringLiteral("Hospital Number"));
        list.txtName->setText(hospNumOf(id));
        const int row = rowOf(list, id);
        // Row 0 is the header, so a found patient is at row 1 or below.
        ASSERT_GT(row, 0) << c.id;
        if (c.stale)  // the admission left the records after the list was read
            list.mshflexList->setTextMatrix(row, 2, QStringLiteral("999999"));
        list.mshflexList->setRow(row);
        // A refusal shows one OK message box, so its answer is queued before the click.
        if (!c.message.isEmpty())
            script->answer(MsgBoxResult::OK);
        list.mshflexList_Click();
        // The clicked row is marked "@" in column 0 whether the patient is accepted or refused.
        EXPECT_EQ(list.mshflexList->TextMatrix(row, 0), QStringLiteral("@")) << c.id;
        // A visit is never refused: it is chosen with room "OPD" and class A, and the list closes.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(script->texts().isEmpty()) << c.id;
            ASSERT_TRUE(list.chosen().has_value()) << c.id;
            EXPECT_EQ(list.chosen()->IdNum, id);
            EXPECT_EQ(list.chosen()->RoomID, QStringLiteral("OPD"));
            EXPECT_EQ(list.chosen()->RoomClass, QStringLiteral("A"));
            EXPECT_FALSE(list.isVisible()) << c.id;
        } else {
            EXPECT_EQ(script->lastText(), c.message) << c.id;
            EXPECT_FALSE(list.chosen().has_value()) << c.id;
            EXPECT_TRUE(list.isVisible()) << c.id;
        }
        // Clearing what was shown makes the next case's empty-text check start fresh.
        script->clearShown();
    }
}

TEST_F(OlderDb, ChoosingAPatientFillsTheHeaderAndPricesThePickListForTheRoomClass)
{
    auto& w = open();
    // Before a patient is chosen, Save, the first arrow and Reprint are disabled, and the pick
    // list is priced at class A.
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.cmdOption[0]->isEnabled());
    EXPECT_FALSE(w.cmdReprint->isEnabled());
    EXPECT_EQ(w.mshflexExam->TextMatrix(1, 3), rateOf(QStringLiteral("1001"), QStringLiteral("A")));

    const QString id = QString::fromLatin1(cases::OpenWardC);
    choose(w, id);
    EXPECT_EQ(w.txtHospital[1]->text(), id);
    EXPECT_EQ(w.txtHospital[0]->text(), hospNumOf(id));
    EXPECT_FALSE(w.txtName[0]->text().isEmpty());
    EXPECT_FALSE(w.txtHospital[3]->text().isEmpty());
    EXPECT_EQ(w.txtAcctName->toolTip(), w.txtAcctName->text());
    EXPECT_TRUE(w.optSex[0]->isChecked() || w.optSex[1]->isChecked());
    // OpenWardC's room is class C, so the pick list is priced again at class C.
    EXPECT_EQ(w.roomClass(), QStringLiteral("C"));
    EXPECT_EQ(w.doctorCode(), QString::fromLatin1(cases::DefaultPhysiatrist));
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_TRUE(w.cmdReprint->isEnabled());
    EXPECT_EQ(w.mshflexExam->TextMatrix(1, 3), rateOf(QStringLiteral("1001"), QStringLiteral("C")));

    // A refused patient writes nothing into the window.
    const QStringList before{w.txtName[0]->text(), w.txtName[1]->text(), w.txtHospital[0]->text(),
                             w.txtHospital[1]->text(), w.txtAcctName->text(), w.txtInfo[1]->text()};
    choose(w, QString::fromLatin1(cases::CashBasis), true);
    EXPECT_EQ((QStringList{w.txtName[0]->text(), w.txtName[1]->text(), w.txtHospital[0]->text(),
                           w.txtHospital[1]->text(), w.txtAcctName->text(), w.txtInfo[1]->text()}),
              before);
    EXPECT_EQ(w.roomClass(), QStringLiteral("C"));
}

TEST_F(OlderDb, MovingRowsBlanksTheOnlyRowAndAReturnedExamComesBackAtItsListPrice)
{
    // Only 1001 and 1002 stay active, so the pick list has exactly two rows.
    conn().exec(QStringLiteral("UPDATE build_file.tbcoPTExam SET Status = 'I' WHERE PTExamID NOT IN ('1001', '1002')"));
    auto& w = open();
    choose(w, QString::fromLatin1(cases::OpenWardA));
    const QString list1001 = w.mshflexExam->TextMatrix(1, 3);
    ASSERT_EQ(column(*w.mshflexExam, 1), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));

    // 1001 is moved with quantity 2 at 1,250.50, giving 2,501.00 in column 5; 1002 is moved at its
    // list price.
    post(w, QStringLiteral("1001"), QStringLiteral("2"), QStringLiteral("1,250.50"));
    post(w, QStringLiteral("1002"), QStringLiteral("1"));
    // Taking the only remaining row leaves one blank row instead of removing it.
    EXPECT_EQ(w.mshflexExam->Rows(), 2);  // the only row blanked, not removed
    EXPECT_EQ(column(*w.mshflexExam, 1), QStringList{QString()});
    EXPECT_EQ(column(*w.MSHFlexPosted, 1), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    EXPECT_EQ(w.MSHFlexPosted->TextMatrix(1, 3), QStringLiteral("2"));
    EXPECT_EQ(w.MSHFlexPosted->TextMatrix(1, 4), QStringLiteral("1,250.50"));
    EXPECT_EQ(w.MSHFlexPosted->TextMatrix(1, 5), QStringLiteral("2,501.00"));
    const his::db::Money price1002 = *his::db::Money::parse(rateOf(QStringLiteral("1002"), QStringLiteral("A")));
    // The total is 2,501.00 plus 1002's class A price.
    EXPECT_EQ(w.lblTotal->text(), PlainNumber(*his::db::Money::parse(QStringLiteral("2501.00")) + price1002));

    // 1001 returns at its list price in both price and amount, not at the 1,250.50 that was typed
    // in.
    w.MSHFlexPosted->setRow(1);
    w.cmdOption_Click(1);
    EXPECT_EQ(column(*w.mshflexExam, 1), QStringList{QStringLiteral("1001")});
    EXPECT_EQ(w.mshflexExam->TextMatrix(1, 3), list1001);
    EXPECT_EQ(w.mshflexExam->TextMatrix(1, 5), list1001);
    EXPECT_EQ(w.lblTotal->text(), PlainNumber(price1002));
    // The second return blanks the posted grid's only row, brings the total to "0" and leaves the
    // batch empty.
    w.MSHFlexPosted->setRow(1);
    w.cmdOption_Click(1);
    EXPECT_EQ(w.MSHFlexPosted->Rows(), 2);
    EXPECT_EQ(column(*w.MSHFlexPosted, 1), QStringList{QString()});
    EXPECT_EQ(column(*w.mshflexExam, 1), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.batch().isEmpty());
    // Nothing to move: the arrows do nothing.
    w.cmdOption_Click(1);
    // On an empty grid the arrow shows no message box: the last dialog shown, if there is one, is
    // a modal window.
    EXPECT_TRUE(script->shown().empty() || script->shown().back().kind == DialogKind::Modal);
}

TEST_F(OlderDb, SaveTakesOneSlipAndPostsEveryRowAsExactMoney)
{
    auto& w = open();
    const QString id = QString::fromLatin1(cases::OpenWardC);
    choose(w, id);
    // The counter is read after the patient is chosen, right before the save that takes its
    // number.
    const long long n = counter(conn());
    post(w, QStringLiteral("1001"), QStringLiteral("3"), QStringLiteral("1,333.35"));
    post(w, QStringLiteral("1002"), QStringLiteral("1"));
    script->clearShown();
    w.cmdSave_Click();
    EXPECT_TRUE(script->shown().empty());
    const QString slip = PictureSlipText(n);
    EXPECT_EQ(w.lastChargeSlip(), slip);
    EXPECT_EQ(counter(conn()), n + 1);
    const auto rows = conn().query(QStringLiteral("SELECT ItemID, Amount, Quantity, IdNum, PatientType, RoomID, DoctorID, "
                                                  "UserID, RevenueID FROM billing.tbBillCharges WHERE ChargeSlip = ? "
                                                  "ORDER BY ItemID"),
                                   {slip});
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.text(0, QStringLiteral("ItemID")), QStringLiteral("1001"));
    // 3 × 1,333.35 is stored as exactly 4000.05.
    EXPECT_EQ(his::db::Money::fromVariant(rows.value(0, QStringLiteral("Amount"))).toString(), QStringLiteral("4000.05"));
    EXPECT_EQ(his::db::Quantity::fromVariant(rows.value(0, QStringLiteral("Quantity"))), his::db::Quantity::fromWhole(3));
    // 1002 keeps the class C price it was moved at.
    EXPECT_EQ(his::db::Money::fromVariant(rows.value(1, QStringLiteral("Amount"))).toString(),
              rateOf(QStringLiteral("1002"), QStringLiteral("C")));
    // Each row takes the patient, type "I", the header's room, the default physiatrist, user 0001
    // and revenue "PT".
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(rows.text(r, QStringLiteral("IdNum")), id);
        EXPECT_EQ(rows.text(r, QStringLiteral("PatientType")), QStringLiteral("I"));
        EXPECT_EQ(rows.text(r, QStringLiteral("RoomID")), w.txtHospital[3]->text());
        EXPECT_EQ(rows.text(r, QStringLiteral("DoctorID")), QString::fromLatin1(cases::DefaultPhysiatrist));
        EXPECT_EQ(rows.text(r, QStringLiteral("UserID")), QStringLiteral("0001"));
        EXPECT_EQ(rows.text(r, QStringLiteral("RevenueID")), QStringLiteral("PT"));
    }
    // Each posted exam also writes one logbook row under the slip.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbptlogbook WHERE refnum = ?"), {slip}).toInt(), 2);
    // The batch starts empty; the patient stays, priced for the room class.
    EXPECT_TRUE(w.batch().isEmpty());
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtHospital[1]->text(), id);
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_EQ(w.roomClass(), QStringLiteral("C"));
    EXPECT_EQ(w.mshflexExam->TextMatrix(1, 3), rateOf(QStringLiteral("1001"), QStringLiteral("C")));
    // The login record shows the save between two openings of the form.
    EXPECT_TRUE(logRemarks().endsWith(QStringLiteral("Open Post Charges Form; Click Save; Open Post Charges Form; ")))
        << logRemarks().toStdString();

    // An empty batch is refused.
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    EXPECT_EQ(script->lastText(), QStringLiteral("Can't Save Blank Charges!."));
    EXPECT_EQ(script->last()->icon, MsgBoxIcon::Critical);
    EXPECT_EQ(counter(conn()), n + 1);
}

TEST_F(OlderDb, AFailureAtTheSecondRowPostsNothingAndKeepsTheBatch)
{
    auto& w = open();
    choose(w, QString::fromLatin1(cases::OpenWardA));
    post(w, QStringLiteral("1001"), QStringLiteral("1"));
    post(w, QStringLiteral("1002"), QStringLiteral("2"));
    // The counter and the row counts are read before the failing save.
    const long long n = counter(conn());
    const auto ledger = [&] { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges")).toLongLong(); };
    const auto logbook = [&] { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbptlogbook")).toLongLong(); };
    const long long ledgerBefore = ledger(), logbookBefore = logbook();
    // 1002 is the batch's second row, so the unchanged ledger, logbook and counter show that the
    // first row's writes were undone as well.
    failLedgerRowsOf(QStringLiteral("1002"));
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The charges were not posted: "))) << script->lastText().toStdString();
    EXPECT_TRUE(script->lastText().contains(QStringLiteral("injected failure")));
    EXPECT_EQ(ledger(), ledgerBefore);
    EXPECT_EQ(logbook(), logbookBefore);
    EXPECT_EQ(counter(conn()), n);
    EXPECT_EQ(w.batch().size(), 2);
    EXPECT_EQ(column(*w.MSHFlexPosted, 1), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    // A failed save does not log a save remark.
    EXPECT_FALSE(logRemarks().contains(QStringLiteral("Click Save; ")));

    // The kept batch saves under the same number n, since the failed save used none.
    stopFailing();
    w.cmdSave_Click();
    EXPECT_EQ(w.lastChargeSlip(), PictureSlipText(n));
    EXPECT_EQ(ledger(), ledgerBefore + 2);
}

TEST_F(OlderDb, WithoutACounterRowNothingIsPostedUnderAnEmptySlip)
{
    auto& w = open();
    choose(w, QString::fromLatin1(cases::OpenWardA));
    post(w, QStringLiteral("1001"), QStringLiteral("1"));
    const auto ledger = [&] { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges")).toLongLong(); };
    const long long before = ledger();
    // With no counter row there is no number to take, so the save is refused instead of posting
    // under an empty or null slip.
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPTChargeSlip"));
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The charges were not posted: "))) << script->lastText().toStdString();
    EXPECT_EQ(ledger(), before);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = '' OR ChargeSlip IS NULL")).toInt(), 0);
    // The batch is kept for another try.
    EXPECT_EQ(w.batch().size(), 1);
}

TEST_F(OlderDb, ChargeListAndReprintOpenOnThisWindowsPatient)
{
    // false opens the window in out-patient mode.
    auto& w = open(false);
    EXPECT_TRUE(w.cmdReprint->isEnabled());  // out-patient mode, before a search
    const QString id = QString::fromLatin1(cases::CompanyVisit);
    choose(w, id);
    // A visit's room reads "OPD", and its account name is the visit company found through
    // tbOutPatient's AccountNum.
    EXPECT_EQ(w.txtHospital[3]->text(), QStringLiteral("OPD"));
    EXPECT_EQ(w.txtAcctName->text(),
              conn().scalar(QStringLiteral("SELECT c.Company FROM patient_data.tbOutPatient o JOIN build_file.tbCoCompany c "
                                           "ON c.AccountNum = o.AccountNum WHERE o.IdNum = ?"),
                            {id}).toString());
    EXPECT_FALSE(w.txtAcctName->text().isEmpty());
    // Each dialog's context is read and the dialog is rejected; both must carry the IdNum of the
    // window's patient.
    QString listed, reprinted;
    script->answerModal([&](QDialog& d) {
        listed = static_cast<frmListCharges&>(d).context().IdNum;
        return int(QDialog::Rejected);
    });
    w.cmdList_Click();
    script->answerModal([&](QDialog& d) {
        reprinted = static_cast<frmReprint&>(d).context().IdNum;
        return int(QDialog::Rejected);
    });
    w.cmdReprint_Click();
    EXPECT_EQ(listed, id);
    EXPECT_EQ(reprinted, id);
    // The remarks log both clicks in the order they were made.
    EXPECT_TRUE(logRemarks().contains(QStringLiteral("Click List of Charges Entered; Click Reprint Charge Slip; ")));
}

// As a user: the main window's routine opens the window, a demo admission is
// chosen in the list, two exams are moved and confirmed, and Save posts them.
TEST_F(OlderDb, RunAsAUserFromPostChargesInPatient)
{
    const QString id = QString::fromLatin1(cases::OpenWardD);
    const long long n = counter(conn());
    QString title;
    // The script runs the modal window as a user would: it types a name so that a search runs,
    // queues the admission to be chosen, moves two exams, saves, clicks cmdOptions_Click and
    // returns the window's result.
    script->answerModal([&](QDialog& d) {
        auto& w = static_cast<frmPostCharges&>(d);
        title = w.windowTitle();
        w.txtName[0]->setText(QStringLiteral("X"));
        scriptChoice(id);
        w.FindPatient();
        post(w, QStringLiteral("1001"), QStringLiteral("2"));
        post(w, QStringLiteral("1003"), QStringLiteral("1"));
        // REHABMED_WINDOW_PNG=/tmp/frmPostCharges.png: the window before its save.
        if (const QString png = qEnvironmentVariable("REHABMED_WINDOW_PNG"); !png.isEmpty())
            w.grab().save(png);
        w.cmdSave_Click();
        w.cmdOptions_Click();
        return w.result();
    });
    // Opening from the main window's routine also sets the current patient type to "I".
    PostCharges_InPatient();
    EXPECT_EQ(title, QStringLiteral("Post PT Charges ( In-Patient )"));
    EXPECT_EQ(shared::Values().strCurrentPatientType, QStringLiteral("I"));
    // Both exams are under the slip numbered by the counter read before the run.
    const auto rows = conn().query(
        QStringLiteral("SELECT ItemID, Quantity FROM billing.tbBillCharges WHERE ChargeSlip = ? AND IdNum = ? ORDER BY ItemID"),
        {PictureSlipText(n), id});
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.text(0, QStringLiteral("ItemID")), QStringLiteral("1001"));
    EXPECT_EQ(rows.text(1, QStringLiteral("ItemID")), QStringLiteral("1003"));
    EXPECT_TRUE(logRemarks().endsWith(QStringLiteral("Click Exit; Exit Post Charges Form; "))) << logRemarks().toStdString();
}

} // namespace
} // namespace older_test
