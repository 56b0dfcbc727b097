// The department's income report over a small ledger, on each database
// engine: the page a department head reads, net of reversals, whole days.
#include "testkit/TestDatabase.h"

#include "platform/report/FileName.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/XlsxExporter.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "testkit/WorkbookReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace shared;

namespace {

// Each test gets its own database, freshly reset program values pointing at it, employee "0458" as
// the current user, and two revenue codes, PT and CS, both marked PTactive "Y". TearDown releases
// the open report before resetting the values and dropping the database, so no loaded report
// carries into the next test.
class PTIncomeReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = std::make_unique<testkit::TestDatabase>(false);
        ResetValues();
        Values().cnSQL = &conn();
        Values().strCurrentEmployeeCode = QStringLiteral("0458");
        // Both revenue codes are seeded because the report groups items under each revenue name.
        // Those names appear as the "PT PHYSICAL THERAPY" and "CS CENTRAL SUPPLY" headings.
        conn().exec(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, Revenue, PTactive) VALUES (?, ?, ?)"),
                    {QStringLiteral("PT"), QStringLiteral("PHYSICAL THERAPY"), QStringLiteral("Y")});
        conn().exec(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, Revenue, PTactive) VALUES (?, ?, ?)"),
                    {QStringLiteral("CS"), QStringLiteral("CENTRAL SUPPLY"), QStringLiteral("Y")});
    }
    void TearDown() override
    {
        ReleaseReport();
        ResetValues();
        m_db.reset();
    }
    his::db::Connection& conn() { return m_db->conn(); }

    // Inserts one billing row. A leading minus on the amount makes it a reversal, with TransType
    // "C", and otherwise "D". The patient type picks the IdNum: "I" gets one admission number,
    // anything else the other. ChargeSlip is "CS-" plus the id. A zero reversalOf stores a
    // long-long null. For example, charge 4 with "-450.00" and reversalOf 3 becomes a "C" row
    // pointing at charge 3.
    void charge(qlonglong id, const char* type, const char* revenue, const char* item, const char* description,
                const char* qty, const char* amount, const QDateTime& when, const char* dept = "PT", qlonglong reversalOf = 0)
    {
        // Only the amount's sign decides the transaction type; the quantity's sign is not looked
        // at.
        const bool reversal = QByteArray(amount).startsWith('-');
        conn().exec(QStringLiteral("INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, RevenueID, ItemID, "
                                   "Description, Quantity, Amount, TransType, ChargeSlip, TransDate, UserID, PostingDept, Source, "
                                   "ReversalOf) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, QStringLiteral("0001234"), type[0] == 'I' ? QStringLiteral("26000123") : QStringLiteral("26000456B"),
                     QString::fromLatin1(type), QString::fromLatin1(revenue), QString::fromLatin1(item),
                     QString::fromLatin1(description), QString::fromLatin1(qty), QString::fromLatin1(amount),
                     reversal ? QStringLiteral("C") : QStringLiteral("D"), QStringLiteral("CS-%1").arg(id), when,
                     QStringLiteral("0458"), QString::fromLatin1(dept), QStringLiteral("D"),
                     reversalOf ? QVariant(reversalOf) : QVariant(QMetaType(QMetaType::LongLong))});
    }

    // Ten rows chosen to test the edges of a December period. The first second (12/1 00:00) and
    // the last second (12/31 23:59:59) are in. The first second of January and the last second of
    // November are out. An OT row is out. Ultrasound is charged and reversed within the month.
    // Gait training has a fractional quantity. Central supply is a second revenue.
    void decemberLedger()
    {
        // Builds 2026 times; charge 8 uses addYears(1) to land on January 1 of the next year.
        const auto at = [](int m, int d, int h, int min, int s = 0) { return QDateTime(QDate(2026, m, d), QTime(h, min, s)); };
        charge(1, "I", "PT", "PT001", "HOT PACK", "2", "300.00", at(12, 1, 0, 0));
        charge(2, "O", "PT", "PT001", "HOT PACK", "1", "150.00", at(12, 15, 10, 0));
        charge(3, "O", "PT", "PT002", "ULTRASOUND", "1", "450.00", at(12, 10, 9, 0));
        charge(4, "O", "PT", "PT002", "ULTRASOUND", "-1", "-450.00", at(12, 11, 14, 30), "PT", 3);
        charge(5, "I", "PT", "PT003", "TENS", "3", "1234.50", at(12, 31, 23, 59, 59));  // the last second counts
        charge(6, "I", "CS", "CS010", "ELASTIC BANDAGE", "2", "85.75", at(12, 5, 8, 15));
        charge(7, "O", "PT", "PT004", "GAIT TRAINING", "0.5", "200.00", at(12, 20, 16, 0));
        charge(8, "O", "PT", "PT001", "HOT PACK", "1", "150.00", at(1, 1, 0, 0).addYears(1));   // January: out
        charge(9, "O", "PT", "PT001", "HOT PACK", "1", "150.00", at(11, 30, 23, 59, 59));      // November: out
        charge(10, "O", "PT", "PT001", "HOT PACK", "1", "999.00", at(12, 2, 9, 0), "OT");      // another department
    }

private:
    std::unique_ptr<testkit::TestDatabase> m_db;
};

} // namespace

// Expected figures from the ledger, in the Total column. PT001 is inpatient 2 for 300.00 plus
// outpatient 1 for 150.00, so 3 and 450.00; charges 8, 9 and 10 are excluded. PT002 nets 1−1 = 0
// and 0.00. PT003 is 3 and 1,234.50. PT004 is 0.5 and 200.00. PT totals 6.5 and 1,884.50. Adding
// CS's 2 and 85.75 gives 8.5, 1,620.25 inpatient and 1,970.25 overall.
TEST_F(PTIncomeReport, PageOneShowsTheDepartmentsNetIncomeByRevenueAndItem)
{
    decemberLedger();
    // As the report menu does: the clinical-area loader, the four values.
    LoadReport_ClinicalArea(ReportPath(QStringLiteral("PTIncomeReport.RPT")),
                            {QStringLiteral("12/01/2026"), QStringLiteral("12/31/2026"), QStringLiteral("123 Calle Real, Iloilo City"),
                             QStringLiteral("ST. JUDE REHABILITATION HOSPITAL")});
    platform::report::Report* report = OpenReport();
    ASSERT_NE(report, nullptr);
    // A fixed print time keeps the footer line the same on every run.
    report->setPrintTime(QDateTime(QDate(2026, 12, 14), QTime(17, 30)));
    const platform::report::Document doc = report->run();
    ASSERT_EQ(doc.pageCount(), 1);
    // REHABMED_REPORT_PNG=/tmp/PTIncomeReport-page1.png: the page as an image, to look at.
    if (const QString png = qEnvironmentVariable("REHABMED_REPORT_PNG"); !png.isEmpty()) {
        EXPECT_TRUE(platform::report::renderPage(doc, 0, 110).save(png)) << png.toStdString();
    }
    EXPECT_EQ(doc.pageLines(0), (QStringList{
                                    QStringLiteral("ST. JUDE REHABILITATION HOSPITAL"),
                                    QStringLiteral("123 Calle Real, Iloilo City"),
                                    QStringLiteral("DEPARTMENT OF REHABILITATION MEDICINE"),
                                    QStringLiteral("PT INCOME REPORT"),
                                    QStringLiteral("For the period December 1, 2026 to December 31, 2026"),
                                    QStringLiteral("CODE PROCEDURE / ITEM QTY IN-PATIENT OUT-PATIENT TOTAL"),
                                    QStringLiteral("CS CENTRAL SUPPLY"),
                                    QStringLiteral("CS010 ELASTIC BANDAGE 2 85.75 0.00 85.75"),
                                    QStringLiteral("Total CENTRAL SUPPLY 2 85.75 0.00 85.75"),
                                    QStringLiteral("PT PHYSICAL THERAPY"),
                                    QStringLiteral("PT001 HOT PACK 3 300.00 150.00 450.00"),
                                    QStringLiteral("PT002 ULTRASOUND 0 0.00 0.00 0.00"),
                                    QStringLiteral("PT003 TENS 3 1,234.50 0.00 1,234.50"),
                                    QStringLiteral("PT004 GAIT TRAINING 0.5 0.00 200.00 200.00"),
                                    QStringLiteral("Total PHYSICAL THERAPY 6.5 1,534.50 350.00 1,884.50"),
                                    QStringLiteral("GRAND TOTAL 8.5 1,620.25 350.00 1,970.25"),
                                    QStringLiteral("Amounts are net of reversals posted within the period. Figures in parentheses are net reversals."),
                                    QStringLiteral("Prepared by: Noted by:"),
                                    QStringLiteral("Signature over printed name Head, Rehabilitation Medicine"),
                                    QStringLiteral("Printed 12/14/2026 05:30 PM PTIncomeReport Page 1 of 1"),
                                }));
    // One exported line per item, led by its revenue, amounts as numbers.
    ASSERT_EQ(doc.rows.size(), 5u);
    // The exported table leads each item with its revenue code and name, so every row stands on
    // its own without the group headings of the page.
    EXPECT_EQ(doc.columns[0].caption, QStringLiteral("Revenue Code"));
    EXPECT_EQ(doc.columns[1].caption, QStringLiteral("Revenue"));
    EXPECT_EQ(doc.columns[2].caption, QStringLiteral("Code"));
    EXPECT_EQ(doc.rows[3][1].text, QStringLiteral("PHYSICAL THERAPY"));
    EXPECT_EQ(doc.rows[3][2].text, QStringLiteral("PT003"));
    // rows[3] is PT003, the fourth item in code order CS010, PT001, PT002, PT003, PT004. Its Total
    // cell carries 1,234.50 as an exact number, not as text.
    EXPECT_EQ(doc.rows[3][7].number->units(), 12345000);
}

// A January period that holds charge 8 (outpatient hot pack, 150.00) and charge 11, a reversal
// dated January 3 of December's TENS charge 5. The negative inpatient 411.50 prints in
// parentheses. The grand total is quantity 1−1 = 0, and 150.00−411.50 = −261.50, shown as
// (261.50).
TEST_F(PTIncomeReport, AReversalPostedInTheNextPeriodShowsThereInParentheses)
{
    decemberLedger();
    charge(11, "I", "PT", "PT003", "TENS", "-1", "-411.50", QDateTime(QDate(2027, 1, 3), QTime(9, 0)), "PT", 5);
    // This loader receives the period as QDate values, where the other tests pass MM/dd/yyyy text.
    LoadReport(ReportPath(QStringLiteral("PTIncomeReport.RPT")),
               {QDate(2027, 1, 1), QDate(2027, 1, 31), QStringLiteral("Iloilo"), QStringLiteral("ST. JUDE")});
    const auto lines = OpenReport()->run().pageLines(0);
    EXPECT_TRUE(lines.contains(QStringLiteral("PT001 HOT PACK 1 0.00 150.00 150.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("PT003 TENS -1 (411.50) 0.00 (411.50)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("GRAND TOTAL 0 (411.50) 150.00 (261.50)")));
}

// June holds none of the ledger's rows. The page must still print its period line and a grand
// total of zeros rather than fail or come out empty.
TEST_F(PTIncomeReport, AnEmptyPeriodPrintsZeroTotals)
{
    decemberLedger();
    LoadReport(ReportPath(QStringLiteral("PTIncomeReport.RPT")),
               {QStringLiteral("06/01/2026"), QStringLiteral("06/30/2026"), QStringLiteral("Iloilo"), QStringLiteral("ST. JUDE")});
    const auto lines = OpenReport()->run().pageLines(0);
    EXPECT_TRUE(lines.contains(QStringLiteral("For the period June 1, 2026 to June 30, 2026")));
    EXPECT_TRUE(lines.contains(QStringLiteral("GRAND TOTAL 0 0.00 0.00 0.00")));
}

// A month's workbook says which hospital and which month it holds: the
// report's heading above its totals and in its properties, and a name of
// its own; its lines still add up to the totals.
TEST_F(PTIncomeReport, AMonthsWorkbookSaysWhichHospitalAndPeriodItHolds)
{
    decemberLedger();
    LoadReport_ClinicalArea(ReportPath(QStringLiteral("PTIncomeReport.RPT")),
                            {QStringLiteral("12/01/2026"), QStringLiteral("12/31/2026"), QStringLiteral("123 Calle Real, Iloilo City"),
                             QStringLiteral("ST. JUDE REHABILITATION HOSPITAL")});
    const platform::report::Document doc = OpenReport()->run();
    // The file name comes from the report's title and the period's dates in year-month-day form.
    EXPECT_EQ(platform::report::suggestedFileName(doc), QStringLiteral("PT Income Report 2026-12-01 to 2026-12-31"));
    QTemporaryDir dir;
    const QString path = dir.filePath(platform::report::suggestedFileName(doc) + QStringLiteral(".xlsx"));
    (void)platform::report::XlsxExporter::write(doc, path);

    const auto lines = testkit::Workbook::read(path);
    ASSERT_EQ(lines.error(), QString());
    EXPECT_EQ(lines.rowTexts(0), (QStringList{QStringLiteral("Revenue Code"), QStringLiteral("Revenue"), QStringLiteral("Code"),
                                              QStringLiteral("Description"), QStringLiteral("Quantity"), QStringLiteral("In-Patient"),
                                              QStringLiteral("Out-Patient"), QStringLiteral("Total")}));
    // Row 0 holds the headings and rows 1 to 5 the five items; CS010 is included because the
    // workbook covers every revenue on the page.
    EXPECT_EQ(lines.rowCount(), 6) << "the headings and the five items";

    const auto totals = testkit::Workbook::read(path, QStringLiteral("Totals"));
    ASSERT_EQ(totals.error(), QString());
    EXPECT_EQ(totals.rowTexts(0), QStringList{QStringLiteral("ST. JUDE REHABILITATION HOSPITAL")});
    EXPECT_EQ(totals.rowTexts(1), QStringList{QStringLiteral("PT INCOME REPORT")});
    EXPECT_EQ(totals.rowTexts(2), QStringList{QStringLiteral("For the period December 1, 2026 to December 31, 2026")});
    // The Totals sheet opens with three heading rows (hospital, title, period). Its table, found
    // by its "Label" header, starts at row 4.
    const int table = totals.rowStarting(QStringLiteral("Label"));
    ASSERT_EQ(table, 4);
    EXPECT_EQ(totals.rowTexts(table), (QStringList{QStringLiteral("Label"), QStringLiteral("Quantity"), QStringLiteral("In-Patient"),
                                                   QStringLiteral("Out-Patient"), QStringLiteral("Total")}));
    const int grand = totals.rowStarting(QStringLiteral("GRAND TOTAL"));
    ASSERT_GT(grand, table);
    // Sums each amount column over the item rows, starting at row 1 to skip the headings. Workbook
    // column column+3 lines up Quantity through Total (4–7) with totals columns 1–4. Quantity adds
    // to 2+3+0+3+0.5 = 8.5, the grand total. The 0.005 tolerance allows floating-point sums of
    // two-decimal values.
    for (int column = 1; column <= 4; ++column) {
        double sum = 0;
        for (int row = 1; row < lines.rowCount(); ++row)
            sum += lines.cell(row, column + 3)->number();
        EXPECT_NEAR(sum, totals.cell(grand, column)->number(), 0.005) << totals.rowTexts(table).value(column).toStdString();
    }
    // Title and subject each join the report's heading to the period line with an em dash; company
    // is the hospital name alone.
    EXPECT_EQ(totals.property(QStringLiteral("title")),
              QString::fromUtf8("PT INCOME REPORT \u2014 For the period December 1, 2026 to December 31, 2026"));
    EXPECT_EQ(totals.property(QStringLiteral("subject")),
              QString::fromUtf8("ST. JUDE REHABILITATION HOSPITAL \u2014 For the period December 1, 2026 to December 31, 2026"));
    EXPECT_EQ(totals.property(QStringLiteral("company")), QStringLiteral("ST. JUDE REHABILITATION HOSPITAL"));
}
