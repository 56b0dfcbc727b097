// The result print: PTResult.RPT with its five values lays out the stored
// note of a request as the department hands it out; the notes window's
// Print always shows it in the viewer, and shows what is stored, not what
// is typed and not saved. REHABMED_REPORT_PNG=<file> saves the page.
#include "notes_support.h"

#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "results/notes/frmRehabNotes_Qorin.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "shared/report/frmReportViewer.h"

#include <QPlainTextEdit>

using namespace notes_test;

namespace {

class ResultPrint : public NotesDb {
protected:
    // A note of request PT5015 with every section and three codes.
    void storeNote()
    {
        his::db::clinical_area::sp_Save_PT_RehabNotes(
            conn(), kLaurelHosp, kLaurelAdm, kLaurelExam, kLaurelSlip, QStringLiteral("295"),
            QDateTime(QDate(2026, 12, 14), QTime(14, 30)),
            QStringLiteral("Referred by Dr. O'NEIL for right shoulder pain.\nPain 6/10 on elevation."),
            {QStringLiteral("M01"), QStringLiteral("M04"), QStringLiteral("M10")},
            QStringLiteral("Tolerated the session well."), QStringLiteral("Continue the present program."), employee(),
            QStringLiteral("Discharged improved; home program given."), kLaurelRequest);
        conn().exec(QStringLiteral("UPDATE clinical_area.tbptlogbook SET ResultDate = ? WHERE requestnum = ?"),
                    {QDateTime(QDate(2026, 12, 14), QTime(14, 31)), kLaurelRequest});
    }
    // The result print of request PT5015, as the notes window opens it.
    platform::report::Report* openResultPrint()
    {
        const auto& v = shared::Values();
        shared::LoadReport_ClinicalArea(shared::ReportPath(QStringLiteral("PTResult.RPT")),
                                        {v.strCompanyName, v.strCompanyAddress, v.strPhoneNum,
                                         QStringLiteral("Physical Therapy Result"), kLaurelRequest});
        return shared::OpenReport();
    }
    void TearDown() override
    {
        shared::ReleaseReport();
        NotesDb::TearDown();
    }
};

TEST_F(ResultPrint, ThePageOfAStoredNote)
{
    storeNote();
    platform::report::Report* report = openResultPrint();
    ASSERT_NE(report, nullptr);
    report->setPrintTime(QDateTime(QDate(2026, 12, 14), QTime(15, 0)));
    const platform::report::Document doc = report->run();
    ASSERT_EQ(doc.pageCount(), 1);
    if (const QString png = qEnvironmentVariable("REHABMED_REPORT_PNG"); !png.isEmpty())
        EXPECT_TRUE(platform::report::renderPage(doc, 0, 110).save(png)) << png.toStdString();
    const QStringList lines = doc.pageLines(0);
    const auto at = [&](const QString& line) {
        const int i = int(lines.indexOf(line));
        EXPECT_GE(i, 0) << line.toStdString() << "\n" << lines.join(u'\n').toStdString();
        return i;
    };
    EXPECT_EQ(lines.first(), QStringLiteral("ST. JUDE REHABILITATION HOSPITAL"));
    const int title = at(QStringLiteral("Physical Therapy Result"));
    at(QStringLiteral("Tel. No. (033) 320-1234"));
    const int patient = at(QStringLiteral("Patient: LAUREL, PATRICIA CO Hospital No.: 0000006"));
    at(QStringLiteral("Adm./Visit No.: 100006 IN-PATIENT Room: 306 Request No.: PT5015"));
    at(QStringLiteral("Exam: INFRARED THERAPY Ref. No.: C1005P"));
    at(QStringLiteral("Doctor: DR. LEONORA MAGSAYSAY Sex: FEMALE"));
    at(QStringLiteral("Requested: 12/12/2026 04:00 PM Note date: 12/14/2026 02:30 PM Result date: 12/14/2026"));
    const int initial = at(QStringLiteral("INITIAL EVALUATION"));
    // The note's two lines, as the page's text reads them.
    at(QStringLiteral("Referred by Dr. O'NEIL for right shoulder pain. Pain 6/10 on elevation."));
    const int progress = at(QStringLiteral("PROGRESS NOTES"));
    const int endorsements = at(QStringLiteral("ENDORSEMENTS"));
    const int discharge = at(QStringLiteral("DISCHARGE NOTE"));
    at(QStringLiteral("Discharged improved; home program given."));
    const int management = at(QStringLiteral("MANAGEMENT"));
    const int first = at(QStringLiteral("M01 HOT MOIST PACK, 20 MINUTES"));
    const int last = at(QStringLiteral("M10 HOME EXERCISE PROGRAM"));
    EXPECT_LT(title, patient);
    EXPECT_LT(patient, initial);
    EXPECT_LT(initial, progress);
    EXPECT_LT(progress, endorsements);
    EXPECT_LT(endorsements, discharge);
    EXPECT_LT(discharge, management);
    EXPECT_LT(management, first);
    EXPECT_LT(first, last);
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Printed 12/14/2026 03:00 PM")));
}

// An initial evaluation of some 8,000 characters runs on to the next page:
// every word is printed once, in order, under the page header on each page
// and above the footer. REHABMED_REPORT_PDF=<file> writes the PDF.
TEST_F(ResultPrint, ALongInitialEvaluationRunsOnOverThePagesWhole)
{
    QStringList words;
    QString note;
    for (int i = 1; i <= 615; ++i) {
        words << QStringLiteral("evaluated%1").arg(i, 3, 10, QLatin1Char('0'));
        note += words.last() + (i % 50 == 0 ? QStringLiteral(".\n") : QStringLiteral(" "));
    }
    ASSERT_GE(note.size(), 8000);
    his::db::clinical_area::sp_Save_PT_RehabNotes(
        conn(), kLaurelHosp, kLaurelAdm, kLaurelExam, kLaurelSlip, QStringLiteral("295"),
        QDateTime(QDate(2026, 12, 14), QTime(14, 30)), note, {QStringLiteral("M01")}, QStringLiteral("Tolerated well."),
        QString(), employee(), QStringLiteral("Discharged improved."), kLaurelRequest);
    platform::report::Report* report = openResultPrint();
    ASSERT_NE(report, nullptr);
    const platform::report::Document doc = report->run();
    if (const QString pdf = qEnvironmentVariable("REHABMED_REPORT_PDF"); !pdf.isEmpty())
        platform::report::PdfExporter::write(doc, pdf);
    ASSERT_GE(doc.pageCount(), 2);

    const qreal footerTop = doc.page.size.height() - 12 - 6;
    QStringList printed;
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList lines = doc.pageLines(p);
        EXPECT_EQ(lines.first(), QStringLiteral("ST. JUDE REHABILITATION HOSPITAL")) << "the page header on every page";
        for (const auto& item : doc.pages[size_t(p)].items)
            if (item.kind == platform::report::PageItem::Text && item.text.contains(QStringLiteral("evaluated")))
                EXPECT_LE(item.rect.bottom(), footerTop + 0.01) << "clear of the footer";
        for (const QString& line : lines)
            for (const QString& w : line.split(u' ', Qt::SkipEmptyParts))
                if (w.startsWith(QStringLiteral("evaluated")))
                    printed << QString(w).remove(u'.');
    }
    EXPECT_EQ(printed.size(), words.size());
    EXPECT_EQ(printed, words) << "every word once, in order";
    EXPECT_TRUE(doc.pageText(doc.pageCount() - 1).contains(QStringLiteral("DISCHARGE NOTE")));
}

TEST_F(ResultPrint, PrintShowsTheStoredNoteNotTheUnsavedTextAlsoWithDirectPrintOn)
{
    storeNote();
    shared::Values().blnIsDirectPrint = true;
    results::RehabNoteContext note = results::RehabNoteContext::fromRow(
        his::db::clinical_area::sp_Search_PTPatientInfo(conn(), kLaurelHosp, kLaurelAdm, kLaurelSlip, kLaurelRequest), 0);
    results::frmRehabNotes_Qorin form;
    form.setNote(note);
    form.show();
    form.txtInitial->setPlainText(QStringLiteral("AN UNSAVED EDIT"));
    QStringList printed;
    script().answerModal([&](QDialog& d) {
        auto& viewer = static_cast<shared::frmReportViewer&>(d);
        EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Result Printing"));
        EXPECT_FALSE(viewer.ShowGroupTree);
        if (viewer.document())
            printed = viewer.document()->pageLines(0);
        return int(QDialog::Rejected);
    });
    form.cmdPrint_Click();
    EXPECT_TRUE(printed.join(u' ').contains(QStringLiteral("Referred by Dr. O'NEIL for right shoulder pain.")));
    EXPECT_FALSE(printed.join(u' ').contains(QStringLiteral("AN UNSAVED EDIT")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.txtInitial->toPlainText(), QStringLiteral("AN UNSAVED EDIT"));
}

} // namespace
