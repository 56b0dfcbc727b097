// The result print: PTResult.RPT with its five values lays out the stored
// note of a request as the department hands it out; the notes window's
// Print always shows it in the viewer, and shows what is stored, not what
// is typed and not saved. REHABMED_REPORT_PNG=<file> saves the page.
#include "notes_support.h"

#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/XlsxExporter.h"
#include "results/notes/frmRehabNotes_Qorin.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "shared/report/frmReportViewer.h"

#include "testkit/PdfReader.h"
#include "testkit/WorkbookReader.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace notes_test;

namespace {

class ResultPrint : public NotesDb {
protected:
    // A note of request PT5015 with every section and three codes.
    void storeNote()
    {
        // Saves a note for LAUREL's request PT5015 with doctor 295, a note date of 12/14/2026
        // 14:30, a two-line initial evaluation and codes M01, M04 and M10; the last argument is
        // what StoredRehabNoteOf reads back for the same keys.
        his::db::clinical_area::sp_Save_PT_RehabNotes(
            conn(), kLaurelHosp, kLaurelAdm, kLaurelExam, kLaurelSlip, QStringLiteral("295"),
            QDateTime(QDate(2026, 12, 14), QTime(14, 30)),
            QStringLiteral("Referred by Dr. O'NEIL for right shoulder pain.\nPain 6/10 on elevation."),
            {QStringLiteral("M01"), QStringLiteral("M04"), QStringLiteral("M10")},
            QStringLiteral("Tolerated the session well."), QStringLiteral("Continue the present program."), employee(),
            QStringLiteral("Discharged improved; home program given."), kLaurelRequest,
            his::db::clinical_area::StoredRehabNoteOf(conn(), kLaurelAdm, kLaurelSlip, kLaurelExam, kLaurelRequest));
        // The result date is set directly in the logbook so the page can show "Result date:
        // 12/14/2026".
        conn().exec(QStringLiteral("UPDATE clinical_area.tbptlogbook SET ResultDate = ? WHERE requestnum = ?"),
                    {QDateTime(QDate(2026, 12, 14), QTime(14, 31)), kLaurelRequest});
    }
    // The result print of request PT5015, as the notes window opens it.
    platform::report::Report* openResultPrint()
    {
        const auto& v = shared::Values();
        // The five values, in order: company name, address, phone, title and request number;
        // OpenReport returns null when the report cannot be opened, which the tests assert
        // against.
        shared::LoadReport_ClinicalArea(shared::ReportPath(QStringLiteral("PTResult.RPT")),
                                        {v.strCompanyName, v.strCompanyAddress, v.strPhoneNum,
                                         QStringLiteral("Physical Therapy Result"), kLaurelRequest});
        return shared::OpenReport();
    }
    void TearDown() override
    {
        // The open report is released before the base teardown ends the database test.
        shared::ReleaseReport();
        NotesDb::TearDown();
    }
};

TEST_F(ResultPrint, ThePageOfAStoredNote)
{
    storeNote();
    platform::report::Report* report = openResultPrint();
    ASSERT_NE(report, nullptr);
    // A fixed print time makes the footer read "Printed 12/14/2026 03:00 PM".
    report->setPrintTime(QDateTime(QDate(2026, 12, 14), QTime(15, 0)));
    const platform::report::Document doc = report->run();
    ASSERT_EQ(doc.pageCount(), 1);
    if (const QString png = qEnvironmentVariable("REHABMED_REPORT_PNG"); !png.isEmpty())
        EXPECT_TRUE(platform::report::renderPage(doc, 0, 110).save(png)) << png.toStdString();
    const QStringList lines = doc.pageLines(0);
    // Returns the index of the exact line, or -1 after failing with the whole page in the message;
    // the order checks below compare these indexes.
    const auto at = [&](const QString& line) {
        const int i = int(lines.indexOf(line));
        EXPECT_GE(i, 0) << line.toStdString() << "\n" << lines.join(u'\n').toStdString();
        return i;
    };
    EXPECT_EQ(lines.first(), QStringLiteral("ST. JUDE REHABILITATION HOSPITAL"));
    const int title = at(QStringLiteral("Physical Therapy Result"));
    at(QStringLiteral("Tel. No. (033) 320-1234"));
    const int patient = at(QStringLiteral("Patient: LAUREL, PATRICIA CO Request No.: PT5015"));
    at(QStringLiteral("Exam: INFRARED THERAPY Hospital No.: 0000006"));
    at(QStringLiteral("Adm./Visit No.: 100006 IN-PATIENT Room: 306 Ref. No.: C1005P"));
    at(QStringLiteral("Doctor: DR. LEONORA MAGSAYSAY Sex: FEMALE"));
    // The request stored at 16:00 on 12/12/2026 reads in 12-hour form as "12/12/2026 04:00 PM".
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
    // Title, patient block and the sections follow one another in this order, and the codes come
    // after MANAGEMENT.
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
    // Words run from evaluated001 to evaluated615, each 12 characters; after every 50th comes
    // ".\n", otherwise a space: 615 × 13 + 12 = 8007 characters, which passes the check below.
    for (int i = 1; i <= 615; ++i) {
        words << QStringLiteral("evaluated%1").arg(i, 3, 10, QLatin1Char('0'));
        note += words.last() + (i % 50 == 0 ? QStringLiteral(".\n") : QStringLiteral(" "));
    }
    ASSERT_GE(note.size(), 8000);
    his::db::clinical_area::sp_Save_PT_RehabNotes(
        conn(), kLaurelHosp, kLaurelAdm, kLaurelExam, kLaurelSlip, QStringLiteral("295"),
        QDateTime(QDate(2026, 12, 14), QTime(14, 30)), note, {QStringLiteral("M01")}, QStringLiteral("Tolerated well."),
        QString(), employee(), QStringLiteral("Discharged improved."), kLaurelRequest,
        his::db::clinical_area::StoredRehabNoteOf(conn(), kLaurelAdm, kLaurelSlip, kLaurelExam, kLaurelRequest));
    platform::report::Report* report = openResultPrint();
    ASSERT_NE(report, nullptr);
    const platform::report::Document doc = report->run();
    if (const QString pdf = qEnvironmentVariable("REHABMED_REPORT_PDF"); !pdf.isEmpty())
        platform::report::PdfExporter::write(doc, pdf);
    ASSERT_GE(doc.pageCount(), 2);

    // Evaluation text must end above this line on every page; the 0.01 allows for rounding in the
    // layout.
    const qreal footerTop = doc.page.size.height() - 12 - 6;
    QStringList printed;
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList lines = doc.pageLines(p);
        EXPECT_EQ(lines.first(), QStringLiteral("ST. JUDE REHABILITATION HOSPITAL")) << "the page header on every page";
        for (const auto& item : doc.pages[size_t(p)].items)
            if (item.kind == platform::report::PageItem::Text && item.text.contains(QStringLiteral("evaluated")))
                EXPECT_LE(item.rect.bottom(), footerTop + 0.01) << "clear of the footer";
        // Page lines are split into words and the periods removed, so "evaluated050." matches
        // words[49].
        for (const QString& line : lines)
            for (const QString& w : line.split(u' ', Qt::SkipEmptyParts))
                if (w.startsWith(QStringLiteral("evaluated")))
                    printed << QString(w).remove(u'.');
    }
    EXPECT_EQ(printed.size(), words.size());
    EXPECT_EQ(printed, words) << "every word once, in order";
    EXPECT_TRUE(doc.pageText(doc.pageCount() - 1).contains(QStringLiteral("DISCHARGE NOTE")));
}

// A note of several pages names its patient and its request on every page
// a reader of the PDF turns to, the page of the signatures too; its workbook
// says whose note it is, under the note's own headings, each text once, the
// management codes one a line, and a note without codes keeps its texts.
TEST_F(ResultPrint, EveryPageAndTheWorkbookOfALongNoteSayWhoseNoteItIs)
{
    QString evaluation;
    for (int i = 1; i <= 700; ++i)
        evaluation += QStringLiteral("observed%1 ").arg(i, 3, 10, QLatin1Char('0'));
    const QStringList codes = {QStringLiteral("M01"), QStringLiteral("M04"), QStringLiteral("M10")};
    for (const QStringList& withCodes : {codes, QStringList()}) {
        SCOPED_TRACE(withCodes.size());
        // Ten code slots; the ones not copied stay empty strings, so the second pass saves a note
        // with no codes.
        std::array<QString, 10> management;
        std::copy(withCodes.begin(), withCodes.end(), management.begin());
        his::db::clinical_area::sp_Save_PT_RehabNotes(
            conn(), kLaurelHosp, kLaurelAdm, kLaurelExam, kLaurelSlip, QStringLiteral("295"),
            QDateTime(QDate(2026, 12, 14), QTime(14, 30)), evaluation.trimmed(), management, QStringLiteral("Tolerated well."),
            QStringLiteral("Continue the program."), employee(), QStringLiteral("Discharged improved."), kLaurelRequest,
            his::db::clinical_area::StoredRehabNoteOf(conn(), kLaurelAdm, kLaurelSlip, kLaurelExam, kLaurelRequest));
        const platform::report::Document doc = openResultPrint()->run();
        ASSERT_GE(doc.pageCount(), 2);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("note.pdf"));
        platform::report::PdfExporter::write(doc, pdf);
        ASSERT_EQ(testkit::pdfPages(pdf).size(), doc.pageCount());
        // pagesLacking names each PDF page missing either text; an empty list means every page has
        // both.
        EXPECT_EQ(testkit::pagesLacking(pdf, {QStringLiteral("Patient: LAUREL, PATRICIA CO"), QStringLiteral("Request No.: PT5015")}),
                  QStringList());

        const QString book = dir.filePath(QStringLiteral("note.xlsx"));
        (void)platform::report::XlsxExporter::write(doc, book);
        const auto lines = testkit::Workbook::read(book);
        ASSERT_EQ(lines.error(), QString());
        EXPECT_EQ(lines.rowTexts(0), (QStringList{QStringLiteral("Request No."), QStringLiteral("Initial Evaluation"),
                                                  QStringLiteral("Progress Notes"), QStringLiteral("Endorsements"),
                                                  QStringLiteral("Discharge Note"), QStringLiteral("Code"), QStringLiteral("Management")}));
        // One header row plus a row per code, at least one: three codes give 4 rows, no codes 2.
        EXPECT_EQ(lines.rowCount(), 1 + std::max<int>(1, int(withCodes.size())));
        int evaluations = 0;
        for (int row = 1; row < lines.rowCount(); ++row) {
            EXPECT_EQ(lines.rowTexts(row).value(0), kLaurelRequest);
            // A cell may be absent, so it is checked before its value; the evaluation must appear
            // on exactly one row.
            evaluations += lines.cell(row, 1) && lines.cell(row, 1)->value == evaluation.trimmed();
            if (!withCodes.isEmpty())
                EXPECT_EQ(lines.rowTexts(row).value(5), withCodes[row - 1]);
        }
        EXPECT_EQ(evaluations, 1) << "the evaluation once";
        EXPECT_EQ(lines.rowTexts(1).value(4), QStringLiteral("Discharged improved."));
        const auto heading = testkit::Workbook::read(book, QStringLiteral("Heading"));
        ASSERT_EQ(heading.error(), QString());
        QStringList said;
        for (int row = 0; row < heading.rowCount(); ++row)
            said << heading.rowTexts(row).join(u' ');
        EXPECT_TRUE(said.contains(QStringLiteral("Patient: LAUREL, PATRICIA CO"))) << said.join(u'|').toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Request No.: PT5015"))) << said.join(u'|').toStdString();
        // Released each pass, because the next pass opens the report again after saving a new
        // note.
        shared::ReleaseReport();
    }
}

// An initial evaluation of one line to some three pages begins on page 1
// under the exam and runs on: a longer one never takes fewer pages, and the
// PDF has the pages the layout has. REHABMED_REPORT_PDF_DIR=<folder> writes
// the PDF of each length there as initial-<lines>.pdf.
TEST_F(ResultPrint, AnInitialEvaluationOfAnyLengthBeginsOnPage1AndALongerOneNeverTakesFewerPages)
{
    const QString folder = qEnvironmentVariable("REHABMED_REPORT_PDF_DIR");
    QTemporaryDir dir;
    int pagesBefore = 0;
    // Lengths step by 7 below 30 and by 1 after that: 1, 8, 15, 22, 29, 36, then 37 through 130.
    for (int lines = 1; lines <= 130; lines += lines < 30 ? 7 : 1) {
        SCOPED_TRACE(lines);
        QStringList typed;
        for (int i = 1; i <= lines; ++i)
            typed << QStringLiteral("Line %1 of the initial evaluation.").arg(i, 3, 10, QLatin1Char('0'));
        his::db::clinical_area::sp_Save_PT_RehabNotes(
            conn(), kLaurelHosp, kLaurelAdm, kLaurelExam, kLaurelSlip, QStringLiteral("295"),
            QDateTime(QDate(2026, 12, 14), QTime(14, 30)), typed.join(u'\n'),
            {QStringLiteral("M01"), QStringLiteral("M04"), QStringLiteral("M10")}, QStringLiteral("Tolerated the session well."),
            QStringLiteral("Continue the present program."), employee(), QStringLiteral("Discharged improved; home program given."),
            kLaurelRequest, his::db::clinical_area::StoredRehabNoteOf(conn(), kLaurelAdm, kLaurelSlip, kLaurelExam, kLaurelRequest));
        const platform::report::Document doc = openResultPrint()->run();
        EXPECT_GE(doc.pageCount(), pagesBefore) << "a longer evaluation never takes fewer pages";
        // Remembered for the next length, so the page count may only stay or grow.
        pagesBefore = doc.pageCount();
        const QString page1 = doc.pageText(0);
        EXPECT_TRUE(page1.contains(QStringLiteral("INITIAL EVALUATION")) && page1.contains(QStringLiteral("Line 001 ")))
            << doc.pageLines(0).join(u'|').toStdString();
        QStringList printed;
        // Static so the pattern is built once; globalMatch over each page in turn collects the
        // typed lines in page order.
        static const QRegularExpression typedLine(QStringLiteral("Line \\d{3} of the initial evaluation\\."));
        for (int p = 0; p < doc.pageCount(); ++p)
            for (auto it = typedLine.globalMatch(doc.pageText(p)); it.hasNext();)
                printed << it.next().captured();
        EXPECT_EQ(printed, typed) << "every line once, in order";
        // Only 40, 50 and so on up to 130 are multiples of 10, so those lengths are written;
        // without a folder each overwrites the same temporary file.
        if (lines % 10 == 0) {
            const QString pdf = folder.isEmpty() ? dir.filePath(QStringLiteral("initial.pdf"))
                                                 : QDir(folder).filePath(QStringLiteral("initial-%1.pdf").arg(lines));
            platform::report::PdfExporter::write(doc, pdf);
            const QStringList pages = testkit::pdfPages(pdf);
            ASSERT_EQ(pages.size(), doc.pageCount());
            EXPECT_TRUE(pages.first().contains(QStringLiteral("INITIAL EVALUATION")));
        }
        shared::ReleaseReport();
        // Stops at the first failing length rather than repeating its failures for every longer
        // one.
        if (HasFailure())
            return;
    }
}

TEST_F(ResultPrint, PrintShowsTheStoredNoteNotTheUnsavedTextAlsoWithDirectPrintOn)
{
    storeNote();
    // Direct print is on, yet Print must still open the viewer.
    shared::Values().blnIsDirectPrint = true;
    results::RehabNoteContext note = results::RehabNoteContext::fromRow(
        his::db::clinical_area::sp_Search_PTPatientInfo(conn(), kLaurelHosp, kLaurelAdm, kLaurelSlip, kLaurelRequest), 0);
    results::frmRehabNotes_Qorin form;
    form.setNote(note);
    form.show();
    // Typed into the window but never saved, so it must not reach the print.
    form.txtInitial->setPlainText(QStringLiteral("AN UNSAVED EDIT"));
    QStringList printed;
    // The viewer's document may be null, so the lines are read only when it exists; returning
    // Rejected closes the viewer.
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
    // The notes window stays open and keeps the unsaved text after printing.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.txtInitial->toPlainText(), QStringLiteral("AN UNSAVED EDIT"));
}

} // namespace
