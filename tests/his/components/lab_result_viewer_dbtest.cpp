// The laboratory result viewer over the test hospital: it shows a request's
// exams under the header it was given, prints them first when asked, and
// shows nothing for a request that is not the patient's.
#include "his/components/LabResultViewer.h"
#include "SourceDir.h"
#include "his/db/demo/DemoCases.h"
#include "platform/report/PrinterSource.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "testkit/TestDatabase.h"

#include <QDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

using his::components::LabResultViewer;
using platform::ui::DialogScript;
using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
namespace cases = his::db::demo::cases;

namespace {

class LabResultViewerTest : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        // The OpenIcu patient must have exactly two result rows. The first by RequestNum supplies
        // the request and hospital number the viewer is given.
        const platform::RowSet r = conn().query(
            QStringLiteral("SELECT RequestNum, HospNum FROM laboratory.tbLabResult WHERE IdNum = ? ORDER BY RequestNum"),
            {QString::fromLatin1(cases::OpenIcu)});
        ASSERT_EQ(r.rowCount(), 2);
        viewer.REQUESTNUM = r.text(0, 0);
        viewer.HospitalNumber = r.text(0, 1);
        viewer.IDNumber = QString::fromLatin1(cases::OpenIcu);
        viewer.PatientName = QStringLiteral("D'ANGELO, MARIA LUZ");
        viewer.RoomNumber = QStringLiteral("ICU-1");
        viewer.StationID = QStringLiteral("ER");
        viewer.SQLConnection = &conn();
        // The report layout is taken from the source tree; printing renders this file.
        viewer.ReportFile = QStringLiteral(REHABMED_SOURCE_DIR "/reports/LabResults.rpt");
    }
    LabResultViewer viewer;
};

TEST_F(LabResultViewerTest, ShowsTheRequestsExamsUnderTheHeaderItWasGiven)
{
    DialogScript script;
    QStringList header;
    int exams = 0;
    script.answerModal([&](QDialog& window) {
        // The eight header labels, lblHeader(0) to lblHeader(7), are read in index order.
        for (int i = 0; i < 8; ++i)
            header << window.findChild<QLabel*>(QStringLiteral("lblHeader(%1)").arg(i))->text();
        const auto* grid = window.findChild<platform::ui::FlexGrid*>(QStringLiteral("grdResults"));
        // Row 0 of the grid is its header, so Rows() - 1 counts the exams listed.
        exams = grid->Rows() - 1;
        // Column 4 of the first exam row holds the result text.
        EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("Within normal limits."));
        return int(QDialog::Accepted);
    });
    viewer.Show_Results();
    EXPECT_EQ(exams, 2);
    // Labels 4 and 5 stay blank. Label 6 shows the request number and label 7 shows StationID
    // "ER".
    EXPECT_EQ(header, (QStringList{viewer.PatientName, viewer.HospitalNumber, viewer.IDNumber, viewer.RoomNumber,
                                   QString(), QString(), viewer.REQUESTNUM, QStringLiteral("ER")}));
}

TEST_F(LabResultViewerTest, AutoPrintPrintsBeforeShowingAndToAFileWithoutAPrinter)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lab.pdf"));
    {
        // The override routes printing to the PDF file while the block lasts. The closing brace
        // ends it before the next part installs another override.
        platform::report::PrinterOverride toFile([&] { return platform::report::pdfPrinter(pdf); });
        viewer.AutoPrint = true;
        DialogScript script;
        // The only modal answered here is the result window, because with AutoPrint the printing
        // needs no dialog.
        script.answerModal(QDialog::Accepted);
        viewer.Show_Results();
    }
    // A non-empty file shows the print ran before the window was answered.
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // No printer: the print dialog offers a PDF file instead.
    platform::report::PrinterOverride none([] { return std::unique_ptr<QPrinter>(); });
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    DialogScript script;
    // The first modal is the print dialog. Its printer must already be set to PDF output, and the
    // test chooses the file name.
    script.answerModal([&](QDialog& d) {
        QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
        EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
        printer->setOutputFileName(saved);
        return int(QDialog::Accepted);
    });
    // The second modal is the result window itself.
    script.answerModal(QDialog::Accepted);
    viewer.Show_Results();
    // Exactly two modals were shown, and the first one's title mentions that there is no printer.
    ASSERT_EQ(script.shown(DialogKind::Modal).size(), 2u);
    EXPECT_TRUE(script.shown(DialogKind::Modal)[0].title.contains(QStringLiteral("no printer")));
    EXPECT_GT(QFileInfo(saved).size(), 0);
}

TEST_F(LabResultViewerTest, ARequestThatIsNotThePatientsOrNoRequestShowsNothing)
{
    // The first case is another patient's ID with OpenIcu's request number, and the second is a
    // blank request number. Each shows exactly one message box, answered OK, and nothing else.
    for (const auto& [idNum, request] : {std::pair{QString::fromLatin1(cases::OpenWardA), viewer.REQUESTNUM},
                                         std::pair{viewer.IDNumber, QStringLiteral("   ")}}) {
        viewer.IDNumber = idNum;
        viewer.REQUESTNUM = request;
        DialogScript script;
        script.answer(MsgBoxResult::OK);
        viewer.Show_Results();
        EXPECT_EQ(script.shown().size(), 1u);
    }
}

} // namespace
