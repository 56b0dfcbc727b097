// The preview window and the showing calls: Print, the More panel, the
// exports and what the user is told when they fail, direct printing with
// and without a printer, and the open report let go on closing.
#include "service_support.h"

#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/ui/DialogScript.h"
#include "shared/ProgramValues.h"
#include "shared/report/FileSystemObject.h"
#include "shared/report/ReportService.h"
#include "shared/report/frmReportViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include "platform/report/PageView.h"
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <gtest/gtest.h>

using platform::ui::DialogKind;
using platform::ui::DialogScript;
using platform::ui::MsgBoxIcon;
using platform::ui::MsgBoxResult;
using namespace shared;

namespace {

// A charge list of two departments: lines to export and groups for the tree.
platform::report::Document chargeList()
{
    // The query "SELECT 1" is never run here, because the rows are handed straight to layOut
    // below.
    auto r = platform::report::Report::fromText(R"({"format": "rehabmed-report/1", "title": "Charge List",
        "query": "SELECT 1",
        "groups": [{"key": "Dept", "header": {"height": 6, "elements": [{"type": "field", "column": "Dept", "width": 30}]}}],
        "bands": {"detail": {"height": 6, "elements": [
            {"type": "field", "column": "Item", "caption": "Item", "width": 40},
            {"type": "field", "column": "Amount", "caption": "Amount", "format": "#,##0.00", "x": 60, "width": 30, "align": "right"}]}}})",
                                                QStringLiteral("ChargeList.RPT"));
    // The rows come PT first and OT second, yet the group tree test expects OT as its first item.
    platform::RowSet rows({QStringLiteral("Dept"), QStringLiteral("Item"), QStringLiteral("Amount")});
    rows.appendRow({QStringLiteral("PT"), QStringLiteral("HOT PACK"), QStringLiteral("150.00")});
    rows.appendRow({QStringLiteral("OT"), QStringLiteral("SPLINT"), QStringLiteral("1200.00")});
    return r->layOut(rows);
}

// Reads the first n bytes of a file, or returns an empty array when the file cannot be opened. A
// missing export then fails any comparison with a file signature.
QByteArray head(const QString& path, int n)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

} // namespace

TEST(frmReportViewer, ButtonsOverThePreviewAndAMorePanelThatToggles)
{
    reporttest::ServiceFixture fx;
    frmReportViewer v;
    v.setDocument(chargeList());
    v.show();
    EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(v.cmdPrint->text(), QStringLiteral("&Print"));
    EXPECT_EQ(v.cmdMore->text(), QStringLiteral("&More"));
    EXPECT_EQ(v.rptViewer->geometry(), v.rect()) << "the preview fills the window";
    const QWidget* pages = v.rptViewer->viewport();
    // This is the viewport's rectangle in window coordinates, where the pages are drawn. The
    // buttons must lie outside it even though the preview widget itself covers the whole window.
    const QRect shown(pages->mapTo(&v, QPoint()), pages->size());
    for (const QPushButton* b : {v.cmdPrint, v.cmdMore})
        EXPECT_FALSE(shown.intersects(b->geometry())) << "the pages never scroll under " << b->text().toStdString();
    // The label indexes match the imgOption_Click indexes used below: 0 prints, 1 exports to Excel
    // and 2 exports to Rich Text.
    EXPECT_EQ(v.lblOption[0]->text(), QStringLiteral("Print report without closing the report window"));
    EXPECT_EQ(v.lblOption[1]->text(), QStringLiteral("Export Report to Microsoft Excel Document"));
    EXPECT_EQ(v.lblOption[2]->text(), QStringLiteral("Export Report to Rich Text Format"));
    EXPECT_FALSE(v.picMore->isVisible()) << "starts hidden";
    // Each click flips the panel: the first shows it, the second hides it.
    v.cmdMore_Click();
    EXPECT_TRUE(v.picMore->isVisible());
    EXPECT_EQ(v.picMore->palette().color(QPalette::Window), QColor(Qt::white));
    v.cmdMore_Click();
    EXPECT_FALSE(v.picMore->isVisible());
    EXPECT_FALSE(v.prgRender->isVisible());
    EXPECT_FALSE(v.tvwGroups->isVisible()) << "no group tree unless asked";
}

TEST(frmReportViewer, TheGroupTreeListsTheGroupsWhenAskedFor)
{
    reporttest::ServiceFixture fx;
    frmReportViewer v;
    // The flag is set before the document is given and before the window is shown.
    v.ShowGroupTree = true;
    v.setDocument(chargeList());
    v.show();
    ASSERT_TRUE(v.tvwGroups->isVisible());
    // There is one top-level item for each department, PT and OT.
    ASSERT_EQ(v.tvwGroups->topLevelItemCount(), 2);
    EXPECT_EQ(v.tvwGroups->topLevelItem(0)->text(0), QStringLiteral("OT"));
    // QRect::right() is left plus width minus one, hence the +1: the preview starts on the first
    // pixel right of the tree.
    EXPECT_EQ(v.rptViewer->geometry().left(), v.tvwGroups->geometry().right() + 1);
}

TEST(frmReportViewer, ExportsWriteTheChosenFilesAndKeepTheWindowOpen)
{
    reporttest::ServiceFixture fx;
    frmReportViewer v;
    v.setDocument(chargeList());
    v.show();
    DialogScript script;
    // The three answers are used in order by the three clicks below. The first has no suffix, and
    // the check below finds the export at charges.xlsx.
    script.answerSaveFile(fx.path(QStringLiteral("charges")))  // no suffix typed
        .answerSaveFile(fx.path(QStringLiteral("charges.rtf")))
        .answerSaveFile(QString());                               // cancelled
    // The third click gets the empty answer, which counts as a cancel: it writes no file and shows
    // no message.
    v.imgOption_Click(1);
    v.imgOption_Click(2);
    v.imgOption_Click(1);
    const auto saves = script.shown(DialogKind::SaveFile);
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(saves[0].title, QStringLiteral("Export Report to Microsoft Excel Document"));
    EXPECT_EQ(saves[0].filters, QStringLiteral("Microsoft Excel Workbook (*.xlsx)"));
    // The default file name comes from the report title "Charge List".
    EXPECT_TRUE(saves[0].defaultText.endsWith(QStringLiteral("Charge List.xlsx"))) << saves[0].defaultText.toStdString();
    EXPECT_EQ(saves[1].filters, QStringLiteral("Rich Text Format (*.rtf)"));
    // An .xlsx workbook is a zip archive, which begins with "PK"; a Rich Text file begins with
    // "{\rtf1".
    EXPECT_EQ(head(fx.path(QStringLiteral("charges.xlsx")), 2), QByteArray("PK")) << "a zipped workbook";
    EXPECT_EQ(head(fx.path(QStringLiteral("charges.rtf")), 6), QByteArray("{\\rtf1"));
    EXPECT_TRUE(script.texts().isEmpty()) << "no message: " << script.texts().join(u'|').toStdString();
    EXPECT_TRUE(v.isVisible());
}

TEST(frmReportViewer, AFailedExportSaysWhatFailed)
{
    reporttest::ServiceFixture fx;
    frmReportViewer v;
    v.setDocument(chargeList());
    v.show();
    DialogScript script;
    // The folder "gone" does not exist under the fixture's path, so the write fails; the queued OK
    // answers the error message.
    script.answerSaveFile(fx.path(QStringLiteral("gone/charges.xlsx"))).answer(MsgBoxResult::OK);
    v.imgOption_Click(1);
    const auto messages = script.shown(DialogKind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Cannot write the Excel file"))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("does not exist")));
    EXPECT_EQ(messages[0].title, QStringLiteral("Export Report to Disk"));
    EXPECT_EQ(messages[0].icon, MsgBoxIcon::Critical);
    EXPECT_TRUE(v.isVisible());
}

// A title with a "/" names one file: the workbook, the Rich Text file and
// the PDF are all offered under the same name, carrying the report's period,
// in the documents folder, and a file accepted there lands there.
TEST(frmReportViewer, ExportsAndThePdfAreOfferedUnderOneNameInTheDocumentsFolder)
{
    reporttest::ServiceFixture fx;
    auto r = platform::report::Report::fromText(R"({"format": "rehabmed-report/1", "title": "Patient Bill/Payments Report",
        "fileName": "Patient Bill/Payments Report {?StartDate:yyyy-MM-dd} to {?EndDate:yyyy-MM-dd}",
        "parameters": [{"name": "StartDate", "type": "date"}, {"name": "EndDate", "type": "date"}],
        "query": "SELECT 1",
        "bands": {"detail": {"height": 6, "elements": [{"type": "field", "column": "Item", "caption": "Item", "width": 40}]}}})",
                                                QStringLiteral("PT_Trace.RPT"));
    // The dates are given as MM/dd/yyyy, and the fileName pattern renders them as yyyy-MM-dd. The
    // "/" in the title becomes "-", which gives the name built below.
    r->setParameterValues({QStringLiteral("12/01/2026"), QStringLiteral("12/31/2026")});
    platform::RowSet rows({QStringLiteral("Item")});
    rows.appendRow({QStringLiteral("HOT PACK")});
    frmReportViewer v;
    v.setDocument(r->layOut(rows));
    v.show();

    const QDir documents(DocumentsFolder(false));
    const QString name = QStringLiteral("Patient Bill-Payments Report 2026-12-01 to 2026-12-31");
    DialogScript script;
    // Only the workbook is saved. The Rich Text dialog is cancelled, but both dialogs still record
    // their default names.
    script.answerSaveFile(documents.filePath(name + QStringLiteral(".xlsx"))).answerSaveFile(QString());
    v.imgOption_Click(1);
    v.imgOption_Click(2);
    const auto saves = script.shown(DialogKind::SaveFile);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].defaultText, documents.filePath(name + QStringLiteral(".xlsx")));
    EXPECT_EQ(saves[1].defaultText, documents.filePath(name + QStringLiteral(".rtf")));
    EXPECT_EQ(head(documents.filePath(name + QStringLiteral(".xlsx")), 2), QByteArray("PK")) << "saved where it was offered";
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();

    // The no-printer setup is held in a local for the rest of the test.
    auto none = reporttest::noPrinter();
    QString suggested;
    DialogScript printing;
    // The handler reads the output file name that the print dialog's printer proposes, then
    // rejects, so nothing is printed.
    printing.answerModal([&](QDialog& d) {
        suggested = static_cast<QPrintDialog&>(d).printer()->outputFileName();
        return int(QDialog::Rejected);
    });
    // Index 0 prints without closing the window.
    v.imgOption_Click(0);
    EXPECT_EQ(suggested, documents.filePath(name + QStringLiteral(".pdf")));
}

// Texts too long for a workbook's cell are cut, and the export says so once.
TEST(frmReportViewer, AnExportThatCutTextsSaysSoOnce)
{
    reporttest::ServiceFixture fx;
    platform::report::Document doc = chargeList();
    // Every row's Item cell gets 40000 characters, more than the 32,767 an Excel cell holds. With
    // two rows this gives the "2 texts" in the message.
    for (size_t c = 0; c < doc.columns.size(); ++c)
        if (doc.columns[c].caption == QLatin1String("Item"))
            for (auto& line : doc.rows)
                line[c].text = QString(40000, u'x');
    frmReportViewer v;
    v.setDocument(doc);
    v.show();
    DialogScript script;
    script.answerSaveFile(fx.path(QStringLiteral("charges.xlsx"))).answer(MsgBoxResult::OK);
    v.imgOption_Click(1);
    const auto messages = script.shown(DialogKind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("2 texts longer than a workbook cell holds"))) << messages[0].text.toStdString();
    // The message is an exclamation, not a critical error, because the workbook is still written,
    // as the PK check shows.
    EXPECT_EQ(messages[0].icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(head(fx.path(QStringLiteral("charges.xlsx")), 2), QByteArray("PK"));
}

TEST(frmReportViewer, PrintingFromTheMorePanelKeepsTheWindowOpenAndPrintClosesIt)
{
    reporttest::ServiceFixture fx;
    // LoadReport sets Values().objReport, which the checks below follow, while the window shows
    // the charge list given by setDocument.
    LoadReport(fx.standardReport(), {QStringLiteral("12/01/2026")});
    frmReportViewer v;
    v.setDocument(chargeList());
    v.show();

    const QString kept = fx.path(QStringLiteral("kept.pdf"));
    {
        // Each block keeps its printer redirection and its script for one print only, so the three
        // outcomes do not mix.
        auto printer = reporttest::printToFile(kept);
        DialogScript script;
        script.answerModal(QDialog::Accepted);  // the print dialog
        v.imgOption_Click(0);
        ASSERT_EQ(script.shown(DialogKind::Modal).size(), 1u);
        // The modal's text is the object name of the print dialog.
        EXPECT_EQ(script.shown(DialogKind::Modal)[0].text, QStringLiteral("dlgPrint"));
    }
    EXPECT_EQ(reporttest::pdfPageCount(kept), 1);
    EXPECT_TRUE(v.isVisible());
    // Printing from the panel leaves the loaded report in place.
    EXPECT_NE(Values().objReport, nullptr);

    // The print dialog cancelled: nothing printed, the window stays.
    const QString cancelled = fx.path(QStringLiteral("cancelled.pdf"));
    {
        auto printer = reporttest::printToFile(cancelled);
        DialogScript script;
        script.answerModal(QDialog::Rejected);
        v.cmdPrint_Click();
    }
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_TRUE(v.isVisible());

    const QString closed = fx.path(QStringLiteral("closed.pdf"));
    {
        auto printer = reporttest::printToFile(closed);
        DialogScript script;
        script.answerModal(QDialog::Accepted);
        // Print prints and then closes the window, and closing it releases objReport.
        v.cmdPrint_Click();
    }
    EXPECT_EQ(reporttest::pdfPageCount(closed), 1);
    EXPECT_FALSE(v.isVisible()) << "Print closes the window";
    EXPECT_EQ(Values().objReport, nullptr) << "closing the window lets the report go";
}

// A computer without a printer: the print dialog offers to print to a PDF
// file named after the report, and says why in its title.
TEST(frmReportViewer, WithoutAPrinterThePrintDialogPrintsToAPdfFile)
{
    reporttest::ServiceFixture fx;
    frmReportViewer v;
    v.setDocument(chargeList());
    v.show();
    auto none = reporttest::noPrinter();
    const QString chosen = fx.path(QStringLiteral("chosen.pdf"));
    // The format starts as NativeFormat, so the check below shows that the dialog switched it to
    // PDF.
    QPrinter::OutputFormat format = QPrinter::NativeFormat;
    QString suggested;
    {
        DialogScript script;
        script.answerModal([&](QDialog& d) {
            QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
            format = printer->outputFormat();
            suggested = printer->outputFileName();
            // The handler sets the output file as a user choosing a file would, then accepts.
            printer->setOutputFileName(chosen);
            return int(QDialog::Accepted);
        });
        v.imgOption_Click(0);
        ASSERT_EQ(script.shown().size(), 1u) << "the dialog, no message";
        EXPECT_EQ(script.shown()[0].text, QStringLiteral("dlgPrint"));
        EXPECT_TRUE(script.shown()[0].title.contains(QStringLiteral("no printer set up"))) << script.shown()[0].title.toStdString();
    }
    EXPECT_EQ(format, QPrinter::PdfFormat);
    // The proposed name comes from the title "Charge List".
    EXPECT_EQ(QFileInfo(suggested).fileName(), QStringLiteral("Charge List.pdf"));
    // Every page of the document reaches the PDF.
    EXPECT_EQ(reporttest::pdfPageCount(chosen), v.document()->pageCount());
    EXPECT_TRUE(v.isVisible()) << "printed without closing the window";

    // Declined: nothing is printed and the window stays.
    DialogScript script;
    script.answerModal(QDialog::Rejected);
    v.cmdPrint_Click();
    EXPECT_TRUE(script.texts().isEmpty());
    EXPECT_TRUE(v.isVisible());
}

TEST(PreviewReport, DirectPrintShowsNoWindowAndKeepsTheReportOpen)
{
    reporttest::ServiceFixture fx;
    LoadReport_ClinicalArea(fx.standardReport(), {QStringLiteral("12/01/2026"), QStringLiteral("12/31/2026"), QStringLiteral("Iloilo"),
                                                  QStringLiteral("ST. JUDE")});
    const QString pdf = fx.path(QStringLiteral("direct.pdf"));
    {
        auto printer = reporttest::printToFile(pdf);
        DialogScript script;
        // The arguments are the group-tree flag, the title and direct print, as the preview test
        // below checks on the viewer. Here nothing is shown, neither a window nor a dialog.
        PreviewReport(false, QString(), true);
        EXPECT_TRUE(script.shown().empty()) << "no dialog, no window";
    }
    EXPECT_EQ(reporttest::pdfPageCount(pdf), 1);
    EXPECT_NE(Values().objReport, nullptr);

    // No printer: the print dialog offers a PDF file in place of the
    // printer; declined, nothing is printed, and still no window.
    auto none = reporttest::noPrinter();
    DialogScript script;
    script.answerModal(QDialog::Rejected);
    // A declined print dialog makes PreviewReport return false.
    EXPECT_FALSE(PreviewReport(false, QString(), true));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("dlgPrint"));
    EXPECT_NE(Values().objReport, nullptr);
}

TEST(PreviewReport, APreviewShowsTheReportAndClosingItLetsTheReportGo)
{
    reporttest::ServiceFixture fx;
    LoadReport(fx.standardReport(), {QStringLiteral("12/01/2026"), QStringLiteral("12/31/2026"), QStringLiteral("Iloilo"),
                                     QStringLiteral("ST. JUDE")});
    DialogScript script;
    QStringList seen;
    // The viewer is shown modally, so its checks run inside the handler while it is open;
    // accepting it closes it.
    script.answerModal([&](QDialog& d) {
        auto& viewer = static_cast<frmReportViewer&>(d);
        EXPECT_TRUE(viewer.ShowGroupTree);
        EXPECT_FALSE(viewer.DirectPrint);
        seen = viewer.document()->pageLines(0);
        // Maximised, and the whole work area even where nothing maximises it.
        EXPECT_TRUE(viewer.windowState() & Qt::WindowMaximized);
        // The normal geometry equals the work area, so a window that is not maximised still fills
        // the screen.
        EXPECT_EQ(viewer.normalGeometry(), viewer.screen()->availableGeometry());
        return int(QDialog::Accepted);
    });
    PreviewReport(true, QStringLiteral("Income Report"), false);
    ASSERT_EQ(script.shown(DialogKind::Modal).size(), 1u);
    EXPECT_EQ(script.shown(DialogKind::Modal)[0].text, QStringLiteral("frmReportViewer"));
    EXPECT_EQ(script.shown(DialogKind::Modal)[0].title, QStringLiteral("Income Report"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ST. JUDE"), QStringLiteral("From 12/01/2026 to 12/31/2026")}));
    EXPECT_EQ(Values().objReport, nullptr);
    // Once the window has closed, objReport is gone and the subreport loader throws ReportError.
    EXPECT_THROW(LoadSubReport_SA(QStringLiteral("HospitalBill"), {}), platform::report::ReportError)
        << "after the window closed there is no report for a subreport loader";
}

TEST(ShowReportViewer, WithDirectPrintTheWindowPrintsAsItLoads)
{
    reporttest::ServiceFixture fx;
    LoadReport(fx.standardReport(), {});
    const QString pdf = fx.path(QStringLiteral("onload.pdf"));
    auto printer = reporttest::printToFile(pdf);
    DialogScript script;
    script.answerModal(QDialog::Accepted);
    // The window itself is the only modal shown, titled with the second argument, and it prints
    // while it loads.
    ShowReportViewer(false, QStringLiteral("Radiology Test"), true);
    EXPECT_EQ(reporttest::pdfPageCount(pdf), 1);
    ASSERT_EQ(script.shown().size(), 1u) << "the window, and no print dialog";
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Radiology Test"));
    EXPECT_EQ(Values().objReport, nullptr);
}

namespace {

// A listing long enough to be prepared in the background.
std::unique_ptr<platform::report::Report> longListing(int rows)
{
    auto r = platform::report::Report::fromText(R"({"format": "rehabmed-report/1", "title": "Listing",
        "query": "SELECT Item FROM charges",
        "bands": {"detail": {"height": 5, "elements": [{"type": "field", "column": "Item", "width": 40}]}}})",
                                                QStringLiteral("Listing.RPT"));
    // The query runner returns generated rows "ITEM 0" to "ITEM n-1" for any query, so no database
    // is needed and the row count sets the report's length.
    r->setQueryRunner([rows](const QString&, const QVariantList&) {
        platform::RowSet rs({QStringLiteral("Item")});
        for (int i = 0; i < rows; ++i)
            rs.appendRow({QStringLiteral("ITEM %1").arg(i)});
        return rs;
    });
    return r;
}

} // namespace

TEST(frmReportViewer, ALongReportIsPreparedBehindAProgressBarAndThenShown)
{
    reporttest::ServiceFixture fx;
    // 5000 rows make the report long enough to be prepared in the background; 10 rows, used below,
    // are laid out at once.
    auto report = longListing(5000);
    frmReportViewer v;
    v.show();
    DialogScript script;
    v.setReport(*report);
    ASSERT_TRUE(v.isPreparing());
    EXPECT_TRUE(v.prgRender->isVisible());
    EXPECT_TRUE(v.cmdCancel->isVisible());
    // The preview shows no pages until the prepared document is ready.
    EXPECT_EQ(v.rptViewer->pageCount(), 0) << "no pages shown before they are ready";
    reporttest::waitWhilePreparing(v);
    ASSERT_NE(v.document(), nullptr) << script.texts().join(u'|').toStdString();
    EXPECT_GT(v.document()->pageCount(), 50);
    EXPECT_EQ(v.document()->pageLines(0).value(0), QStringLiteral("ITEM 0"));
    EXPECT_EQ(v.rptViewer->pageCount(), v.document()->pageCount());
    EXPECT_FALSE(v.prgRender->isVisible());
    EXPECT_FALSE(v.cmdCancel->isVisible());
    EXPECT_TRUE(v.isVisible());

    // A short one is laid out at once.
    auto small = longListing(10);
    frmReportViewer w;
    w.setReport(*small);
    EXPECT_FALSE(w.isPreparing());
    ASSERT_NE(w.document(), nullptr);
}

TEST(frmReportViewer, CancelStopsAReportBeingPreparedAndClosesTheWindow)
{
    reporttest::ServiceFixture fx;
    // 200000 rows keep the preparation running long enough for the cancel to arrive mid-way.
    auto report = longListing(200000);
    frmReportViewer v;
    v.show();
    DialogScript script;
    v.setReport(*report);
    ASSERT_TRUE(v.isPreparing());
    v.cmdCancel_Click();
    reporttest::waitWhilePreparing(v);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.document(), nullptr);
    EXPECT_TRUE(script.shown().empty()) << "a cancel is not an error";
}
