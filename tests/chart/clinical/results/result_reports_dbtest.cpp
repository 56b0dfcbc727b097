// The report files of the result pages over a small fixture: the radiology
// print, the ECG report and the laboratory results, as their pages print.
// REHABMED_REPORT_PNG=/tmp/x saves each first page as /tmp/x-<file>.png.
#include "results_page_support.h"

#include "chart/clinical/results/ResultRules.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "shared/report/ReportService.h"
#include "testkit/PdfReader.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace results_page_test;
using namespace chart::clinical::results;

namespace {

// The fixture adds one patient, one X-ray result and one heart-station result to the base data,
// all sharing the same hospital number and admission number.
class ResultReports : public ResultsPageDb {
protected:
    void SetUp() override
    {
        ResultsPageDb::SetUp();
        // The doubled quote is SQL's escape for an apostrophe, which tests that names containing
        // apostrophes come through the reports intact.
        conn().exec(QStringLiteral("INSERT INTO patient_data.tbmaster (HospNum, LastName, FirstName, MiddleName, BirthDate, "
                                   "Sex) VALUES ('9000001', 'D''ANGELO', 'MARIA', 'LUZ', ?, 'F')"),
                    {QDate(1972, 3, 4)});
        // Reader ID 302 is looked up later in the doctor table to build the expected signature.
        conn().exec(QStringLiteral("INSERT INTO radiology.tbRadioResult (TransNum, IdNum, HospNum, SectionCode, ExamCode, "
                                   "ExamName, TransDate, ResultDate, ReaderID, NoOfFilms, Interpretation) VALUES "
                                   "('XR9001', '900001', '9000001', 'XR', 'X001', 'CHEST PA', ?, ?, '302', 1, "
                                   "'Clear lung fields. The heart is not enlarged.')"),
                    {QDateTime(QDate(2026, 12, 12), QTime(8, 15)), QDateTime(QDate(2026, 12, 12), QTime(11, 40))});
        // The form code "D" stored here matches the form asked for in the ECG test.
        conn().exec(QStringLiteral("INSERT INTO station.tbHeartStationResult (RequestNum, IdNum, HospNum, ExamCode, "
                                   "ExamName, TransDate, ResultDate, FormCode, AttendingDoctorID, CardiologistID, "
                                   "Interpretation, rhythm, ventric, pr_inter, qrs, interpret) VALUES ('HS9001', '900001', "
                                   "'9000001', 'H004', '12-LEAD ELECTROCARDIOGRAM', ?, ?, 'D', '313', '301', "
                                   "'Normal sinus rhythm.', 'SINUS RHYTHM', '72/min', '0.16 sec', '0.08 sec', 'Normal ECG')"),
                    {QDateTime(QDate(2026, 12, 13), QTime(9, 0)), QDateTime(QDate(2026, 12, 13), QTime(10, 30))});
    }

    QString page(const QString& file, const QVariantList& values)
    {
        // The values are bound to the report's parameters in the order given.
        shared::LoadReport(shared::ReportPath(file), values);
        platform::report::Report* report = shared::OpenReport();
        // The print time is pinned so that the page never depends on the clock.
        report->setPrintTime(QDateTime(QDate(2026, 12, 14), QTime(17, 30)));
        const platform::report::Document doc = report->run();
        // Every report printed through this helper is expected to fit on a single page.
        EXPECT_EQ(doc.pageCount(), 1) << file.toStdString();
        // A PNG is written only when the variable is set and not empty; otherwise no file is
        // created.
        if (const QString png = qEnvironmentVariable("REHABMED_REPORT_PNG"); !png.isEmpty())
            platform::report::renderPage(doc, 0, 110).save(png + u'-' + file + QStringLiteral(".png"));
        // Only the first page's lines are returned, joined with line breaks.
        return doc.pageLines(0).join(u'\n');
    }

    static void expectLines(const QString& text, const QStringList& expected)
    {
        // Each expected text only has to appear somewhere on the page, in any order. On failure,
        // the whole page is printed.
        for (const QString& e : expected)
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n---\n" << text.toStdString();
    }
};

TEST_F(ResultReports, TheRadiologyPrintShowsTheSectionPatientExamInterpretationAndReader)
{
    // The third value is the user, printed as "printed by 0001". The fourth is the transaction
    // number, and the sixth is the admission or visit number.
    const RadiologyPrintFacts facts{QStringLiteral("Demo General Hospital"), QStringLiteral("1 Demo Avenue, Demo City"),
                                    QStringLiteral("0001"),                  QStringLiteral("XR9001"),
                                    QStringLiteral("12/12/2026 11:40 AM"),    QStringLiteral("900001")};
    const QString text = page(QStringLiteral("radioresult.rpt"),
                              RadiologyPrintValues(RadiologyPrintCaptions(XrayPage), facts));
    // The reader's expected name is built the same way from the doctor table. COALESCE drops the
    // middle-name part when that column is null, because appending to a null yields null.
    const QString reader =
        conn().scalar(QStringLiteral("SELECT 'DR. ' || FirstName || COALESCE(' ' || MiddleName, '') || ' ' || LastName FROM build_file.tbCoDoctor WHERE DoctorID = '302'"))
            .toString();
    expectLines(text, {QStringLiteral("Demo General Hospital"), QStringLiteral("1 Demo Avenue, Demo City"),
                       QStringLiteral("XRAY SECTION"), QStringLiteral("Name: D'ANGELO, MARIA LUZ"),
                       QStringLiteral("Trans. No.: XR9001"), QStringLiteral("Hospital No.: 9000001"),
                       QStringLiteral("Adm./Visit No.: 900001"), QStringLiteral("Birth Date: 03/04/1972"),
                       QStringLiteral("Sex: Female"), QStringLiteral("Exam.: CHEST PA"),
                       QStringLiteral("Trans. Date: 12/12/2026 08:15 AM"), QStringLiteral("Result Date: 12/12/2026 11:40 AM"),
                       QStringLiteral("INTERPRETATION"), QStringLiteral("Clear lung fields. The heart is not enlarged."),
                       reader, QStringLiteral("Radiologist"), QStringLiteral("printed by 0001")});

    // Another section's print of the same number finds nothing of it.
    const QString other = page(QStringLiteral("radioresult.rpt"),
                               RadiologyPrintValues(RadiologyPrintCaptions(UltraPage), facts));
    EXPECT_TRUE(other.contains(QStringLiteral("ULTRASOUND SECTION")));
    EXPECT_TRUE(other.contains(QStringLiteral("Ultrasonologist")));
    // The ultrasound captions with the same transaction number change the section title and the
    // signer's title. The X-ray interpretation does not appear, so the result is looked up within
    // its own section.
    EXPECT_FALSE(other.contains(QStringLiteral("Clear lung fields")));
}

TEST_F(ResultReports, TheEcgReportShowsThePatientFindingsReadingAndCardiologist)
{
    HeartReportFacts f;
    f.requestNum = QStringLiteral("HS9001");
    f.cardiologist = QStringLiteral("SANTOS, JOSE");
    f.hospitalAddress = QStringLiteral(" 1 Demo Avenue, Demo City ");
    f.userName = QStringLiteral("DELA CRUZ, ANA");
    f.patientName = QStringLiteral("D'ANGELO, MARIA LUZ");
    f.age = QStringLiteral("54");
    f.sex = QStringLiteral("F");
    f.room = QStringLiteral("OPD");
    f.attendingDoctor = QStringLiteral("DR. RAMON D'ANGELO");
    f.patientAddress = QStringLiteral("12 O'Donnell St., Demo City");
    f.hospNum = QStringLiteral("9000001");
    // The call gives back the report file for form "D" together with its values. The test stops if
    // no report is returned.
    const auto report = HeartReportFor(QStringLiteral("D"), f);
    ASSERT_TRUE(report.has_value());
    const QString text = page(report->reportFile, report->values);
    expectLines(text, {QStringLiteral("Demo General Hospital"), QStringLiteral("1 Demo Avenue, Demo City"),
                       QStringLiteral("ELECTROCARDIOGRAM REPORT"), QStringLiteral("Name: D'ANGELO, MARIA LUZ"),
                       QStringLiteral("Request No.: HS9001"), QStringLiteral("Age: 54"), QStringLiteral("Sex: F"),
                       QStringLiteral("Room: OPD"), QStringLiteral("Hospital No.: 9000001"),
                       QStringLiteral("Address: 12 O'Donnell St., Demo City"),
                       QStringLiteral("Exam.: 12-LEAD ELECTROCARDIOGRAM"), QStringLiteral("Rhythm: SINUS RHYTHM"),
                       QStringLiteral("Ventricular rate: 72/min"), QStringLiteral("PR interval: 0.16 sec"),
                       QStringLiteral("ECG reading: Normal ECG"), QStringLiteral("Normal sinus rhythm."),
                       QStringLiteral("SANTOS, JOSE"), QStringLiteral("Cardiologist"),
                       QStringLiteral("Encoded by: DELA CRUZ, ANA")});
}

// A reading of some forty lines leaves FINDINGS where the page has reached:
// its values and the reading's start on page 1, the rest on page 2, each
// line once.
TEST_F(ResultReports, AReadingOfFortyLinesBeginsUnderItsFindingsOnPage1)
{
    QStringList reading;
    // Zero-padding makes every word exactly nine characters long ("reading01" to "reading40"),
    // which is the length the filter below depends on.
    for (int i = 1; i <= 40; ++i)
        reading << QStringLiteral("reading%1").arg(i, 2, 10, QLatin1Char('0'));
    // The forty lines are stored joined with line breaks in the reading column.
    conn().exec(QStringLiteral("UPDATE station.tbHeartStationResult SET interpret = ? WHERE RequestNum = 'HS9001'"),
                {reading.join(u'\n')});
    HeartReportFacts f;
    f.requestNum = QStringLiteral("HS9001");
    f.patientName = QStringLiteral("D'ANGELO, MARIA LUZ");
    const auto report = HeartReportFor(QStringLiteral("D"), f);
    ASSERT_TRUE(report.has_value());
    shared::LoadReport(shared::ReportPath(report->reportFile), report->values);
    const platform::report::Document doc = shared::OpenReport()->run();
    ASSERT_EQ(doc.pageCount(), 2);
    const QString page1 = doc.pageText(0);
    for (const QString& start : {QStringLiteral("FINDINGS"), QStringLiteral("Rhythm: SINUS RHYTHM"), QStringLiteral("reading01")})
        EXPECT_TRUE(page1.contains(start)) << start.toStdString() << "\n---\n" << page1.toStdString();
    // The words are collected page by page in order, so comparing the result with the forty lines
    // proves each one is printed once and in order.
    QStringList printed;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const QString& w : doc.pageText(p).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (w.startsWith(QStringLiteral("reading")) && w.size() == 9)
                printed << w;
    EXPECT_EQ(printed, reading) << "every line once, in order";
    // The interpretation column prints after the reading, so here it lands on page 2.
    EXPECT_TRUE(doc.pageText(1).contains(QStringLiteral("Normal sinus rhythm."))) << "the interpretation follows the reading";
}

TEST_F(ResultReports, EveryHeartReportOpensWithItsValuesAndShowsItsResult)
{
    HeartReportFacts f;
    f.requestNum = QStringLiteral("HS9001");
    f.patientName = QStringLiteral("D'ANGELO, MARIA LUZ");
    f.civilStatus = QStringLiteral("MARRIED");
    // Each of the four form codes must give a report.
    for (const char* code : {"A", "B", "C", "D"}) {
        const auto report = HeartReportFor(QString::fromLatin1(code), f);
        ASSERT_TRUE(report.has_value());
        const QString text = page(report->reportFile, report->values);
        // The number of values matches the parameters the opened report declares, so no value is
        // left over or missing.
        EXPECT_EQ(int(shared::OpenReport()->parameterFields().size()), int(report->values.size())) << code;
        expectLines(text, {QStringLiteral("Request No.: HS9001"), QStringLiteral("Name: D'ANGELO, MARIA LUZ"),
                           QStringLiteral("Normal sinus rhythm.")});
    }
}

// A result whose interpretation runs over pages names its patient and its
// request or transaction on every page a reader of the PDF turns to.
TEST_F(ResultReports, EveryPageOfALongResultNamesThePatientAndTheRequest)
{
    QString reading;
    // The loop builds 900 words of 11 characters each, about 9900 characters in all, which is
    // enough to push every form onto at least two pages.
    for (int i = 1; i <= 900; ++i)
        reading += QStringLiteral("finding%1 ").arg(i, 3, 10, QLatin1Char('0'));
    // The same long text is stored in both the radiology result and the heart-station result.
    conn().exec(QStringLiteral("UPDATE radiology.tbRadioResult SET Interpretation = ? WHERE TransNum = 'XR9001'"), {reading});
    conn().exec(QStringLiteral("UPDATE station.tbHeartStationResult SET Interpretation = ? WHERE RequestNum = 'HS9001'"), {reading});
    const RadiologyPrintFacts facts{QStringLiteral("Demo General Hospital"), QStringLiteral("1 Demo Avenue, Demo City"),
                                    QStringLiteral("0001"),                  QStringLiteral("XR9001"),
                                    QStringLiteral("12/12/2026 11:40 AM"),    QStringLiteral("900001")};
    HeartReportFacts heart;
    heart.requestNum = QStringLiteral("HS9001");
    heart.patientName = QStringLiteral("D'ANGELO, MARIA LUZ");
    struct Form {
        QString file;
        QVariantList values;
        QString number;  // the request or transaction each page names
    };
    std::vector<Form> forms = {{QStringLiteral("radioresult.rpt"), RadiologyPrintValues(RadiologyPrintCaptions(XrayPage), facts),
                                QStringLiteral("XR9001")}};
    for (const char* code : {"A", "B", "C", "D"}) {
        const auto report = HeartReportFor(QString::fromLatin1(code), heart);
        ASSERT_TRUE(report.has_value());
        forms.push_back({report->reportFile, report->values, QStringLiteral("HS9001")});
    }
    // The temporary directory and the PDFs in it are removed when the object goes out of scope.
    QTemporaryDir dir;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.file.toStdString());
        shared::LoadReport(shared::ReportPath(form.file), form.values);
        const platform::report::Document doc = shared::OpenReport()->run();
        ASSERT_GE(doc.pageCount(), 2);
        const QString pdf = dir.filePath(form.file + QStringLiteral(".pdf"));
        platform::report::PdfExporter::write(doc, pdf);
        // Every page of the document must come through as a page of the PDF.
        ASSERT_EQ(testkit::pdfPages(pdf).size(), doc.pageCount());
        // The check returns the pages that lack the patient's name or the number. An empty list
        // means every page carries both.
        EXPECT_EQ(testkit::pagesLacking(pdf, {QStringLiteral("D'ANGELO, MARIA LUZ"), form.number}), QStringList());
    }
}

TEST_F(ResultReports, TheLaboratoryResultsPrintEachExamBySection)
{
    // The query picks a request from the fixture that has more than one laboratory result row.
    const platform::RowSet request = conn().query(
        QStringLiteral("SELECT RequestNum, IdNum, HospNum FROM laboratory.tbLabResult GROUP BY RequestNum, IdNum, HospNum "
                       "HAVING COUNT(*) > 1"));
    ASSERT_FALSE(request.isEmpty());
    const QString text =
        page(QStringLiteral("LabResults.rpt"),
             {request.text(0, 0), request.text(0, 1), request.text(0, 2), QStringLiteral("D'ANGELO, MARIA LUZ"),
              QStringLiteral("ICU-1"), QStringLiteral("54"), QStringLiteral("F"), QString(), QStringLiteral("0001"),
              QStringLiteral("ER")});
    expectLines(text, {QStringLiteral("LABORATORY RESULTS"), QStringLiteral("Name: D'ANGELO, MARIA LUZ"),
                       QStringLiteral("Request No.: ") + request.text(0, 0), QStringLiteral("Room: ICU-1"),
                       QStringLiteral("Within normal limits."), QStringLiteral("Printed by 0001")});
    // The request has several result rows, and at least two of them print this interpretation.
    EXPECT_GE(text.count(QStringLiteral("Within normal limits.")), 2);
}

} // namespace
