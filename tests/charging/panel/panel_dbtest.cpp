// The charge-entry panel hosted as each of the three charging windows hosts
// it: the grid's layout, its keys and walk, the look-ups by department, the
// PT exam price, and what each host does differently.
#include "panel_support.h"
#include "charging/panel/ChargePricing.h"
#include "charging/panel/DoctorPickers.h"
#include "his/db/demo/DemoCases.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

#include <QLabel>
#include <QTest>

using namespace charging::panel;
using namespace panel_test;
using his::db::Money;
using his::db::Quantity;
using platform::ui::DialogKind;
using platform::ui::MsgBoxIcon;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

namespace {

const QString kWard = QString::fromLatin1(cases::OpenWardC);  // class C: exam 1001 at 400.00
const QString kWardPatient = QStringLiteral("0000003");
// Demo exam codes: one refused outside the cash assessment, one whose price is open.
const QString kRestricted = QString::fromLatin1(cases::RestrictedExam);
const QString kOpenPrice = QString::fromLatin1(cases::OpenPriceExam);

// Adds nothing to PanelDb. Every test starts with open() for a host kind, a case id and a hospital
// number.
class Panel : public PanelDb {};

TEST_F(Panel, SetupStartsAnEntryOnOneRowAndEmptiesTheRequestingDoctor)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    charge(QStringLiteral("PT"), QStringLiteral("1001"));
    enter();
    charge(QStringLiteral("PT"), QStringLiteral("1002"));
    // Two rows are typed so that setup can be seen to drop all but the first.
    ASSERT_EQ(chargeGrid().DataRows(), 2);
    // A requesting doctor and a total are set so the test can tell which of them setup clears: the
    // doctor is emptied and the total kept.
    panel().doctors().SetRequestingDoctor(QStringLiteral("0"), QStringLiteral("DR. SOMEONE"));
    host->control<QLineEdit>("txtGross")->setText(QStringLiteral("12.00"));

    // Setup alone keeps the first row; a host that reuses the grid clears
    // it first.
    chargeGrid().SetupChargeGrid();
    EXPECT_EQ(cell(1, colCode), QStringLiteral("1001"));
    EXPECT_EQ(chargeGrid().DataRows(), 1);
    // ClearGridText empties the rows and resets the total to 0.00. The total is then set to 12.00
    // again so setup can be checked on its own.
    chargeGrid().ClearGridText();
    EXPECT_EQ(gross(), QStringLiteral("0.00")) << "an emptied grid totals nothing";
    host->control<QLineEdit>("txtGross")->setText(QStringLiteral("12.00"));
    chargeGrid().SetupChargeGrid();
    // EnterCell after setup puts the cursor on row 1, Department, with an empty editor and the
    // charging-code hint.
    chargeGrid().grdTable_EnterCell();
    EXPECT_EQ(row(), 1);
    EXPECT_EQ(col(), int(colDepartment));
    // The grid still has one data row, but an empty row is not returned as charged.
    EXPECT_TRUE(chargeGrid().ChargedRows().isEmpty());
    EXPECT_EQ(entry()->text(), QString());
    EXPECT_EQ(hint(), QStringLiteral("Type the Charging Code or Press the <Enter> Key "));
    EXPECT_EQ(gross(), QStringLiteral("12.00")) << "setup leaves the total alone";
    EXPECT_EQ(panel().doctors().RequestingDoctorID(), QString());
    EXPECT_EQ(panel().doctors().RequestingDoctorName(), QString());

    // What the user sees: the headers; the flags, the location and the
    // inventory code are hidden; the description has the widest column.
    const QStringList headers{"", "Department", "Code", "Particular", "Price", "Quantity", "Amount", "With Items", "", "", "",
                              "Inventory Code"};
    // Column 0 and the three flag columns, 8 to 10, have blank headers. Inventory Code, at 11, is
    // the only hidden column with a name.
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(cell(0, c), headers[c]) << "column " << c;
    // Zero width is what hides With Items, the three flags and Inventory Code.
    for (int c = colWithItems; c <= colInventoryCode; ++c)
        EXPECT_EQ(grid().ColWidth(c), 0) << "column " << c;
    for (int c = colDepartment; c <= colAmount; ++c)
        EXPECT_LE(grid().ColWidth(c), grid().ColWidth(colParticular)) << "column " << c;

    // The editor opens where the user types: Department, Code and
    // Quantity; never on a description, a price, an amount that is not
    // open, or a hidden column.
    for (int c = 1; c < 12; ++c) {
        // Each column is left, made current and clicked in turn. Wherever the editor opens, its
        // hint must be the one HintOf gives that column.
        chargeGrid().grdTable_LeaveCell();
        chargeGrid().setCurrentCell(1, c);
        chargeGrid().grdTable_Click();
        const bool open = c == colDepartment || c == colCode || c == colQuantity;
        EXPECT_EQ(!entry()->isHidden(), open) << "column " << c;
        if (open)
            EXPECT_EQ(hint(), charging::panel::ChargeGrid::HintOf(c)) << "column " << c;
    }
}

TEST_F(Panel, ARowIsTypedFromDepartmentToTheNextRow)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    // Save stays off until a row carries a price.
    EXPECT_FALSE(host->cmdSave->isEnabled());

    type(QStringLiteral("pt"));
    // The department typed in lower case shows upper case.
    EXPECT_EQ(cell(1, colDepartment), QStringLiteral("PT"));
    // Enter on a department fills Particular with its name and sets the flags With Items Y, Open
    // Price N and Search Inventory N. It then moves to Code with the service hint.
    enter();
    EXPECT_EQ(cell(1, colParticular), QStringLiteral("PHYSICAL THERAPY"));
    EXPECT_EQ(cell(1, colWithItems), QStringLiteral("Y"));
    EXPECT_EQ(cell(1, colOpenPrice), QStringLiteral("N"));
    EXPECT_EQ(cell(1, colSearchInventory), QStringLiteral("N"));
    EXPECT_EQ(col(), int(colCode));
    EXPECT_EQ(hint(),
              QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key"));

    type(QStringLiteral("1001"));
    enter();
    EXPECT_EQ(cell(1, colCode), QStringLiteral("1001"));
    EXPECT_EQ(cell(1, colParticular), QStringLiteral("ULTRASOUND THERAPY"));
    // Exam 1001 for a class C ward patient costs 400.00.
    EXPECT_EQ(cell(1, colPrice), QStringLiteral("400.00"));
    EXPECT_EQ(col(), int(colQuantity));
    EXPECT_EQ(entry()->text(), QStringLiteral("1"));  // proposed, selected
    EXPECT_EQ(entry()->selectedText(), QStringLiteral("1"));
    // Both save buttons come on once row 1 carries a price.
    EXPECT_TRUE(host->cmdSave->isEnabled());
    EXPECT_TRUE(host->secondSave->isEnabled());

    type(QStringLiteral("2"));
    enter();
    // Typing replaces the selected 1. Enter gives 2 × 400.00 = 800.00 and adds row 2, so Rows is 3
    // counting the header, and opens the editor there on Department.
    EXPECT_EQ(cell(1, colQuantity), QStringLiteral("2"));
    EXPECT_EQ(cell(1, colAmount), QStringLiteral("800.00"));
    EXPECT_EQ(gross(), QStringLiteral("800.00"));
    EXPECT_EQ(grid().Rows(), 3);
    EXPECT_EQ(row(), 2);
    EXPECT_EQ(col(), int(colDepartment));
    EXPECT_FALSE(entry()->isHidden());
    // No message is shown along the whole walk. On failure the texts are printed.
    EXPECT_TRUE(script->shown().empty()) << script->texts().join(u'|').toStdString();

    // Only row 1 comes back; the empty row 2 is left out.
    const QVector<ChargeGridRow> rows = chargeGrid().ChargedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Code, QStringLiteral("1001"));
    EXPECT_EQ(rows[0].Price, Money::fromWhole(400));
    EXPECT_EQ(rows[0].Quantity, Quantity::fromWhole(2));
    EXPECT_EQ(rows[0].Amount, Money::fromWhole(800));
    EXPECT_TRUE(rows[0].WithItems);
    EXPECT_FALSE(rows[0].OpenPrice);
}

TEST_F(Panel, KeysFilterAndMoveTheEditor)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);

    // A department that names nothing keeps the editor on it.
    type(QStringLiteral("zz"));
    answerOk();
    enter();
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Item does not exists.")});
    EXPECT_EQ(col(), int(colDepartment));
    // The refused department stays in the editor, upper-cased, for the user to correct.
    EXPECT_EQ(entry()->text(), QStringLiteral("ZZ"));

    // Selecting ZZ lets the next typing replace it.
    entry()->selectAll();
    charge(QStringLiteral("PT"), QStringLiteral("1001"));
    ASSERT_EQ(col(), int(colQuantity));
    // Quantity takes digits, ".", "+" and "-" only.
    type(QStringLiteral("a3x.5"));
    // The letters are dropped: a3x.5 becomes 3.5.
    EXPECT_EQ(cell(1, colQuantity), QStringLiteral("3.5"));

    // Esc hides the editor and leaves the text; a click opens it again.
    key(Qt::Key_Escape);
    // Esc hides the editor, and the amount still follows the quantity: 3.5 × 400.00 = 1400.00.
    EXPECT_TRUE(entry()->isHidden());
    EXPECT_EQ(cell(1, colQuantity), QStringLiteral("3.5"));
    EXPECT_EQ(cell(1, colAmount), QStringLiteral("1400.00"));  // left without Enter: still in step
    chargeGrid().grdTable_Click();
    EXPECT_FALSE(entry()->isHidden());
    // Reopened, the editor holds the quantity 3.5, selected.
    EXPECT_EQ(entry()->selectedText(), QStringLiteral("3.5"));

    // A click on a closed cell opens no editor.
    key(Qt::Key_Escape);
    grid().setCol(colPrice);
    EXPECT_TRUE(entry()->isHidden());

    // Up on row 1 and Down on the last row stay; otherwise the column stays.
    grid().setCol(colQuantity);
    ASSERT_FALSE(entry()->isHidden());
    key(Qt::Key_Up);
    EXPECT_EQ(row(), 1);
    key(Qt::Key_Down);
    EXPECT_EQ(row(), 1);  // row 1 is the last row
    // Enter commits row 1 and adds row 2, so Up and Down now have somewhere to go.
    enter();
    EXPECT_EQ(grid().Rows(), 3);
    key(Qt::Key_Up);
    EXPECT_EQ(row(), 1);
    // Up from row 2's Department lands on row 1's Department, not on the Quantity left before.
    EXPECT_EQ(col(), int(colDepartment));
    key(Qt::Key_Down);
    EXPECT_EQ(row(), 2);
    // Down back onto row 2 adds no new row.
    EXPECT_EQ(grid().Rows(), 3);
}

TEST_F(Panel, QuantitiesAreReadWholeAndMustBeAboveZero)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    charge(QStringLiteral("PT"), QStringLiteral("1001"));

    // 0 and -2 are numbers but not above zero. "1,50" and the empty text are not read as numbers
    // at all, so both get the format message.
    struct Typed {
        const char* text;
        const char* refusal;
    } refused[] = {
        {"0", "The quantity must be more than zero."},
        {"-2", "The quantity must be more than zero."},
        {"1,50", "Type the quantity as a number, such as 1, 2.5 or 1500."},
        {"", "Type the quantity as a number, such as 1, 2.5 or 1500."},
    };
    // setText puts each text in directly, past the key filter. Each refusal leaves the cursor on
    // row 1's Quantity with no amount.
    for (const Typed& t : refused) {
        SCOPED_TRACE(t.text);
        script->clearShown();
        entry()->setText(QString::fromLatin1(t.text));
        answerOk();
        enter();
        EXPECT_EQ(script->texts(), QStringList{QString::fromLatin1(t.refusal)});
        EXPECT_EQ(row(), 1);
        EXPECT_EQ(col(), int(colQuantity));
        EXPECT_EQ(cell(1, colAmount), QString());
    }
    // The refusal's examples can be typed key by key: the filter lets them
    // through as they stand and drops a comma.
    for (const char* example : {"1", "2.5", "1500"}) {
        SCOPED_TRACE(example);
        script->clearShown();
        entry()->clear();
        type(QString::fromLatin1(example));
        EXPECT_EQ(entry()->text(), QString::fromLatin1(example));
        enter();
        EXPECT_TRUE(script->texts().isEmpty());
        // Enter moved the cursor on to row 2, so it is put back on row 1's Quantity for the next
        // example.
        grid().setRow(1);
        grid().setCol(colQuantity);
    }
    entry()->clear();
    type(QStringLiteral("1,5"));
    // Typed key by key, the comma is dropped, so 1,5 becomes 15.
    EXPECT_EQ(entry()->text(), QStringLiteral("15"));
    // A grouped figure (pasted: the key filter lets no comma in) counts whole.
    entry()->setText(QStringLiteral("1,500"));
    enter();
    // 1500 × 400.00 = 600000.00. The cell shows no grouping, while the total shows 600,000.00.
    EXPECT_EQ(cell(1, colQuantity), QStringLiteral("1500"));
    EXPECT_EQ(cell(1, colAmount), QStringLiteral("600000.00"));
    EXPECT_EQ(gross(), QStringLiteral("600,000.00"));
}

TEST_F(Panel, AQuantityLeftWithoutEnterKeepsItsAmount)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    charge(QStringLiteral("PT"), QStringLiteral("1001"));
    type(QStringLiteral("3"));
    enter();
    // 3 × 400.00 = 1200.00.
    ASSERT_EQ(cell(1, colAmount), QStringLiteral("1200.00"));

    // Back on the quantity: it shows 3, not a proposed 1.
    grid().setRow(1);
    grid().setCol(colQuantity);
    EXPECT_EQ(entry()->text(), QStringLiteral("3"));

    // A new quantity left by moving away: the amount and total follow.
    type(QStringLiteral("5"));
    key(Qt::Key_Down);
    EXPECT_EQ(cell(1, colQuantity), QStringLiteral("5"));
    // Down leaves the cell: 5 × 400.00 = 2000.00, and the total shows it as 2,000.00.
    EXPECT_EQ(cell(1, colAmount), QStringLiteral("2000.00"));
    EXPECT_EQ(gross(), QStringLiteral("2,000.00"));

    // A quantity that is no quantity, left by Esc: the row goes back.
    grid().setRow(1);
    grid().setCol(colQuantity);
    type(QStringLiteral("0"));
    key(Qt::Key_Escape);
    // Esc drops the typed 0, and row 1 keeps quantity 5 and amount 2000.00.
    EXPECT_EQ(cell(1, colQuantity), QStringLiteral("5"));
    EXPECT_EQ(cell(1, colAmount), QStringLiteral("2000.00"));

    // The host's save finishes an edit still open.
    chargeGrid().grdTable_Click();
    type(QStringLiteral("2"));
    // EndEdit commits the typed 2: 2 × 400.00 = 800.00, with no message.
    chargeGrid().EndEdit();
    EXPECT_EQ(cell(1, colAmount), QStringLiteral("800.00"));
    EXPECT_EQ(gross(), QStringLiteral("800.00"));
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(Panel, AnOpenPriceGoesOnToAmount)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    // The open-price exam's row is flagged Y, so Enter on its quantity goes on to Amount with the
    // amount hint instead of to the next row.
    charge(QStringLiteral("PT"), kOpenPrice);
    EXPECT_EQ(cell(1, colOpenPrice), QStringLiteral("Y"));
    enter();  // quantity 1
    EXPECT_EQ(col(), int(colAmount));
    EXPECT_FALSE(entry()->isHidden());
    EXPECT_EQ(hint(), QStringLiteral("Type the total amount to charge....."));

    // A grouped 1,500 is read as 1500.00. The row is finished and the cursor moves to row 2's
    // Department.
    entry()->setText(QStringLiteral("1,500"));
    enter();
    EXPECT_EQ(cell(1, colAmount), QStringLiteral("1500.00"));
    EXPECT_EQ(gross(), QStringLiteral("1,500.00"));
    EXPECT_EQ(row(), 2);
    EXPECT_EQ(col(), int(colDepartment));

    // An amount is a number, never below zero.
    grid().setRow(1);
    grid().setCol(colAmount);
    // Each bad amount (letters, a negative, a wrong grouping) raises one message and keeps the
    // editor on Amount. answerOk is queued for each.
    for (const char* bad : {"abc", "-5", "1,50"}) {
        script->clearShown();
        entry()->setText(QString::fromLatin1(bad));
        answerOk();
        enter();
        EXPECT_EQ(script->texts().size(), 1) << bad;
        EXPECT_EQ(col(), int(colAmount)) << bad;
    }
}

TEST_F(Panel, AFeeDoctorRowGoesFromCodeToAmount)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    // The expected Particular is built from the doctor's names as build_file.tbCoDoctor holds
    // them.
    const platform::RowSet doctor = conn().query(
        QStringLiteral("SELECT LastName, FirstName FROM build_file.tbCoDoctor WHERE DoctorID = ?"),
        {QString::fromLatin1(cases::DefaultPhysiatrist)});
    charge(QStringLiteral("MD"), QString::fromLatin1(cases::DefaultPhysiatrist));

    EXPECT_EQ(cell(1, colCode), QString::fromLatin1(cases::DefaultPhysiatrist));
    // A doctor row reads (PF) DR. LastName, FirstName.
    EXPECT_EQ(cell(1, colParticular), QStringLiteral("(PF) DR. ") + doctor.text(0, QStringLiteral("LastName")) +
                                          QStringLiteral(", ") + doctor.text(0, QStringLiteral("FirstName")));
    // A fee row gets no price and no quantity and goes straight to Amount.
    EXPECT_EQ(cell(1, colPrice), QString());
    EXPECT_EQ(cell(1, colQuantity), QString());
    EXPECT_EQ(col(), int(colAmount));
    EXPECT_FALSE(host->cmdSave->isEnabled());  // a fee row has no price

    type(QStringLiteral("500"));
    enter();
    // The typed 500 becomes both the amount and the total, and the next row opens. Save stays off
    // because no row carries a price.
    EXPECT_EQ(cell(1, colAmount), QStringLiteral("500.00"));
    EXPECT_EQ(gross(), QStringLiteral("500.00"));
    EXPECT_EQ(row(), 2);
    EXPECT_EQ(col(), int(colDepartment));
    EXPECT_FALSE(host->cmdSave->isEnabled());

    // An unknown doctor: "Invalid Code", no icon; the row stays.
    answerOk();
    charge(QStringLiteral("MD"), QStringLiteral("99999"));
    // Unlike the exam refusals, this message has no full stop.
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Invalid Code")});
    EXPECT_EQ(script->last()->icon, MsgBoxIcon::None);
    EXPECT_EQ(col(), int(colCode));
}

TEST_F(Panel, AFeeTypedInTheGridIsTheRowTheFeeFrameWrites)
{
    // Every host posts the row as it stands: a fee typed into the grid is
    // priced and counted as the fee frame writes one, and a quantity entered
    // afterwards does not wipe it.
    for (ChargeHostKind kind : {ChargeHostKind::Final, ChargeHostKind::Assessment, ChargeHostKind::ReceivableEntry}) {
        // Each host kind is traced by its number, so a failure names the window.
        SCOPED_TRACE(int(kind));
        open(kind, kWard, kWardPatient);
        charge(QStringLiteral("MD"), QString::fromLatin1(cases::DefaultPhysiatrist));
        type(QStringLiteral("500"));
        enter();
        // Read back as a row, the fee has price 500, quantity 1 and amount 500, so price ×
        // quantity equals the fee.
        ChargeGridRow fee = gridRow(1);
        EXPECT_EQ(fee.Price, Money::fromWhole(500));
        EXPECT_EQ(fee.Quantity, Quantity::fromWhole(1));
        EXPECT_EQ(fee.Amount, Money::fromWhole(500));
        EXPECT_EQ(cell(1, colQuantity), QStringLiteral("1"));

        // Entering the quantity cell and pressing Enter on its 1 must keep the amount at 500.00
        // and raise no message.
        chargeGrid().setCurrentCell(1, colQuantity);
        chargeGrid().grdTable_EnterCell();
        enter();
        EXPECT_EQ(cell(1, colAmount), QStringLiteral("500.00"));
        EXPECT_EQ(gross(), QStringLiteral("500.00"));
        EXPECT_TRUE(script->shown().empty()) << script->texts().join(u'|').toStdString();
    }
}

TEST_F(Panel, TheSameExamTwiceIsRefused)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    charge(QStringLiteral("PT"), QStringLiteral("1001"));
    enter();
    // Two answers for the two messages that the repeat raises.
    answerOk(2);
    charge(QStringLiteral("PT"), QStringLiteral("1001"));

    EXPECT_EQ(script->texts(), (QStringList{QStringLiteral("Exam already selected."), QStringLiteral("Invalid Code.")}));
    const auto shown = script->shown(DialogKind::Message);
    // The first message is titled Assessment even in the chart window, and both show the
    // exclamation icon.
    EXPECT_EQ(shown[0].title, QStringLiteral("Assessment"));
    EXPECT_EQ(shown[0].icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(shown[1].icon, MsgBoxIcon::Exclamation);
    // The cursor stays on row 2's Code with the editor, code and price all empty.
    EXPECT_EQ(row(), 2);
    EXPECT_EQ(col(), int(colCode));
    EXPECT_EQ(cell(2, colCode), QString());
    EXPECT_EQ(entry()->text(), QString());
    EXPECT_EQ(cell(2, colPrice), QString());

    // The test never matches the row it is asked for, and the department counts.
    ChargeGridRow other = gridRow(2);
    other.Department = QStringLiteral("MS");
    other.Code = QStringLiteral("1001");
    // Row 2 is set to MS 1001, so row 1 is the only PT 1001.
    chargeGrid().SetGridRow(2, other);
    const QVector<ChargeGridRow>& rows = chargeGrid().Rows();
    // The results read the second argument as a 0-based index into Rows() that is skipped.
    // Skipping 0 finds nothing; skipping 1 finds the PT row. CS and lower-case pt match nothing,
    // so departments are compared exactly.
    EXPECT_FALSE(ChargePricing::IsCodeInGrid(rows, 0, QStringLiteral("PT"), QStringLiteral("1001")));
    EXPECT_TRUE(ChargePricing::IsCodeInGrid(rows, 1, QStringLiteral("PT"), QStringLiteral("1001")));
    EXPECT_FALSE(ChargePricing::IsCodeInGrid(rows, 2, QStringLiteral("CS"), QStringLiteral("1001")));
    EXPECT_FALSE(ChargePricing::IsCodeInGrid(rows, 2, QStringLiteral("pt"), QStringLiteral("1001")));
}

TEST_F(Panel, TheTotalFollowsRowsAddedChangedAndRemoved)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    charge(QStringLiteral("PT"), QStringLiteral("1001"));  // 400.00
    type(QStringLiteral("2"));
    enter();
    charge(QStringLiteral("PT"), QStringLiteral("1002"));  // 420.00
    enter();
    // 2 × 400.00 + 420.00 gives 1,220.00.
    EXPECT_EQ(gross(), QStringLiteral("1,220.00"));

    grid().setRow(1);
    grid().setCol(colQuantity);
    type(QStringLiteral("3"));
    enter();
    // Quantity 3 on row 1 gives 1200.00 + 420.00 = 1,620.00.
    EXPECT_EQ(gross(), QStringLiteral("1,620.00"));

    // Ctrl+Delete asks first; No keeps the row.
    grid().setRow(1);
    grid().setCol(colDepartment);
    // The answer is set before the key that asks, so No keeps both the row and the total.
    script->answer(MsgBoxResult::No);
    QTest::keyClick(entry(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(gross(), QStringLiteral("1,620.00"));
    script->answer(MsgBoxResult::Yes);
    QTest::keyClick(entry(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(script->texts().last(), QStringLiteral("Remove this row from the charges?"));
    // Yes removes row 1. The 1002 row moves up to row 1, and the total becomes its 420.00.
    EXPECT_EQ(gross(), QStringLiteral("420.00"));
    EXPECT_EQ(cell(1, colCode), QStringLiteral("1002"));
    EXPECT_EQ(row(), 1);
    EXPECT_EQ(col(), int(colDepartment));

    // The last data row is emptied, never removed.
    chargeGrid().RemoveChargeRow(2);
    chargeGrid().RemoveChargeRow(1);
    // Removing both rows leaves Rows at 2: the header and one empty data row.
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(gross(), QStringLiteral("0.00"));
    EXPECT_TRUE(chargeGrid().ChargedRows().isEmpty());
}

TEST_F(Panel, TodaysEarlierChargeIsAnnouncedAndTheRowStillFilled)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    // postToday records a 1001 charge for this patient today, so charging it again raises one
    // information message naming the earlier slip.
    postToday(kWardPatient, kWard, QStringLiteral("1001"), QStringLiteral("ULTRASOUND THERAPY"));
    answerOk();
    charge(QStringLiteral("PT"), QStringLiteral("1001"));

    ASSERT_EQ(script->texts().size(), 1);
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("ULTRASOUND THERAPY was already charged today (slip C9001P, ")))
        << script->lastText().toStdString();
    EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
    EXPECT_EQ(script->last()->icon, MsgBoxIcon::Information);
    // The message does not refuse the charge: the row is still priced at 400.00 and the cursor
    // goes on to Quantity.
    EXPECT_EQ(cell(1, colPrice), QStringLiteral("400.00"));
    EXPECT_EQ(col(), int(colQuantity));
}

TEST_F(Panel, ARestrictedExamIsRefusedExceptInTheCashAssessment)
{
    const QString notice = QStringLiteral("Non-Emergency items cannot be charged for CASH-BASIS patient(s). "
                                          "Please proceed to Cash Assessment entry.");
    // In the chart window and the receivable entry, the restricted exam raises the cash-basis
    // notice and then "Invalid Code.". The code stays in its cell, but nothing else is filled.
    for (ChargeHostKind kind : {ChargeHostKind::Final, ChargeHostKind::ReceivableEntry}) {
        SCOPED_TRACE(int(kind));
        script->clearShown();
        open(kind, kWard, kWardPatient);
        answerOk(2);
        charge(QStringLiteral("PT"), kRestricted);
        EXPECT_EQ(script->texts(), (QStringList{notice, QStringLiteral("Invalid Code.")}));
        EXPECT_EQ(script->shown()[0].title, QStringLiteral("Message"));
        EXPECT_EQ(cell(1, colCode), kRestricted);
        EXPECT_EQ(cell(1, colParticular), QString());
        EXPECT_EQ(cell(1, colPrice), QString());
        EXPECT_EQ(col(), int(colCode));
    }
    script->clearShown();
    // The assessment charges the same exam at 700.00 with no message.
    open(ChargeHostKind::Assessment, kWard, kWardPatient);
    charge(QStringLiteral("PT"), kRestricted);
    EXPECT_TRUE(script->shown().empty());
    EXPECT_EQ(cell(1, colPrice), QStringLiteral("700.00"));
}

TEST_F(Panel, DepartmentsWithoutItemsAreChargedByCodeOrByAmount)
{
    // A revenue of the department that charges no items.
    conn().exec(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, Revenue, PTactive, WithItems) "
                               "VALUES ('RX', 'REHAB EQUIPMENT USE', 'Y', 'N')"));

    open(ChargeHostKind::Final, kWard, kWardPatient);
    type(QStringLiteral("RX"));
    enter();
    EXPECT_EQ(col(), int(colCode));  // the chart window prices it by code

    // The assessment and the receivable entry skip Code and take the typed amount. 250 becomes
    // 250.00, and the row is finished.
    for (ChargeHostKind kind : {ChargeHostKind::Assessment, ChargeHostKind::ReceivableEntry}) {
        SCOPED_TRACE(int(kind));
        open(kind, kWard, kWardPatient);
        type(QStringLiteral("RX"));
        enter();
        EXPECT_EQ(col(), int(colAmount));
        EXPECT_FALSE(entry()->isHidden());
        type(QStringLiteral("250"));
        enter();
        EXPECT_EQ(cell(1, colAmount), QStringLiteral("250.00"));
        EXPECT_EQ(gross(), QStringLiteral("250.00"));
        EXPECT_EQ(row(), 2);

        // An other-revenue code does nothing in these two windows.
        script->clearShown();
        charge(QStringLiteral("MS"), QStringLiteral("MS001"));
        EXPECT_TRUE(script->shown().empty());
        EXPECT_EQ(col(), int(colCode));
        EXPECT_EQ(cell(2, colPrice), QString());
    }
}

TEST_F(Panel, RequestModeKeepsTheRequestedParticularExceptInTheAssessment)
{
    // With request mode on, a Particular set on row 1 before the department is entered survives in
    // every host except the assessment, which writes the department's name over it.
    Values().blnRequestMode = true;
    for (ChargeHostKind kind : {ChargeHostKind::Final, ChargeHostKind::ReceivableEntry, ChargeHostKind::Assessment}) {
        SCOPED_TRACE(int(kind));
        open(kind, kWard, kWardPatient);
        ChargeGridRow requested;
        requested.Particular = QStringLiteral("AS REQUESTED BY THE WARD");
        chargeGrid().SetGridRow(1, requested);
        type(QStringLiteral("PT"));
        enter();
        EXPECT_EQ(cell(1, colParticular), kind == ChargeHostKind::Assessment ? QStringLiteral("PHYSICAL THERAPY")
                                                                              : QStringLiteral("AS REQUESTED BY THE WARD"));
    }
}

TEST_F(Panel, TheReceivableEntryPricesByItsOwnPatientsRoomClass)
{
    Values().blnAllowHMOSocializedPricing = true;
    Values().strRoomClass = QStringLiteral("B");  // left by a patient chosen in another window
    open(ChargeHostKind::ReceivableEntry, QString::fromLatin1(cases::OpenWardE), QStringLiteral("0000005"));
    // The receivable entry's patient is class E, so exam 1001 takes its class E price instead of
    // the B left in Values().
    charge(QStringLiteral("PT"), QStringLiteral("1001"));
    EXPECT_EQ(cell(1, colPrice), QStringLiteral("500.00"));  // RateE
    // The class it found is this window's; the program-wide one stays.
    EXPECT_EQ(host->context.RoomClass, QStringLiteral("E"));
    EXPECT_EQ(Values().strRoomClass, QStringLiteral("B"));
}

TEST_F(Panel, PricesComeFromThePatientsRecords)
{
    // Each case sets the three rate switches from its on string and prices exam 1001 in the chart
    // window.
    struct Case {
        const char* why;
        const char* idNum;
        const char* hospNum;
        const char* on;  // switches: HMO, ER, ICU
        const char* price;
    } cases[] = {
        {"ward class C", cases::OpenWardC, "0000003", "", "400.00"},
        {"class H is not priced", cases::OpenClassH, "0000008", "", "0.00"},
        {"HMO admission", cases::OpenHmo, "0000010", "HMO", "650.00"},
        {"ICU station", cases::OpenIcu, "0000011", "ICU", "825.00"},
        {"PICU station", cases::OpenPicu, "0000012", "ICU", "825.00"},
        {"nursery counts as ICU", cases::OpenNur, "0000025", "ICU", "825.00"},
        {"ER visit", cases::ErHmoVisit, "0000028", "ER", "700.00"},
        {"out-patient", cases::CompanyVisit, "0000026", "", "300.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString on = QString::fromLatin1(c.on);
        // contains() reads the switch names out of on, so an empty string turns all three off.
        Values().blnIsAllowHMORate = on.contains(QStringLiteral("HMO"));
        Values().blnIsAllowERRate = on.contains(QStringLiteral("ER"));
        Values().blnIsAllowICURate = on.contains(QStringLiteral("ICU"));
        open(ChargeHostKind::Final, QString::fromLatin1(c.idNum), QString::fromLatin1(c.hospNum));
        charge(QStringLiteral("PT"), QStringLiteral("1001"));
        EXPECT_EQ(cell(1, colPrice), QString::fromLatin1(c.price));
    }
    // The whole table runs with no message shown.
    EXPECT_TRUE(script->shown().empty()) << script->texts().join(u'|').toStdString();
}

TEST_F(Panel, ALookupThatFailsStopsWithAMessageAndLeavesNoHalfRow)
{
    // With the HMO rate on, patient_data.tbOutPatient is renamed after open(), and the price
    // look-up is expected to fail.
    Values().blnIsAllowHMORate = true;
    open(ChargeHostKind::Final, kWard, kWardPatient);
    conn().exec(QStringLiteral("ALTER TABLE patient_data.tbOutPatient RENAME TO tbOutPatientGone"));
    answerOk(2);
    charge(QStringLiteral("PT"), QStringLiteral("1001"));

    ASSERT_EQ(script->texts().size(), 2) << script->texts().join(u'|').toStdString();
    // The failure shows a critical message, then "Invalid Code.". The row keeps its code and the
    // department's name but gets no price, and the cursor stays on Code.
    EXPECT_EQ(script->shown()[0].icon, MsgBoxIcon::Critical);
    EXPECT_EQ(script->texts()[1], QStringLiteral("Invalid Code."));
    EXPECT_EQ(cell(1, colCode), QStringLiteral("1001"));
    EXPECT_EQ(cell(1, colParticular), QStringLiteral("PHYSICAL THERAPY"));
    EXPECT_EQ(cell(1, colPrice), QString());
    EXPECT_EQ(col(), int(colCode));
}

} // namespace
