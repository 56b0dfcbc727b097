// The chart window's VIEW page as a user walks it: the window opened on a
// demo admission, the x-ray page's Refresh, a clicked row and its
// interpretation, Print on a computer without a printer, and a laboratory
// request opened in the viewer. REHABMED_SCREENSHOT=/tmp/x.png saves the
// window after the row was clicked.
#include "chart_support.h"

#include "chart/clinical/results/ResultsPage.h"
#include "charging/chart/frmFinal.h"
#include "his/components/LabResultViewer.h"
#include "his/components/NurseResults.h"
#include "his/db/demo/DemoCases.h"
#include "platform/report/PrinterSource.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>

using namespace chart_test;
using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
namespace cases = his::db::demo::cases;

namespace {

TEST_F(ChartDb, TheViewPageReadsAndShowsAResultPrintsItAndOpensALaboratoryRequest)
{
    his::components::NurseResults results;
    his::components::LabResultViewer viewer;
    viewer.ReportFile = shared::ReportPath(QStringLiteral("LabResults.rpt"));
    shared::Values().objNurseResults = &results;
    shared::Values().objLabResultViewer = &viewer;
    platform::report::PrinterOverride noPrinter([] { return std::unique_ptr<QPrinter>(); });

    charging::chart::frmFinal& w = open(QString::fromLatin1(cases::OpenIcu));
    w.SSTab1->setTabEnabled(1, true);
    w.SSTab1->setCurrentIndex(1);
    w.tabSSTab1->setCurrentIndex(0);
    chart::clinical::results::ResultsPage& page = *w.resultsPage;
    ASSERT_EQ(w.tabSSTab2, page.tabSSTab2);
    EXPECT_EQ(page.tabSSTab2->currentIndex(), 0);
    EXPECT_TRUE(page.mshflexXray->TextMatrix(1, 1).isEmpty()) << "the x-ray page is read on request";

    page.cmdResultX[0]->click();
    ASSERT_EQ(page.mshflexXray->Rows(), 2);
    page.mshflexXray->setRow(1);
    emit page.mshflexXray->Click();
    EXPECT_EQ(page.lblXrayInfo[6]->text(), page.mshflexXray->TextMatrix(1, 1));
    EXPECT_FALSE(page.txtXrayInterp->toPlainText().isEmpty());
    if (const QString png = qEnvironmentVariable("REHABMED_SCREENSHOT"); !png.isEmpty()) {
        w.resize(1300, 760);
        w.show();
        EXPECT_TRUE(w.grab().save(png)) << png.toStdString();
    }

    QString caption;
    script->answerModal([&](QDialog& d) {
        caption = d.windowTitle();
        return int(QDialog::Rejected);
    });
    script->answerModal(QDialog::Rejected);  // no printer: the print dialog offers a PDF file
    page.cmdResultX[2]->click();
    EXPECT_EQ(caption, QStringLiteral("Radiology Test"));
    ASSERT_NE(script->last(), nullptr);
    EXPECT_TRUE(script->last()->title.contains(QStringLiteral("no printer"))) << script->last()->title.toStdString();

    page.tabSSTab2->setCurrentIndex(3);
    ASSERT_TRUE(page.cmdLabView->isEnabled());
    int exams = 0;
    script->answerModal(QDialog::Rejected);  // the viewer prints first: no printer, the PDF file is declined
    script->answerModal([&](QDialog& d) {
        exams = d.findChild<platform::ui::FlexGrid*>(QStringLiteral("grdResults"))->Rows() - 1;
        return int(QDialog::Accepted);
    });
    page.cmdLabView->click();
    EXPECT_EQ(exams, 2);
    EXPECT_EQ(viewer.IDNumber, QString::fromLatin1(cases::OpenIcu));
    EXPECT_EQ(viewer.PatientName, w.txtPatient->text());
    EXPECT_FALSE(viewer.PatientName.isEmpty());
}

} // namespace
