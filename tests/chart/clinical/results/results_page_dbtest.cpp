// The chart's result pages over the test hospital: when each page is read,
// what a clicked row shows, the radiology print's values, the laboratory
// viewer hand-over, the heart-station reports by form code, and the lists of
// a patient without results.
#include "results_page_support.h"

#include "his/db/demo/DemoCases.h"
#include "platform/report/PrinterSource.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "testkit/ShownWhole.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>

using namespace results_page_test;
using chart::clinical::results::ResultsPage;
using platform::ui::DialogKind;
using platform::ui::FlexGrid;
using platform::ui::MsgBoxResult;
namespace cases = his::db::demo::cases;

namespace {

// Wraps a demo case's Latin-1 id number as a QString.
QString id(const char* idNum) { return QString::fromLatin1(idNum); }

// The data rows of a list: column 1 of rows 1 on.
QStringList keys(const FlexGrid& grid)
{
    // Row 0 is the heading row, so data rows start at 1. Column 1 holds the row's key, such as the
    // transaction or request number.
    QStringList out;
    for (int r = 1; r < grid.Rows(); ++r)
        out << grid.TextMatrix(r, 1);
    return out;
}

class ResultsPageTest : public ResultsPageDb {
protected:
    // Builds the expected doctor text straight from the doctor table, in the page's "last , first
    // middle" form. The middle name is added only when withMiddle says the page's list carries it.
    QString doctor(const char* code, bool withMiddle)
    {
        const platform::RowSet d = conn().query(
            QStringLiteral("SELECT LastName, FirstName, MiddleName FROM build_file.tbCoDoctor WHERE DoctorID = ?"),
            {QString::fromLatin1(code)});
        return d.text(0, QStringLiteral("LastName")) + QStringLiteral(" , ") + d.text(0, QStringLiteral("FirstName")) + u' '
               + (withMiddle ? d.text(0, QStringLiteral("MiddleName")) : QString());
    }
    QString interpretation(const QString& transNum)
    {
        // Reads the stored interpretation directly, to compare with what the page shows.
        return conn()
            .scalar(QStringLiteral("SELECT Interpretation FROM radiology.tbRadioResult WHERE TransNum = ?"), {transNum})
            .toString();
    }
    // Clicks data row `row` of a list.
    static void click(FlexGrid& grid, int row)
    {
        // The row is set before Click is emitted, because the handler shows the fields of the
        // current row.
        grid.setRow(row);
        emit grid.Click();
    }
    // Presses the print or view button and returns the values and caption
    // of the report the viewer was opened on.
    std::pair<QVariantList, QString> viewed(const std::function<void()>& press, bool printsAtOnce = false)
    {
        // Two answers are queued. The first captures the report values while the viewer is open
        // and then rejects it. With printsAtOnce, a second rejection answers the dialog the print
        // opens. The count taken before the press skips dialogs shown earlier, so the returned
        // title is that of the first modal shown by the press, or empty if none appeared.
        QVariantList values;
        script->answerModal([&](QDialog&) {
            values = OpenReportValues();
            return int(QDialog::Rejected);
        });
        if (printsAtOnce)
            script->answerModal(QDialog::Rejected);  // the viewer prints as it opens: no printer, no PDF file either
        const size_t before = script->shown(DialogKind::Modal).size();
        press();
        const auto modal = script->shown(DialogKind::Modal);
        return {values, modal.size() > before ? modal[before].title : QString()};
    }
};

TEST_F(ResultsPageTest, TheXrayPageIsReadOnRefreshAndEveryOtherPageAtItsFirstSelection)
{
    ResultsPage& p = open(id(cases::OpenIcu));
    auto& v = shared::Values();
    v.strSectionCode = QStringLiteral("XR");
    // Right after opening, the x-ray list holds one empty row, because that page is read only by
    // Refresh.
    EXPECT_EQ(keys(*p.mshflexXray), QStringList{QString()});
    // The first selection of page 1 reads the ultrasound list, sets the section code to US and
    // clears blnLoadUltraResults.
    select(1);
    ASSERT_EQ(p.mshflexUltra->Rows(), 2);
    EXPECT_FALSE(p.mshflexUltra->TextMatrix(1, 1).isEmpty());
    EXPECT_EQ(v.strSectionCode, QStringLiteral("US"));
    EXPECT_FALSE(v.blnLoadUltraResults);

    // Selected again: not read again; only Refresh reads it.
    addRadioResult(QStringLiteral("US-LATER"), QStringLiteral("US"));
    // A result added after the first reading does not appear when pages 0 and 1 are selected
    // again.
    select(0);
    EXPECT_EQ(keys(*p.mshflexXray), QStringList{QString()}) << "x-ray read without Refresh";
    select(1);
    EXPECT_EQ(p.mshflexUltra->Rows(), 2);
    // Button 0 of the ultrasound page is its Refresh. It rereads the list, giving two results plus
    // the heading row.
    p.cmdResultU[0]->click();
    EXPECT_EQ(p.mshflexUltra->Rows(), 3);
    EXPECT_EQ(p.mshflexUltra->TextMatrix(2, 1), QStringLiteral("US-LATER"));

    // The first selection of the CT page reads it and sets CT. Returning to the ultrasound page
    // does not set US again.
    select(2);
    EXPECT_EQ(v.strSectionCode, QStringLiteral("CT"));
    select(1);
    EXPECT_EQ(v.strSectionCode, QStringLiteral("CT")) << "coming back to a page read already keeps the code";

    // An opener that shows the window again sets the program-wide flags:
    // the ultrasound page is read at its next selection, the CT page waits
    // for the window's next load.
    addRadioResult(QStringLiteral("US-AGAIN"), QStringLiteral("US"));
    addRadioResult(QStringLiteral("CT-LATER"), QStringLiteral("CT"));
    // Raising the flag makes the next ultrasound selection reread the list: three results give
    // four rows. The CT page stays unread because nothing has set its flag.
    v.blnLoadUltraResults = true;
    select(2);
    EXPECT_FALSE(keys(*p.mshflexCT).contains(QStringLiteral("CT-LATER")));
    select(1);
    EXPECT_EQ(p.mshflexUltra->Rows(), 4);

    // The x-ray Refresh replaces the empty row with the patient's one result and leaves the
    // section code at US.
    p.cmdResultX[0]->click();
    EXPECT_EQ(p.mshflexXray->Rows(), 2);
    EXPECT_FALSE(p.mshflexXray->TextMatrix(1, 1).isEmpty());
    EXPECT_EQ(v.strSectionCode, QStringLiteral("US")) << "a Refresh leaves the section code";

    // SetLoadFlags does what the window's load does, so the next CT selection rereads the list and
    // finds CT-LATER.
    p.SetLoadFlags();
    select(2);
    EXPECT_TRUE(keys(*p.mshflexCT).contains(QStringLiteral("CT-LATER"))) << "the window's load sets the CT flag";
}

TEST_F(ResultsPageTest, AClickedRowShowsItsFieldsAndItsDoctorLastNameFirst)
{
    ResultsPage& p = open(id(cases::OpenIcu));
    // The x-ray list must be refreshed first, since opening the page leaves it empty.
    p.cmdResultX[0]->click();
    click(*p.mshflexXray, 1);
    const QString trans = p.mshflexXray->TextMatrix(1, 1);
    // The x-ray fields are at label indices 6 to 11. The transaction and grid columns 3 and 4 sit
    // at 6 to 8, the exam at 9, and the doctor at 11. Index 10 stays empty.
    EXPECT_EQ(p.lblXrayInfo[6]->text(), trans);
    EXPECT_EQ(p.lblXrayInfo[7]->text(), p.mshflexXray->TextMatrix(1, 3));
    EXPECT_EQ(p.lblXrayInfo[8]->text(), p.mshflexXray->TextMatrix(1, 4));
    EXPECT_EQ(p.lblXrayInfo[9]->text(), QStringLiteral("CHEST PA AND LATERAL"));
    EXPECT_EQ(p.lblXrayInfo[11]->text(), doctor(cases::Radiologist, false)) << "the x-ray list has no middle name";
    EXPECT_TRUE(p.lblXrayInfo[10]->text().isEmpty());
    EXPECT_EQ(p.txtXrayInterp->toPlainText(), interpretation(trans));
    // Saves a picture of the page only when the environment variable names a file. The checks do
    // not depend on it.
    if (const QString png = qEnvironmentVariable("REHABMED_SCREENSHOT"); !png.isEmpty()) {
        p.resize(1200, 640);
        p.show();
        EXPECT_TRUE(p.grab().save(png)) << png.toStdString();
    }
    // The column-3 date shows as two digits, two digits and four digits separated by slashes, then
    // a 12-hour time with AM or PM.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d [AP]M$"))
                    .match(p.lblXrayInfo[7]->text())
                    .hasMatch())
        << p.lblXrayInfo[7]->text().toStdString();

    select(1);
    click(*p.mshflexUltra, 1);
    // The ultrasound fields use label indices 12 to 17. Its doctor includes the middle name.
    EXPECT_EQ(p.lblXrayInfo[17]->text(), p.mshflexUltra->TextMatrix(1, 1));
    EXPECT_EQ(p.lblXrayInfo[14]->text(), QStringLiteral("KUB"));
    EXPECT_EQ(p.lblXrayInfo[12]->text(), doctor(cases::Sonologist, true));
    EXPECT_FALSE(p.txtUltraInterp->toPlainText().isEmpty());

    // The x-ray Refresh empties the other pages' fields, not their lists or boxes.
    p.cmdResultX[0]->click();
    // Only the listed labels are checked. The ultrasound interpretation box and list keep their
    // contents.
    for (int i : {6, 7, 8, 9, 11, 12, 14, 15, 16, 17})
        EXPECT_TRUE(p.lblXrayInfo[size_t(i)]->text().isEmpty()) << i;
    EXPECT_FALSE(p.txtUltraInterp->toPlainText().isEmpty());
    EXPECT_EQ(p.mshflexUltra->Rows(), 2);

    // A list without results: the empty row shows only the separator.
    select(2);
    // This patient has no CT results, so the clicked empty row shows the all-empty doctor name " ,
    // ".
    click(*p.mshflexCT, 1);
    EXPECT_EQ(p.lblXrayInfo[24]->text(), QStringLiteral(" ,  "));
    EXPECT_TRUE(p.lblXrayInfo[29]->text().isEmpty());
}

TEST_F(ResultsPageTest, EveryResultGetsARowOfItsOwnEvenAfterAnEmptyTransactionNumber)
{
    ResultsPage& p = open(id(cases::OpenWardA));
    // This patient has one result without a transaction number. It still gets its own row, an
    // empty key ahead of a numbered result, and column 8 explains the blank.
    p.cmdResultX[0]->click();
    const QStringList k = keys(*p.mshflexXray);
    ASSERT_EQ(k.size(), 2);
    EXPECT_TRUE(k[0].isEmpty());
    EXPECT_FALSE(k[1].isEmpty());
    EXPECT_EQ(p.mshflexXray->TextMatrix(1, 8), QStringLiteral("No transaction number was recorded."));
    // Refreshing again rebuilds the list instead of appending, so each row appears once.
    p.cmdResultX[0]->click();
    EXPECT_EQ(keys(*p.mshflexXray), k) << "a second reading shows the rows once";
}

TEST_F(ResultsPageTest, EachRadiologyPagePrintsItsOwnHeadingTransactionAndSectionCode)
{
    // The override supplies no printer, so printing never reaches a real device.
    platform::report::PrinterOverride noPrinter([] { return std::unique_ptr<QPrinter>(); });
    ResultsPage& p = open(id(cases::Discharged));
    auto& v = shared::Values();
    // All three pages are read with CT last, so the section code is CT before any print. The final
    // check then shows that printing does not change it.
    p.cmdResultX[0]->click();
    select(1);
    select(2);  // the CT page read last: the section code is "CT"
    ASSERT_EQ(v.strSectionCode, QStringLiteral("CT"));
    const struct {
        int page;
        // Index 2 of each page's button array is the print button.
        std::array<QPushButton*, 3> buttons;
        FlexGrid* grid;
        const char *caption, *reader, *code;
    } cases[] = {
        {0, p.cmdResultX, p.mshflexXray, "XRAY SECTION", "Radiologist", "XR"},
        {1, p.cmdResultU, p.mshflexUltra, "ULTRASOUND SECTION", "Ultrasonologist", "US"},
        {2, p.cmdCTexit, p.mshflexCT, "CT-SCAN SECTION", "Radiologist", "CT"},
    };
    for (const auto& c : cases) {
        select(c.page);
        click(*c.grid, 1);
        const QString trans = c.grid->TextMatrix(1, 1);
        const QString resultDate = c.grid->TextMatrix(1, 4);
        const auto [values, caption] = viewed([&] { c.buttons[2]->click(); }, true);
        EXPECT_EQ(caption, QStringLiteral("Radiology Test"));
        ASSERT_EQ(values.size(), 13) << c.code;
        // The same order the rules test checks. Here the id number is the case id without padding,
        // and the result date comes from grid column 4.
        const QVariantList expected{QString::fromLatin1(c.caption), QStringLiteral("Demo General Hospital"),
                                    v.strCompanyAddress, QStringLiteral("0001"), trans, QStringLiteral("0001"),
                                    QString::fromLatin1(c.reader), resultDate, id(cases::Discharged),
                                    QString::fromLatin1(c.code), trans, QStringLiteral("INTERPRETATION"), resultDate};
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(values[i].toString(), expected[i].toString()) << c.code << " value " << i;
        // Each print also sets the program-wide heading and reader captions to its page's values.
        EXPECT_EQ(v.strSectionCaption, QString::fromLatin1(c.caption));
        EXPECT_EQ(v.strRadiologistCaption, QString::fromLatin1(c.reader));
    }
    EXPECT_EQ(v.strSectionCode, QStringLiteral("CT")) << "printing leaves the section code";
}

TEST_F(ResultsPageTest, TheLaboratoryViewIsOffWithoutResultsAndHandsTheRequestOverWithThem)
{
    // A patient without laboratory results gets a disabled view button. Calling the handler
    // directly still shows nothing.
    ResultsPage& none = open(id(cases::OpenWardB));
    select(3);
    EXPECT_FALSE(none.cmdLabView->isEnabled());
    none.cmdLabView_Click();
    EXPECT_TRUE(script->shown().empty());

    platform::report::PrinterOverride noPrinter([] { return std::unique_ptr<QPrinter>(); });
    ResultsPage& p = open(id(cases::OpenIcu));
    // The header's id number and room are padded with spaces. The hand-over must trim them, as the
    // expected IDNumber and RoomNumber below show.
    header.idNum = id(cases::OpenIcu) + QStringLiteral("  ");
    header.room = QStringLiteral(" ") + header.room + QStringLiteral(" ");
    select(3);
    ASSERT_TRUE(p.cmdLabView->isEnabled());
    ASSERT_EQ(p.mshflexLab->Rows(), 3);
    const QString request = p.mshflexLab->TextMatrix(2, 1);
    // Two exams of one request give two rows with the same request number.
    EXPECT_EQ(p.mshflexLab->TextMatrix(1, 1), request) << "one request, two exams";
    p.mshflexLab->setRow(2);
    // The selected row's request number is padded too. The expected REQUESTNUM is the bare number.
    p.mshflexLab->setTextMatrix(2, 1, QStringLiteral(" ") + request + QStringLiteral(" "));

    int exams = 0;
    // Answers are used in order. The print dialog's offer of a PDF file is declined first, then
    // the laboratory window is inspected and accepted.
    script->answerModal(QDialog::Rejected);  // no printer: the PDF file the print dialog offers is declined
    script->answerModal([&](QDialog& window) {
        // Rows minus the heading row give the number of exams shown for the request.
        exams = window.findChild<FlexGrid*>(QStringLiteral("grdResults"))->Rows() - 1;
        if (const QString png = qEnvironmentVariable("REHABMED_SCREENSHOT"); !png.isEmpty()) {
            window.show();
            window.grab().save(png + QStringLiteral("-lab.png"));
        }
        return int(QDialog::Accepted);
    });
    p.cmdLabView->click();
    EXPECT_EQ(exams, 2);
    const auto modal = script->shown(DialogKind::Modal);
    ASSERT_FALSE(modal.empty());
    // The first modal shown is the one reporting that no printer exists.
    EXPECT_TRUE(modal[0].title.contains(QStringLiteral("no printer"))) << modal[0].title.toStdString();
    // The viewer receives an empty CSNumber and Status, AutoPrint on, the test connection itself,
    // and the header's patient values.
    EXPECT_EQ(labViewer.CSNumber, QString());
    EXPECT_EQ(labViewer.REQUESTNUM, request);
    EXPECT_TRUE(labViewer.AutoPrint);
    EXPECT_EQ(labViewer.SQLConnection, &conn());
    EXPECT_EQ(labViewer.HospitalNumber, header.hospNum);
    EXPECT_EQ(labViewer.IDNumber, id(cases::OpenIcu));
    EXPECT_EQ(labViewer.RoomNumber, header.room.trimmed());
    EXPECT_EQ(labViewer.PatientName, header.patient);
    EXPECT_EQ(labViewer.Age, QStringLiteral("54"));
    EXPECT_EQ(labViewer.Sex, header.sex);
    EXPECT_EQ(labViewer.Status, QString());
    EXPECT_EQ(labViewer.UserID, QStringLiteral("0001"));
    EXPECT_EQ(labViewer.StationID, QStringLiteral("ER"));
}

TEST_F(ResultsPageTest, HeartViewPreviewsTheReportOfEachFormCodeAndNothingForAnyOtherCode)
{
    const struct {
        const char* idNum;
        const char* form;
        const char* caption;
        int values;
    } cases[] = {
        {cases::Discharged, "A", "View 2decho Result", 12},
        {cases::OpenIcu, "B", "View Venous Duplex Lower Result", 11},
        {cases::OpenWardA, "C", "View Cerebro Result", 12},
        {cases::OpenIcu, "D", "View ECG Result", 11},
        {cases::ApostropheName, "D", "View ECG Result", 11},
    };
    for (const auto& c : cases) {
        ResultsPage& p = open(id(c.idNum));
        select(4);
        int row = 0;
        // Picks the last row whose column 5 holds the form code under test.
        for (int r = 1; r < p.mshflexHeart->Rows(); ++r)
            if (p.mshflexHeart->TextMatrix(r, 5) == QLatin1String(c.form))
                row = r;
        ASSERT_GT(row, 0) << c.idNum << " " << c.form;
        p.mshflexHeart->setRow(row);
        // Index 2 of the heart page's buttons opens the report viewer. This viewer does not print
        // on opening, so a single answer is enough.
        const auto [values, caption] = viewed([&] { p.cmdExitResultE[2]->click(); });
        EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        ASSERT_EQ(values.size(), c.values) << c.form;
        // The report values must include the request number from column 1, the patient, the
        // trimmed hospital address and the program-wide patient address.
        EXPECT_TRUE(values.contains(QVariant(p.mshflexHeart->TextMatrix(row, 1))));
        EXPECT_TRUE(values.contains(QVariant(header.patient)));
        EXPECT_TRUE(values.contains(QVariant(QStringLiteral("1 Demo Avenue, Demo City")))) << "the address trimmed";
        EXPECT_TRUE(values.contains(QVariant(shared::Values().strPatientAddress)));
        EXPECT_TRUE(script->texts().isEmpty()) << script->lastText().toStdString();
        // Clearing the shown dialogs makes the next case start its counts from zero.
        script->clearShown();
    }
    EXPECT_TRUE(header.patient.contains(u'\'')) << "the last patient's name holds an apostrophe";

    // Codes other than the four, even one letter-case or blank away, run nothing.
    ResultsPage& p = open(id(cases::OpenIcu));
    select(4);
    p.mshflexHeart->setRow(1);
    // Form codes are matched exactly, so a lower-case, padded or empty code opens nothing.
    for (const char* code : {"a", "A ", ""}) {
        p.mshflexHeart->setTextMatrix(1, 5, QString::fromLatin1(code));
        p.cmdExitResultE[2]->click();
        EXPECT_TRUE(script->shown().empty()) << '"' << code << '"';
    }
    // The double-click finds no report kind in this list and writes nothing.
    emit p.mshflexHeart->DblClick();
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(ResultsPageTest, APatientWithoutResultsGetsDisabledListsThatShowNothing)
{
    // Picks the lowest id number with no rehab notes, heart-station results or radiology results.
    const QString none = conn()
                             .scalar(QStringLiteral(
                                 "SELECT MIN(IdNum) FROM patient_data.tbPatient WHERE IdNum NOT IN "
                                 "(SELECT IdNum FROM clinical_area.tbPTRehabNotes) AND IdNum NOT IN "
                                 "(SELECT IdNum FROM station.tbHeartStationResult) AND IdNum NOT IN "
                                 "(SELECT IdNum FROM radiology.tbRadioResult)"))
                             .toString();
    ASSERT_FALSE(none.isEmpty());
    ResultsPage& p = open(none);
    // Selecting pages 4 to 7 reads the heart, therapy, nuclear and pulmonary lists.
    for (int page : {4, 5, 6, 7})
        select(page);
    for (FlexGrid* grid : {p.mshflexHeart, p.mshflexPT, p.mshflexNuclear, p.mshflexPulmo}) {
        EXPECT_FALSE(grid->isEnabled()) << grid->objectName().toStdString();
        // Two rows: the heading and one empty data row.
        EXPECT_EQ(grid->Rows(), 2);
    }
    // The handler is called directly. A disabled list ignores it and leaves the fields empty.
    p.mshflexNuclear_Click();
    EXPECT_TRUE(p.lblNuclearInfo[9]->text().isEmpty()) << "a disabled list takes no clicks";
}

TEST_F(ResultsPageTest, TheStudyListsAndTheTherapyResultsShowTheirRows)
{
    ResultsPage& p = open(id(cases::OpenIcu));
    select(6);
    ASSERT_TRUE(p.mshflexNuclear->isEnabled());
    click(*p.mshflexNuclear, 1);
    EXPECT_EQ(p.lblNuclearInfo[5]->text(), p.mshflexNuclear->TextMatrix(1, 1));
    EXPECT_EQ(p.lblNuclearInfo[8]->text(), QStringLiteral("THYROID SCAN"));
    EXPECT_FALSE(p.txtNucInterp->toPlainText().isEmpty());
    // Button 0 of the nuclear page is its Refresh. It empties the labels and the interpretation
    // box.
    p.cmdNuclear[0]->click();
    EXPECT_TRUE(p.lblNuclearInfo[5]->text().isEmpty()) << "Refresh empties the fields";
    EXPECT_TRUE(p.txtNucInterp->toPlainText().isEmpty());
    select(7);
    click(*p.mshflexPulmo, 1);
    EXPECT_EQ(p.lblPulmoInfo[8]->text(), QStringLiteral("SPIROMETRY"));

    // The therapy page needs a patient with rehab notes, so one is taken from the table.
    const QString withNotes =
        conn().scalar(QStringLiteral("SELECT MIN(IdNum) FROM clinical_area.tbPTRehabNotes")).toString();
    ASSERT_FALSE(withNotes.isEmpty());
    ResultsPage& pt = open(withNotes);
    select(5);
    ASSERT_TRUE(pt.mshflexPT->isEnabled());
    click(*pt.mshflexPT, 1);
    // The three therapy boxes show grid columns 5, 6 and 7 of the clicked row.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pt.txtPT[size_t(i)]->toPlainText(), pt.mshflexPT->TextMatrix(1, 5 + i)) << i;
}

TEST_F(ResultsPageTest, OnA1366By768ScreenEveryResultListShowsItsHeadingsAndRowsWhole)
{
    ResultsPage& p = open(id(cases::OpenIcu));
    // The window is sized to 1366 by 768 minus the margins subtracted in the expression.
    p.resize(QSize(1366 - 16 - 60, 768 - 48 - 300));
    p.show();
    const struct {
        int page;
        FlexGrid* ResultsPage::*grid;
    } lists[] = {{0, &ResultsPage::mshflexXray},   {1, &ResultsPage::mshflexUltra}, {2, &ResultsPage::mshflexCT},
                 {3, &ResultsPage::mshflexLab},    {4, &ResultsPage::mshflexHeart}, {6, &ResultsPage::mshflexNuclear},
                 {7, &ResultsPage::mshflexPulmo}};
    for (const auto& l : lists) {
        select(l.page);
        // Lets the layout settle after the page switch, so the grid's visible size is current.
        QApplication::processEvents();
        const FlexGrid& grid = *(p.*l.grid);
        // CutCells lists the heading and row cells that are not shown whole. An empty join means
        // none are cut.
        EXPECT_EQ(testkit::CutCells(grid).join(u'\n').toStdString(), "") << "page " << l.page;
    }
    // Confirms the laboratory list had data rows, so its check covered more than the heading and
    // one row.
    ASSERT_GT(p.mshflexLab->Rows(), 2);
}

TEST_F(ResultsPageTest, ExitButtonsCloseTheWindowByTheirIndex)
{
    ResultsPage& p = open(id(cases::OpenWardA));
    for (QPushButton* exit : {p.cmdResultX[1], p.cmdResultU[1], p.cmdCTexit[1], p.cmdExitResultL[0],
                              p.cmdExitResultE[0], p.cmdNuclear[1], p.cmdPulmo[1]}) {
        // The exit buttons have no text. Each click closes the window and raises the exit count by
        // one.
        EXPECT_TRUE(exit->text().isEmpty());
        exit->click();
    }
    EXPECT_EQ(exits, 7);
    // On the laboratory page, index 1 is Refresh, not an exit. The count stays at seven, and the
    // list and view button come back.
    p.cmdExitResultL[1]->click();
    EXPECT_EQ(exits, 7);
    EXPECT_EQ(p.mshflexLab->Rows(), 2) << "index 1 of the laboratory page refreshes";
    EXPECT_TRUE(p.cmdLabView->isEnabled());
}

} // namespace
