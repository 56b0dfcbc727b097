// The assessment slip, laid out from the stored lines, with either label.
#include "cash_support.h"
#include "his/db/demo/DemoCases.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "testkit/TestDatabase.h"

#include <gtest/gtest.h>

namespace cash_test {
namespace {

namespace cases = his::db::demo::cases;

// Fixture that points the report service at this test's database. Each test starts and ends with
// freshly reset shared values, so nothing carries over between tests.
class AssessmentSlip : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        // The values are reset before the connection is stored in them, so cnSQL is this test's
        // connection and nothing an earlier test set remains.
        shared::ResetValues();
        shared::Values().cnSQL = &conn();
    }
    void TearDown() override
    {
        // The loaded report is released before the values are reset and the database fixture is
        // torn down, undoing SetUp in reverse order.
        shared::ReleaseReport();
        shared::ResetValues();
        testkit::DbTest::TearDown();
    }
};

TEST_F(AssessmentSlip, ShowsTheLinesPatientTherapistPreparerAndItsLabel)
{
    // One saved assessment serves both labels: the slip is laid out twice from the same stored
    // lines, once per label.
    const auto a = cash::SaveAssessment(conn(), Input(cash::AssessmentHandler::SavePrint, ThreeRowsAndAnEmptyOne()));
    for (const char* label : {"ORIGINAL COPY", "REPRINT COPY"}) {
        SCOPED_TRACE(label);
        // The last argument is the label printed on the slip. The others carry the assessment
        // number, the walk-in's id, the area and the header texts that the expected texts below
        // look for.
        shared::LoadReport_ClinicalArea(shared::ReportPath(QStringLiteral("PTChargeslip_New.RPT")),
                                        {a.AssessmentNum, QString::fromLatin1(cases::WalkIn), QStringLiteral("PT"),
                                         QStringLiteral("ANA CLERK"), QStringLiteral("Demo General Hospital"),
                                         QStringLiteral("1 Demo Avenue, Demo City"), QString::fromLatin1(label)});
        platform::report::Report* report = shared::OpenReport();
        const platform::report::Document doc = report->run();
        // The three coded lines must fit on one page.
        ASSERT_EQ(doc.pageCount(), 1);
        // When the variable names a file, page 0 is rendered to an image and saved there for
        // inspection; otherwise nothing is rendered.
        if (const QString png = qEnvironmentVariable("REHABMED_REPORT_PNG"); !png.isEmpty())
            EXPECT_TRUE(platform::report::renderPage(doc, 0, 110).save(png)) << png.toStdString();
        // Joining the page's lines lets each expected text be found anywhere on the page, and the
        // whole page is printed when one is missing.
        const QString page = doc.pageLines(0).join(u'\n');
        // The total 850.51 is 700.50 plus 150.00 plus 0.01 from the three coded rows, so a dropped
        // line or a rounded cent would change it; the empty fourth row adds nothing.
        for (const QString& expected :
             {QStringLiteral("Demo General Hospital"), QString::fromLatin1(label),
              QStringLiteral("Assessment No.: ") + a.AssessmentNum, QStringLiteral("O'BRIEN, ANNA"),
              QStringLiteral("HOT PACK"), QStringLiteral("700.50"), QStringLiteral("1003 TENS 1 0.01"),
              QStringLiteral("TOTAL 850.51"), QStringLiteral("MARIA L SANTOS, PTRP"), QStringLiteral("ANA CLERK")})
            EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n" << page.toStdString();
    }
}

} // namespace
} // namespace cash_test
