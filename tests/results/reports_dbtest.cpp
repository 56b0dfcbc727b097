// The two report files of the result windows over the test hospital: the
// printed medical certificate and the discharge notice report with and
// without its dates. REHABMED_REPORT_PNG=/tmp/MedCert.png saves the
// certificate's page as an image, to look at.
#include "results_support.h"

#include "his/db/demo/DemoCases.h"
#include "results/MedicalCertificate.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "shared/report/ReportService.h"
#include "testkit/PdfReader.h"

#include <QTemporaryDir>

using namespace results_test;
namespace cases = his::db::demo::cases;

namespace {

// Fixture for the report checks: each test loads a report through shared::LoadReport, then run()
// runs it and keeps the document in doc for its page count, image and PDF.
class ResultReports : public ResultsDb {
protected:
    // Precondition: a report has been loaded. Returns only the first page's lines; later pages are
    // read from doc.
    QStringList run()
    {
        platform::report::Report* report = shared::OpenReport();
        // A fixed print time keeps any date or time the report prints from depending on the clock.
        report->setPrintTime(QDateTime(QDate(2026, 12, 14), QTime(17, 30)));
        doc = report->run();
        return doc.pageLines(0);
    }
    platform::report::Document doc;
};

TEST_F(ResultReports, TheCertificateShowsItsTextsPatientPhysiatristAndPreparer)
{
    // Every text field is filled, but no physiatrist name is set; the expected name on the page
    // comes from DefaultPhysiatrist's code.
    results::MedicalCertificate c;
    c.HospNum = QString::fromLatin1(cases::ApostrophePatient);
    c.ResultDate = QDateTime(QDate(2026, 12, 14), QTime(10, 30));
    c.FileNum = QStringLiteral("F-0022");
    c.PhysiatristCode = QString::fromLatin1(cases::DefaultPhysiatrist);
    c.Certify = QStringLiteral("This is to certify that the patient underwent twelve (12) sessions of physical therapy "
                               "for low back pain from December 1 to December 12, 2026, and is fit to return to work.");
    c.Followup = QStringLiteral("Follow-up at the Rehabilitation Medicine clinic after two weeks.");
    c.Result = QStringLiteral("Continue the home exercise program; don't lift objects heavier than 5 kg.");
    c.PreparedBy = QStringLiteral("MA. THERESA O'BRIEN, PTRP");
    c.Position = QStringLiteral("Senior Physical Therapist");
    // SaveMedCert returns the certificate number, which the report takes as its first value.
    const QString number = results::SaveMedCert(conn(), c);

    // The report's values are, in order, the certificate number, the hospital name and its
    // address.
    shared::LoadReport(shared::ReportPath(QStringLiteral("MedCert.rpt")),
                       {number, QStringLiteral("Demo General Hospital"), QStringLiteral("1 Demo Avenue, Demo City")});
    const QString page = run().join(u'\n');
    // Everything has to fit on one page, because the checks below read page 0 only.
    ASSERT_EQ(doc.pageCount(), 1);
    // When REHABMED_REPORT_PNG names a file, the page is saved there as an image, and a failed
    // save fails the test.
    if (const QString png = qEnvironmentVariable("REHABMED_REPORT_PNG"); !png.isEmpty())
        EXPECT_TRUE(platform::report::renderPage(doc, 0, 110).save(png)) << png.toStdString();
    // Each expected piece is looked for anywhere on the page text; a failure prints the missing
    // piece and the whole page.
    for (const QString& expected :
         {QStringLiteral("Demo General Hospital"), QStringLiteral("MEDICAL CERTIFICATE"),
          QStringLiteral("No. ") + number + QStringLiteral(" Date: December 14, 2026"), QStringLiteral("O'NEILL"),
          QStringLiteral("Hospital No.: 0000022"), QStringLiteral("File No.: F-0022"), QStringLiteral("fit to return to work."),
          QStringLiteral("after two weeks."), QStringLiteral("don't lift objects"), QStringLiteral("DR. LEONORA MAGSAYSAY"),
          QStringLiteral("Attending Physiatrist"), QStringLiteral("MA. THERESA O'BRIEN, PTRP"),
          QStringLiteral("Senior Physical Therapist")})
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n" << page.toStdString();
}

// A certificate whose texts run over pages names its patient and its
// number on every page a reader of the PDF turns to.
TEST_F(ResultReports, EveryPageOfALongCertificateNamesThePatientAndTheNumber)
{
    results::MedicalCertificate c;
    c.HospNum = QString::fromLatin1(cases::ApostrophePatient);
    c.ResultDate = QDateTime(QDate(2026, 12, 14), QTime(10, 30));
    c.PhysiatristCode = QString::fromLatin1(cases::DefaultPhysiatrist);
    // 500 numbered words, zero-padded to three digits (i = 7 gives "session007 "), make the text
    // long enough to run over several pages.
    for (int i = 1; i <= 500; ++i)
        c.Certify += QStringLiteral("session%1 ").arg(i, 3, 10, QLatin1Char('0'));
    c.Followup = QStringLiteral("Follow-up after two weeks.");
    c.Result = QStringLiteral("Continue the home exercise program.");
    c.PreparedBy = QStringLiteral("MA. THERESA O'BRIEN, PTRP");
    const QString number = results::SaveMedCert(conn(), c);
    shared::LoadReport(shared::ReportPath(QStringLiteral("MedCert.rpt")),
                       {number, QStringLiteral("Demo General Hospital"), QStringLiteral("1 Demo Avenue, Demo City")});
    // Only doc matters here; the first-page lines returned by run() go unused.
    run();
    ASSERT_GE(doc.pageCount(), 2);
    // The full name is built as first, middle and last name separated by single spaces, the form
    // each PDF page must contain.
    const QString patient = conn().scalar(QStringLiteral("SELECT FirstName || ' ' || MiddleName || ' ' || LastName FROM patient_data.tbmaster WHERE HospNum = ?"),
                                          {QString::fromLatin1(cases::ApostrophePatient)})
                                .toString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("certificate.pdf"));
    platform::report::PdfExporter::write(doc, pdf);
    // The exported PDF must have as many pages as the report document.
    ASSERT_EQ(testkit::pdfPages(pdf).size(), doc.pageCount());
    // pagesLacking lists the pages missing any of the given pieces; an empty list means every page
    // names both the patient and the number.
    EXPECT_EQ(testkit::pagesLacking(pdf, {patient, QStringLiteral("No. ") + number}), QStringList());
}

TEST_F(ResultReports, TheNoticeReportListsTheNoticesBetweenItsDatesOrAllWithoutThem)
{
    // The notice date of UnclearedNotice, without its time, is the day the date-bound cases below
    // are built on.
    const QDate sent = conn()
                           .scalar(QStringLiteral("SELECT noticedate FROM station.tbNurseDischargeNotice WHERE IdNum = ?"),
                                   {QString::fromLatin1(cases::UnclearedNotice)})
                           .toDateTime()
                           .date();
    // The last two report values are the bounds; an empty QString leaves that side of the period
    // open.
    const auto lines = [&](const QVariant& from, const QVariant& to) {
        shared::LoadReport(shared::ReportPath(QStringLiteral("DischargeNoticeReport.RPT")),
                           {QStringLiteral("Demo General Hospital"), QStringLiteral("1 Demo Avenue, Demo City"),
                            QStringLiteral("DISCHARGE NOTICE REPORT"), QStringLiteral("DELA CRUZ, ANA ,PTRP"), from, to});
        return run().join(u'\n');
    };
    const QString all = lines(QString(), QString());
    EXPECT_TRUE(all.contains(QStringLiteral("From the first notice to the last notice")));
    EXPECT_TRUE(all.contains(QLatin1String(cases::UnclearedNotice)));
    EXPECT_TRUE(all.contains(QLatin1String(cases::ClearedByPT)));
    EXPECT_TRUE(all.contains(QStringLiteral("DELA CRUZ, ANA ,PTRP")));

    // Bounds are passed as MM/dd/yyyy, and the report's period line repeats them in that same
    // form.
    const QString day = sent.toString(QStringLiteral("MM/dd/yyyy"));
    const QString thatDay = lines(day, day);
    EXPECT_TRUE(thatDay.contains(QStringLiteral("From ") + day + QStringLiteral(" to ") + day));
    EXPECT_TRUE(thatDay.contains(QLatin1String(cases::UnclearedNotice)));

    const QString dayBefore = sent.addDays(-1).toString(QStringLiteral("MM/dd/yyyy"));
    // The day before the notice must leave it out, which shows that the lower bound is applied.
    EXPECT_FALSE(lines(dayBefore, dayBefore).contains(QLatin1String(cases::UnclearedNotice)));
    // A period without notices still says which period it is, and that it holds none.
    const QString none = lines(QStringLiteral("01/01/2000"), QStringLiteral("01/31/2000"));
    EXPECT_TRUE(none.contains(QStringLiteral("From 01/01/2000 to 01/31/2000"))) << none.toStdString();
    EXPECT_TRUE(none.contains(QStringLiteral("Nothing was recorded in this period."))) << none.toStdString();
    // Only a start: everything from that day on.
    EXPECT_TRUE(lines(day, QString()).contains(QStringLiteral("From ") + day + QStringLiteral(" to the last notice")));
}

} // namespace
