// Department codes: validating a typed revenue code, and the two pick lists
// (revenue codes, PT diagnoses) with their Valid and ResultCode.
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/codes/clsRevenueCode.h"
#include "shared/codes/frmPTDiagnosis.h"
#include "shared/codes/frmRevenue.h"
#include "testkit/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Lets googletest print a QStringList in a failed EXPECT_EQ as its items joined by '|' inside
// brackets, such as [MD|PH|PT], instead of as raw bytes.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u'|').toStdString() << ']'; }

using namespace platform::ui;
using namespace shared;

namespace {

// Fixture shared by every test. The database connection comes from DbTest, and the shared program
// values are reset both before and after each test, so a connection or company name set by one
// test never carries into the next.
class Codes : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        // The reset runs after the base SetUp so that the connection cnSQL points at already
        // exists. The company name set here is the one the pick lists show in lblHospital.
        ResetValues();
        Values().cnSQL = &conn();
        Values().strCompanyName = QStringLiteral("Demo General Hospital");
    }
    void TearDown() override
    {
        // Values are reset before the base teardown, so cnSQL stops pointing at the connection
        // before that connection is dropped.
        ResetValues();
        testkit::DbTest::TearDown();
    }
};

// Collects column col from each data row. Row 0 is the heading row and is skipped, so a grid
// holding only headings gives an empty list.
QStringList column(const FlexGrid& grid, int col)
{
    QStringList out;
    for (int r = 1; r < grid.Rows(); ++r)
        out << grid.TextMatrix(r, col);
    return out;
}

// Picks the list's row whose column `col` reads `text`, then presses Select.
DialogScript::ModalAnswer pick(int col, const QString& text)
{
    // DialogScript runs this answer when a modal dialog opens. The dialog is cast to
    // CodePickerDialog, so the answer suits only picker dialogs. If several rows match, the last
    // match stays current. If none matches, Select is pressed on whichever row was already
    // current.
    return [col, text](QDialog& d) {
        auto& list = static_cast<CodePickerDialog&>(d);
        for (int r = 1; r < list.grdDispWindow->Rows(); ++r)
            if (list.grdDispWindow->TextMatrix(r, col) == text)
                list.grdDispWindow->setRow(r);
        list.cmdSelect->click();
        // The dialog's own result is read after the click, so the script reports whatever Select
        // set.
        return list.result();
    };
}

// A code typed in full is loaded straight from its row. script.shown() stays empty, which proves
// that no list or message box opened.
TEST_F(Codes, AnExactCodeValidatesWithoutAList)
{
    DialogScript script;
    clsRevenueCode code;
    ASSERT_TRUE(code.ValidateRevenue(QStringLiteral("PH")));
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(code.RevenueID(), QStringLiteral("PH"));
    EXPECT_EQ(code.Revenue(), QStringLiteral("PHARMACY"));
    EXPECT_EQ(code.WithItems(), QStringLiteral("Y"));
    EXPECT_TRUE(code.SearchInventory());
    EXPECT_EQ(code.LocationID(), QStringLiteral("PHA"));
    EXPECT_EQ(code.InventoryCode(), QStringLiteral("PHA"));
}

// "P" does not name a single code, so the picker opens. The answer first records column 2 and
// checks the titles, then picks MD. MD appears among the rows for "P", so the match is not made on
// the code text alone.
TEST_F(Codes, APartialCodeOpensTheRevenueListAndTheChoiceValidates)
{
    DialogScript script;
    std::optional<QStringList> listed;
    script.answerModal([&](QDialog& d) {
        auto& list = static_cast<CodePickerDialog&>(d);
        listed = column(*list.grdDispWindow, 2);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Revenue Codes"));
        EXPECT_EQ(list.lblTitle->text(), QStringLiteral("Revenue Codes"));
        EXPECT_EQ(list.lblHospital->text(), QStringLiteral("Demo General Hospital"));
        return pick(2, QStringLiteral("MD"))(d);
    });
    clsRevenueCode code;
    ASSERT_TRUE(code.ValidateRevenue(QStringLiteral("P")));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("frmRevenue"));
    EXPECT_EQ(listed, (QStringList{"MD", "PH", "PT"}));
    EXPECT_EQ(code.RevenueID(), QStringLiteral("MD"));
    EXPECT_EQ(code.Revenue(), QStringLiteral("PROFESSIONAL FEE"));
    // MD has no inventory, so SearchInventory is false and LocationID is empty.
    EXPECT_FALSE(code.SearchInventory());
    EXPECT_EQ(code.LocationID(), QString());
}

TEST_F(Codes, CancelEscAndTheCloseBoxAnswerFalseAndKeepTheLastCode)
{
    // A valid code is loaded first, so each refused choice below can be checked against CS/CSR.
    clsRevenueCode code;
    ASSERT_TRUE(code.ValidateRevenue(QStringLiteral("CS")));
    struct Way {
        const char* why;
        DialogScript::ModalAnswer close;
    } ways[] = {
        {"Cancel", [](QDialog& d) { static_cast<CodePickerDialog&>(d).cmdCancel->click(); return d.result(); }},
        {"Esc", [](QDialog& d) { QTest::keyClick(static_cast<CodePickerDialog&>(d).txtSearchStr, Qt::Key_Escape); return d.result(); }},
        {"close box", [](QDialog& d) { d.close(); return d.result(); }},
    };
    // Each way of closing gets a fresh script, but the same code object is reused. The loop
    // therefore also checks that three refusals in a row still keep CS.
    for (const Way& w : ways) {
        SCOPED_TRACE(w.why);
        DialogScript script;
        script.answerModal(w.close);
        EXPECT_FALSE(code.ValidateRevenue(QStringLiteral("P")));
        EXPECT_EQ(script.texts(), QStringList());  // no message
        EXPECT_EQ(code.RevenueID(), QStringLiteral("CS"));
        EXPECT_EQ(code.LocationID(), QStringLiteral("CSR"));
    }
}

TEST_F(Codes, ACodeThatMatchesNothingIsRefused)
{
    DialogScript script;
    // Two OK answers are queued, one for each refused code below. Only the first message's text,
    // icon and title are checked.
    script.answer(MsgBoxResult::OK).answer(MsgBoxResult::OK);
    clsRevenueCode code;
    EXPECT_FALSE(code.ValidateRevenue(QStringLiteral("ZZ")));
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Item does not exists.")});
    EXPECT_EQ(script.last()->icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(script.last()->title, QCoreApplication::applicationName());
    // A code offered nowhere in the department (X-RAY is not active) is no code either.
    EXPECT_FALSE(code.ValidateRevenue(QStringLiteral("XR")));
}

// The form is driven directly here, not through ValidateRevenue. With empty criteria it lists all
// five codes, and Select is enabled because the grid has rows.
TEST_F(Codes, TypingNarrowsTheListAndEnterTakesTheTopRow)
{
    frmRevenue list;
    list.setSearchCaption(QStringLiteral("Revenue Codes"));
    list.setCriteria(QString());
    list.show();
    EXPECT_EQ(column(*list.grdDispWindow, 2), (QStringList{"CS", "MD", "MS", "PH", "PT"}));
    EXPECT_TRUE(list.cmdSelect->isEnabled());

    list.txtSearchStr->clear();
    QTest::keyClicks(list.txtSearchStr, QStringLiteral("ph"));
    // Letters typed in lowercase show in uppercase. The typed text also becomes Criteria and
    // filters the grid.
    EXPECT_EQ(list.txtSearchStr->text(), QStringLiteral("PH"));
    EXPECT_EQ(list.Criteria(), QStringLiteral("PH"));
    EXPECT_EQ(column(*list.grdDispWindow, 2), (QStringList{"PH", "PT"}));  // PHARMACY, PHYSICAL THERAPY

    // Down goes to the list and chooses nothing; moving there shows column 1.
    QTest::keyClick(list.txtSearchStr, Qt::Key_Down);
    EXPECT_FALSE(list.Valid());
    // Making row 2 (PT) current copies its description into the box, but Criteria keeps the typed
    // "PH".
    list.grdDispWindow->setRow(2);
    EXPECT_EQ(list.txtSearchStr->text(), QStringLiteral("PHYSICAL THERAPY"));
    EXPECT_EQ(list.Criteria(), QStringLiteral("PH"));  // not a typed change

    // Enter in the search box takes the top row shown, not the highlighted one.
    QTest::keyClick(list.txtSearchStr, Qt::Key_Return);
    EXPECT_TRUE(list.Valid());
    EXPECT_EQ(list.ResultCode(), QStringLiteral("PH"));
    EXPECT_FALSE(list.isVisible());
}

// "ZZ" matches nothing, so the grid holds only its heading row and Select is disabled. Neither
// Enter nor a double-click closes the form or sets Valid. Only Cancel hides it.
TEST_F(Codes, AnEmptyListCanOnlyBeCancelled)
{
    frmRevenue list;
    list.setCriteria(QStringLiteral("ZZ"));
    list.show();
    EXPECT_EQ(list.grdDispWindow->Rows(), 1);
    EXPECT_FALSE(list.cmdSelect->isEnabled());
    QTest::keyClick(list.txtSearchStr, Qt::Key_Return);
    list.grdDispWindow_DblClick();
    EXPECT_TRUE(list.isVisible());
    EXPECT_FALSE(list.Valid());
    list.cmdCancel->click();
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(list.Valid());
}

TEST_F(Codes, EachShowingStartsUnchosen)
{
    // The same form object is shown twice, to prove that a second showing does not inherit the
    // first one's choice.
    frmPTDiagnosis list;
    list.setSearchCaption(QStringLiteral("PT Diagnosis Codes"));
    list.setCriteria(QStringLiteral("low"));
    DialogScript script;
    script.answerModal(pick(2, QStringLiteral("LOW BACK PAIN")));
    showModal(list);
    ASSERT_TRUE(list.Valid());
    const QString chosen = list.ResultCode();
    // The expected code is read from the table rather than written out, so the test does not
    // depend on which code LOW BACK PAIN has.
    EXPECT_EQ(chosen, conn().scalar(QStringLiteral("SELECT Code FROM clinical_area.tbcoPTDiagnosis "
                                                   "WHERE Diagnosis = 'LOW BACK PAIN'")).toString());

    // Closed by its close box the next time: not the earlier choice.
    script.answerModal([](QDialog& d) { d.close(); return d.result(); });
    showModal(list);
    EXPECT_FALSE(list.Valid());
    // ResultCode is cleared as well as Valid. Yet Criteria, which the caller set, survives both
    // showings.
    EXPECT_EQ(list.ResultCode(), QString());
    EXPECT_EQ(list.Criteria(), QStringLiteral("low"));  // what the caller set stays
}

TEST_F(Codes, TheDiagnosisListSearchesDescriptionsAsText)
{
    frmPTDiagnosis list;
    list.setCriteria(QStringLiteral("cerebro"));
    list.show();
    // The title comes from the form itself, because setSearchCaption is never called here. The
    // heading is compared in lowercase, so its case does not matter.
    EXPECT_EQ(list.windowTitle(), QStringLiteral("PT Diagnosis Codes"));
    EXPECT_EQ(column(*list.grdDispWindow, 2), QStringList{QStringLiteral("CEREBROVASCULAR DISEASE")});
    EXPECT_EQ(list.grdDispWindow->TextMatrix(0, 1).toLower(), QStringLiteral("code"));

    // The box narrows the diagnosis list too; "%" and "_" are letters.
    QTest::keyClick(list.txtSearchStr, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(list.txtSearchStr, QStringLiteral("%"));
    EXPECT_EQ(list.grdDispWindow->Rows(), 1);
    list.txtSearchStr->selectAll();
    QTest::keyClicks(list.txtSearchStr, QStringLiteral("l"));
    EXPECT_FALSE(column(*list.grdDispWindow, 2).isEmpty());
    // Every description left after typing "l" must start with L, which shows the match is on the
    // start of the text.
    for (const QString& d : column(*list.grdDispWindow, 2))
        EXPECT_TRUE(d.startsWith(u'L')) << d.toStdString();

    // A diagnosis' code finds it too, first in the list.
    const QString stroke = conn().scalar(QStringLiteral("SELECT Code FROM clinical_area.tbcoPTDiagnosis "
                                                        "WHERE Diagnosis = 'CEREBROVASCULAR DISEASE'")).toString();
    list.txtSearchStr->selectAll();
    QTest::keyClicks(list.txtSearchStr, stroke);
    // The row found by code comes first, with the code in column 1 and the description in column
    // 2.
    EXPECT_EQ(list.grdDispWindow->TextMatrix(1, 1), stroke);
    EXPECT_EQ(list.grdDispWindow->TextMatrix(1, 2), QStringLiteral("CEREBROVASCULAR DISEASE"));

    // Its result is column 1, the code.
    list.grdDispWindow->setRow(1);
    // The handler is called directly with row 1 current, so ResultCode is taken from column 1 of
    // the current row.
    list.cmdSelect_Click();
    EXPECT_EQ(list.ResultCode(), stroke);
}

TEST_F(Codes, AFailedReadIsToldAndTheListKeepsWhatItShowed)
{
    frmRevenue list;
    list.setSearchCaption(QStringLiteral("Revenue Codes"));
    list.setCriteria(QString());
    list.show();
    const QStringList shown = column(*list.grdDispWindow, 2);
    ASSERT_FALSE(shown.isEmpty());
    // The rows are loaded first and only then is the table renamed. This makes the next read, the
    // one triggered by typing "p", fail.
    conn().exec(QStringLiteral("ALTER TABLE build_file.tbCoRevenueCode RENAME TO tbCoRevenueCodeGone"));
    DialogScript script;
    // One OK is queued for the error message. Its title is the search caption, not the application
    // name.
    script.answer(MsgBoxResult::OK);
    QTest::keyClicks(list.txtSearchStr, QStringLiteral("p"));
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("The codes could not be read.")));
    EXPECT_EQ(script.last()->title, QStringLiteral("Revenue Codes"));
    // After the failed read, the grid still shows the rows it had before and the form stays open.
    EXPECT_EQ(column(*list.grdDispWindow, 2), shown);
    EXPECT_TRUE(list.isVisible());
}

} // namespace
