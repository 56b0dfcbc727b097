// The Excel export: a real workbook that reads back with the right cells,
// numbers as numbers; a statement's subreport lines and totals; the groups
// of a grouped report on every line.
#include "report_support.h"

#include "platform/report/ReportError.h"
#include "platform/report/XlsxExporter.h"
#include "testkit/WorkbookReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::report::Document;
using platform::report::ReportError;
using platform::report::ValueKind;
using platform::report::XlsxExporter;

namespace {

Document incomeLines()
{
    auto r = reporttest::reportFrom(R"(
        "title": "PT Income Report",
        "query": "SELECT 1",
        "bands": {"detail": {"height": 5, "elements": [
            {"type": "field", "column": "ItemID", "caption": "Code", "width": 15},
            {"type": "field", "column": "Description", "x": 16, "width": 60},
            {"type": "field", "column": "Quantity", "format": "#,##0.###", "x": 80, "width": 15},
            {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 100, "width": 25},
            {"type": "field", "column": "Posted", "format": "MM/dd/yyyy", "x": 130, "width": 25}]}})");
    return r->layOut(reporttest::rows(
        {QStringLiteral("ItemID"), QStringLiteral("Description"), QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("Posted")},
        {{QStringLiteral("0012"), QStringLiteral("HOT PACK & TENS <L>"), QStringLiteral("3.000"), QStringLiteral("1234.50"), QStringLiteral("2026-12-01 09:30:00")},
         {QStringLiteral("PT09"), QStringLiteral("ULTRASOUND"), 1, -450.25, QDate(2026, 12, 2)}}));
}

} // namespace

TEST(XlsxExporter, AReaderFindsTheHeadingsTextsNumbersAndDates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("income.xlsx"));
    XlsxExporter::write(incomeLines(), path);
    const auto book = testkit::Workbook::read(path);
    ASSERT_EQ(book.error(), QString());

    EXPECT_EQ(book.sheets(), QStringList{QStringLiteral("PT Income Report")});
    EXPECT_EQ(book.rowTexts(0), (QStringList{QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Quantity"),
                                             QStringLiteral("Amount"), QStringLiteral("Posted")}));
    EXPECT_TRUE(book.cell(0, 0)->bold);

    struct Expect {
        int row, column;
        const char* type;   // "s" text, "n" number
        const char* value;
        const char* format;
    };
    const Expect expected[] = {
        {1, 0, "s", "0012", "General"},               // a code keeps its zeros: text
        {1, 1, "s", "HOT PACK & TENS <L>", "General"},
        {1, 2, "n", "3", "#,##0.###"},
        {1, 3, "n", "1234.5", "#,##0.00"},
        {1, 4, "n", "46357", "mm/dd/yyyy"},          // 12/01/2026 as the workbook's day number
        {2, 0, "s", "PT09", "General"},
        {2, 2, "n", "1", "#,##0.###"},
        {2, 3, "n", "-450.25", "#,##0.00"},
        {2, 4, "n", "46358", "mm/dd/yyyy"},
    };
    for (const Expect& e : expected) {
        const testkit::WorkbookCell* c = book.cell(e.row, e.column);
        ASSERT_NE(c, nullptr) << e.row << "," << e.column;
        EXPECT_EQ(c->type, QString::fromLatin1(e.type)) << e.row << "," << e.column;
        EXPECT_EQ(c->value, QString::fromLatin1(e.value)) << e.row << "," << e.column;
        EXPECT_EQ(c->numberFormat, QString::fromLatin1(e.format)) << e.row << "," << e.column;
    }
    EXPECT_EQ(book.rowCount(), 3);
    EXPECT_EQ(book.filterRange(), QStringLiteral("A1:E3")) << "the lines sort and filter on their own";
}

TEST(XlsxExporter, ReportPatternsBecomeWorkbookFormats)
{
    EXPECT_EQ(XlsxExporter::excelFormat(ValueKind::Number, QStringLiteral("#,##0.00;(#,##0.00)")), QStringLiteral("#,##0.00;(#,##0.00)"));
    EXPECT_EQ(XlsxExporter::excelFormat(ValueKind::Number, QStringLiteral("PHP #,##0.00")), QStringLiteral("\"PHP \"#,##0.00"));
    EXPECT_EQ(XlsxExporter::excelFormat(ValueKind::Date, QStringLiteral("MM/dd/yyyy")), QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(XlsxExporter::excelFormat(ValueKind::Date, QStringLiteral("MMMM d, yyyy hh:mm AP")), QStringLiteral("mmmm d, yyyy hh:mm AM/PM"));
}

TEST(XlsxExporter, AFailedExportSaysWhatFailed)
{
    QTemporaryDir dir;
    try {
        XlsxExporter::write(incomeLines(), dir.filePath(QStringLiteral("gone/income.xlsx")));
        FAIL() << "wrote into a missing folder";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot write the Excel file \""))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("does not exist")));
    }
    // A folder where the file should be: the workbook cannot be created.
    const QString blocked = dir.filePath(QStringLiteral("blocked.xlsx"));
    QDir().mkpath(blocked);
    try {
        XlsxExporter::write(incomeLines(), blocked);
        FAIL() << "wrote over a folder";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot write the Excel file \""))) << e.message().toStdString();
        EXPECT_GT(e.message().size(), 40);
    }
}

namespace {

// A statement: its report prints nothing but its two subreports, the
// charges by department and the doctors' fees, then what is due.
std::unique_ptr<platform::report::Report> statement(reporttest::RecordingRunner& runner)
{
    // A part's lines (date, what, amount) and its total.
    const auto bands = [](const char* what, const char* total) {
        return QStringLiteral(R"("bands": {
            "detail": {"height": 5, "elements": [
                {"type": "field", "column": "TransDate", "caption": "Date", "format": "MM/dd/yyyy", "width": 20},
                {"type": "field", "column": "%1", "x": 50, "width": 90},
                {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 150, "width": 35, "align": "right"}]},
            "reportFooter": {"height": 6, "elements": [
                {"type": "text", "text": "%2", "width": 80},
                {"type": "total", "column": "Amount", "format": "#,##0.00", "x": 150, "width": 35, "align": "right"}]}})")
            .arg(QString::fromLatin1(what), QString::fromLatin1(total));
    };
    auto r = reporttest::reportFrom(QStringLiteral(R"(
        "title": "Statement of Account",
        "query": "SELECT Due FROM summary",
        "bands": {
            "detail": {"height": 10, "elements": [
                {"type": "subreport", "name": "HospitalBill", "width": 185, "height": 1},
                {"type": "subreport", "name": "MedicalFee", "y": 4, "width": 185, "height": 1}]},
            "reportFooter": {"height": 12, "elements": [
                {"type": "text", "text": "SUMMARY", "width": 60},
                {"type": "text", "text": "TOTAL DUE", "y": 6, "width": 60},
                {"type": "field", "column": "Due", "format": "#,##0.00", "x": 120, "y": 6, "width": 40, "align": "right"}]}},
        "subreports": [
            {"name": "HospitalBill", "query": "SELECT TransDate, RevenueID, Department, Description, Amount FROM bill",
             "groups": [{"name": "Department", "key": "RevenueID",
                "header": {"height": 5, "elements": [{"type": "text", "text": "{Department}", "width": 80}]},
                "footer": {"height": 5, "elements": [
                    {"type": "text", "text": "Total {Department}", "x": 40, "width": 80},
                    {"type": "total", "column": "Amount", "format": "#,##0.00", "x": 150, "width": 35, "align": "right"}]}}],
             %1},
            {"name": "MedicalFee", "query": "SELECT TransDate, Doctor, Amount FROM fees", %2}])")
                                        .arg(bands("Description", "TOTAL HOSPITAL CHARGES"), bands("Doctor", "TOTAL PROFESSIONAL FEES")));
    runner.answer = [](const QString& sql, const QVariantList&) {
        if (sql.contains(QStringLiteral("FROM bill")))
            return reporttest::rows(
                {QStringLiteral("TransDate"), QStringLiteral("RevenueID"), QStringLiteral("Department"), QStringLiteral("Description"), QStringLiteral("Amount")},
                {{QDate(2026, 12, 1), QStringLiteral("LB"), QStringLiteral("LABORATORY"), QStringLiteral("CBC"), QStringLiteral("350.00")},
                 {QDate(2026, 12, 2), QStringLiteral("PT"), QStringLiteral("PHYSICAL THERAPY"), QStringLiteral("HOT PACK"), QStringLiteral("450.00")},
                 {QDate(2026, 12, 2), QStringLiteral("LB"), QStringLiteral("LABORATORY"), QStringLiteral("URINALYSIS"), QStringLiteral("120.00")}});
        if (sql.contains(QStringLiteral("FROM fees")))
            return reporttest::rows({QStringLiteral("TransDate"), QStringLiteral("Doctor"), QStringLiteral("Amount")},
                                    {{QDate(2026, 12, 3), QStringLiteral("DR. LEONORA MAGSAYSAY"), QStringLiteral("5100.00")}});
        return reporttest::rows({QStringLiteral("Due")}, {{QStringLiteral("6020.00")}});
    };
    r->setQueryRunner(runner.runner());
    return r;
}

} // namespace

TEST(XlsxExporter, AStatementExportsItsSubreportsLinesInReadingOrderWithTheirTotalsBelow)
{
    reporttest::RecordingRunner runner;
    auto report = statement(runner);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("statement.xlsx"));
    XlsxExporter::write(report->run(), path);
    const auto book = testkit::Workbook::read(path);
    ASSERT_EQ(book.error(), QString());

    // One heading row for both parts: a column they share stands once.
    EXPECT_EQ(book.rowTexts(0), (QStringList{QStringLiteral("Section"), QStringLiteral("RevenueID"), QStringLiteral("Department"),
                                             QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Amount"),
                                             QStringLiteral("Doctor")}));
    // The lines as printed: the charges by department, then the fees.
    const QStringList lines[] = {
        {"HospitalBill", "LB", "LABORATORY", "46357", "CBC", "350"},
        {"HospitalBill", "LB", "LABORATORY", "46358", "URINALYSIS", "120"},
        {"HospitalBill", "PT", "PHYSICAL THERAPY", "46358", "HOT PACK", "450"},
        {"MedicalFee", "", "", "46359", "", "5100", "DR. LEONORA MAGSAYSAY"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(book.rowTexts(1 + i), lines[i]) << "line " << i + 1;
        EXPECT_TRUE(book.cell(1 + i, 3)->isNumber() && book.cell(1 + i, 3)->numberFormat == QStringLiteral("mm/dd/yyyy"));
        EXPECT_TRUE(book.cell(1 + i, 5)->isNumber()) << "the amount is a number";
    }
    EXPECT_EQ(book.filterRange(), QStringLiteral("A1:G5")) << "the filter covers the lines, not the totals";

    // After an empty row, the totals in the order they print, each labelled
    // and under the column it adds up.
    EXPECT_TRUE(book.rowTexts(5).isEmpty());
    const QStringList totals[] = {
        {"Total LABORATORY", "", "", "", "", "470"},
        {"Total PHYSICAL THERAPY", "", "", "", "", "450"},
        {"TOTAL HOSPITAL CHARGES", "", "", "", "", "920"},
        {"TOTAL PROFESSIONAL FEES", "", "", "", "", "5100"},
        {"TOTAL DUE", "", "", "", "", "6020"},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(book.rowTexts(6 + i), totals[i]) << "total " << i + 1;
        EXPECT_TRUE(book.cell(6 + i, 0)->bold);
        EXPECT_TRUE(book.cell(6 + i, 5)->isNumber());
        EXPECT_EQ(book.cell(6 + i, 5)->numberFormat, QStringLiteral("#,##0.00"));
    }
    EXPECT_EQ(book.rowCount(), 11);
}
