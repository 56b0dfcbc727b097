// The procedure chooser of the sorted-by-procedure report: it lists the
// active procedures by name, searches by the first letters (typed in capitals),
// keeps its list and choice when nothing matches, chooses a procedure by a
// click on its row (also one made inactive since), says "No data found." for
// a code no longer in the price list, and prints the report for the chosen
// code (empty before any choice) over the dates asked.
#include "report_support.h"

#include "admin/frmPTExam.h"
#include "his/db/demo/DemoCases.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace reports_test;
using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
namespace cases = his::db::demo::cases;

namespace {

// Fixture for the procedure chooser: each test gets a new frmPTExam window over the database that
// ReportDb prepares, plus helpers to find, click and read the grid's rows.
class ProcedureChooser : public ReportDb {
protected:
    // The base set-up runs first, so the database and the dialog script are ready before the
    // window is built; the tests read its list as soon as it is shown.
    void SetUp() override
    {
        ReportDb::SetUp();
        window = std::make_unique<admin::frmPTExam>();
        window->show();
    }
    // The window is destroyed before the base tears down, so it goes while everything the base set
    // up is still there.
    void TearDown() override
    {
        window.reset();
        ReportDb::TearDown();
    }
    // Scans the grid from row 1 (row 0 is never looked at), comparing column 1 with the code;
    // returns -1 when no row holds it, which is how an unlisted procedure is detected.
    int rowOf(const QString& code) const
    {
        for (int r = 1; r < window->grdListing->Rows(); ++r)
            if (window->grdListing->TextMatrix(r, 1) == code)
                return r;
        return -1;
    }
    // Makes the row current and then calls the click handler directly, because the handler acts on
    // the grid's current row.
    void clickRow(int row)
    {
        window->grdListing->setRow(row);
        window->grdListing_Click();
    }
    // Column 2 of every row from 1 down, in grid order, so a test can compare both the order and a
    // search's result.
    QStringList names() const
    {
        QStringList out;
        for (int r = 1; r < window->grdListing->Rows(); ++r)
            out << window->grdListing->TextMatrix(r, 2);
        return out;
    }
    std::unique_ptr<admin::frmPTExam> window;
};

} // namespace

// 24 of the 25 procedures are listed, and the list equals its sorted copy, so the grid is in name
// order; the inactive one has no row, and nothing is chosen yet (an empty code).
TEST_F(ProcedureChooser, ListsTheActiveProceduresByName)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Physical Therapy Procedures"));
    const QStringList listed = names();
    EXPECT_EQ(listed.size(), 24) << "25 procedures, one inactive";
    QStringList sorted = listed;
    sorted.sort();
    EXPECT_EQ(listed, sorted);
    EXPECT_EQ(rowOf(QString::fromLatin1(cases::InactiveExam)), -1);
    EXPECT_EQ(window->grdListing->GivenColWidth(1), 1000);
    EXPECT_EQ(window->grdListing->GivenColWidth(2), 5000);
    EXPECT_EQ(window->grdListing->ColAlignment(1), platform::ui::FlexAlignment::Centre);
    EXPECT_FALSE(window->txtExamID->isEnabled());
    EXPECT_FALSE(window->txtProcedure->isEnabled());
    EXPECT_EQ(window->ChosenCode(), QString());
}

// Procedure 1001 is chosen first, so the last check can show that searching leaves the choice
// alone; lower-case typing must come out in capitals, and Return runs the search.
TEST_F(ProcedureChooser, SearchesByTheFirstLettersTypedInCapitalsAndKeepsAllWhenNothingMatches)
{
    clickRow(rowOf(QStringLiteral("1001")));
    QTest::keyClicks(window->txtSearch, QStringLiteral("cer"));
    EXPECT_EQ(window->txtSearch->text(), QStringLiteral("CER"));
    QTest::keyClick(window->txtSearch, Qt::Key_Return);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("CERVICAL COLLAR AND SPLINT FITTING"), QStringLiteral("CERVICAL TRACTION")}));

    // Nothing starts with this text, so the grid keeps the two rows from the previous search.
    window->txtSearch->setText(QStringLiteral("ZZ%"));
    window->tlbbtnSearch_Click();
    EXPECT_EQ(names().size(), 2) << "no match: the list stays";
    EXPECT_EQ(window->ChosenCode(), QStringLiteral("1001")) << "a search does not clear the choice";
}

// The row is found while the procedure is still active; it is made inactive only afterwards, so
// the grid still holds a row that the database would no longer list.
TEST_F(ProcedureChooser, ARowClickChoosesItsProcedureEvenOneMadeInactiveSince)
{
    const int row = rowOf(QStringLiteral("1005"));
    conn().exec(QStringLiteral("UPDATE build_file.tbcoPTExam SET Status = 'I' WHERE PTExamID = '1005'"));
    clickRow(row);
    EXPECT_EQ(window->txtExamID->text(), QStringLiteral("1005"));
    EXPECT_EQ(window->txtProcedure->text(), QStringLiteral("CERVICAL TRACTION"));
    EXPECT_EQ(window->ChosenCode(), QStringLiteral("1005"));
}

// Choose 1001, then delete 1002 from the catalogue while its row stays in the grid; the OK is
// queued for the message box, and the earlier choice must survive the failed click.
TEST_F(ProcedureChooser, ACodeNoLongerInThePriceListSaysNoDataFoundAndKeepsTheChoice)
{
    clickRow(rowOf(QStringLiteral("1001")));
    const int row = rowOf(QStringLiteral("1002"));
    conn().exec(QStringLiteral("DELETE FROM build_file.tbcoPTExam WHERE PTExamID = '1002'"));
    script->answer(MsgBoxResult::OK);
    clickRow(row);
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("No data found.")});
    EXPECT_EQ(script->shown(DialogKind::Message)[0].title, QStringLiteral("Message"));
    EXPECT_EQ(window->ChosenCode(), QStringLiteral("1001"));
}

// Three prints: before any choice, after choosing 1009, and one whose date dialog is cancelled.
TEST_F(ProcedureChooser, PrintsTheReportForTheChosenProcedureOverTheDatesAsked)
{
    const QDate from = QDate::currentDate().addDays(-7), to = QDate::currentDate();
    RecordingCalls recorded;
    // Before any choice: every procedure (an empty code).
    script->answerModal(PickDates(from, to));
    window->cmdPrint_Click();
    clickRow(rowOf(QStringLiteral("1009")));
    script->answerModal(PickDates(from, to));
    window->cmdPrint_Click();
    script->answerModal(CancelDates());
    window->cmdPrint_Click();

    // The two dated prints record two calls each: a load carrying its values, then a call whose
    // group tree and caption are checked. The cancelled print records none, which gives four.
    ASSERT_EQ(recorded.calls.size(), 4u);
    EXPECT_EQ(script->shown(DialogKind::Modal)[0].title, QStringLiteral("Enter Report Date for Physical Therapist Report"));
    EXPECT_EQ(recorded.calls[0].file, QStringLiteral("PTSortedExam.RPT"));
    EXPECT_EQ(recorded.calls[0].loader, admin::Loader::LoadReport);
    // With no choice, the third value is an empty code.
    EXPECT_EQ(RecordingCalls::texts(recorded.calls[0].values), (QStringList{DateText(from), DateText(to), QString()}));
    EXPECT_EQ(RecordingCalls::texts(recorded.calls[2].values), (QStringList{DateText(from), DateText(to), QStringLiteral("1009")}));
    EXPECT_FALSE(recorded.calls[3].groupTree);
    EXPECT_EQ(recorded.calls[3].caption, QString());
}
