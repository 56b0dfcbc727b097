// The Excel export: a real workbook that reads back with the right cells,
// numbers as numbers; a statement's subreport lines and totals; the groups
// of a grouped report on every line.
#include "report_support.h"

#include "platform/report/FileName.h"
#include "platform/report/Render.h"
#include "platform/report/ReportError.h"
#include "platform/report/RtfExporter.h"
#include "platform/report/XlsxExporter.h"
#include "testkit/RichTextReader.h"
#include "testkit/WorkbookReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>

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

// Writes the income lines and reads the file back with a separate workbook reader. So the checks
// cover what lands in the file, not what the exporter meant to write.
TEST(XlsxExporter, AReaderFindsTheHeadingsTextsNumbersAndDates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("income.xlsx"));
    // An empty string returned from write means there is nothing to tell the user. Failures are
    // not returned here: they arrive as a thrown ReportError, as the failure test below shows.
    ASSERT_EQ(XlsxExporter::write(incomeLines(), path), QString());
    const auto book = testkit::Workbook::read(path);
    ASSERT_EQ(book.error(), QString());

    // The only sheet is named after the report's title. There is no "Totals" sheet because this
    // report prints no total.
    EXPECT_EQ(book.sheets(), QStringList{QStringLiteral("PT Income Report")});
    EXPECT_EQ(book.rowTexts(0), (QStringList{QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Quantity"),
                                             QStringLiteral("Amount"), QStringLiteral("Posted")}));
    // Row 0 is the heading row, built from each field's caption or, without one, its column name.
    // Its cells are bold so they stand apart from the lines.
    EXPECT_TRUE(book.cell(0, 0)->bold);

    // One cell to check: row and column are zero-based in the sheet, and row 0 is the heading row.
    struct Expect {
        int row, column;
        const char* type;   // "s" text, "n" number
        const char* value;
        const char* format;
    };
    // The first line's values arrive as strings ("3.000", "1234.50", a date-time text) and the
    // second's as an int, a double and a QDate. Both must come out as typed numbers: "3.000" reads
    // back as 3 and "1234.50" as 1234.5. The code column stays text, so its leading zeros survive.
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
    // The second line's description cell is left unchecked; the first line already shows how the
    // text column is stored.
    for (const Expect& e : expected) {
        const testkit::WorkbookCell* c = book.cell(e.row, e.column);
        // ASSERT stops at the first missing cell, so the lines after it never dereference a null
        // pointer.
        ASSERT_NE(c, nullptr) << e.row << "," << e.column;
        EXPECT_EQ(c->type, QString::fromLatin1(e.type)) << e.row << "," << e.column;
        EXPECT_EQ(c->value, QString::fromLatin1(e.value)) << e.row << "," << e.column;
        EXPECT_EQ(c->numberFormat, QString::fromLatin1(e.format)) << e.row << "," << e.column;
    }
    // One heading row plus the two lines gives 3 rows.
    EXPECT_EQ(book.rowCount(), 3);
    // The five columns A to E and the three rows are covered by the sheet's filter, heading
    // included.
    EXPECT_EQ(book.filterRange(), QStringLiteral("A1:E3")) << "the lines sort and filter on their own";
}

// Number patterns with two sections pass through unchanged, while literal text before a number
// pattern is put in quotes. Date patterns turn the report's "MM" into the workbook's "mm" and "AP"
// into "AM/PM".
TEST(XlsxExporter, ReportPatternsBecomeWorkbookFormats)
{
    EXPECT_EQ(XlsxExporter::excelFormat(ValueKind::Number, QStringLiteral("#,##0.00;(#,##0.00)")), QStringLiteral("#,##0.00;(#,##0.00)"));
    EXPECT_EQ(XlsxExporter::excelFormat(ValueKind::Number, QStringLiteral("PHP #,##0.00")), QStringLiteral("\"PHP \"#,##0.00"));
    EXPECT_EQ(XlsxExporter::excelFormat(ValueKind::Date, QStringLiteral("MM/dd/yyyy")), QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(XlsxExporter::excelFormat(ValueKind::Date, QStringLiteral("MMMM d, yyyy hh:mm AP")), QStringLiteral("mmmm d, yyyy hh:mm AM/PM"));
}

namespace {

// A small disk of its own (a tmpfs), to fill or make read-only; only root
// may make one.
class SmallDisk {
public:
    // Mounting a 256k tmpfs over the temporary folder succeeds only for root. Otherwise m_mounted
    // stays false and every case that needs this disk is skipped.
    SmallDisk()
    {
        if (m_dir.isValid())
            m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=256k") == 0;
    }
    // This runs before m_dir's own destructor, so the tmpfs is detached first and the folder is
    // removed from the disk underneath. MNT_DETACH lets the unmount go through even while a file
    // on it is still open.
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // still be seen.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }
    // Writes a file until the disk takes no more.
    void fill()
    {
        // Unbuffered makes each write reach the tmpfs at once, so the first short or failed write
        // marks the moment the disk is full.
        QFile f(path(QStringLiteral("filler")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        // The loop stops as soon as a write takes fewer than 1024 bytes, which includes a write
        // failing with -1.
        while (f.write(block) == block.size()) {
        }
    }
    bool makeReadOnly()
    {
        // Remounts the same tmpfs read-only, keeping its size option. Files already on it stay
        // readable.
        return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// A file that cannot be opened reads as empty. So an empty result means "no file", and the test
// below asserts against that.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A failed export says which file and why in plain words, and a workbook
// that stood there before stays whole.
TEST(XlsxExporter, AFailedExportNamesTheFileAndTheReasonAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    SmallDisk disk;
    const QString fullDisk = disk.path(QStringLiteral("income.xlsx"));
    QByteArray before;
    // With the small disk available, a good workbook is written there first. Its bytes are then
    // compared after the failing writes to show it was kept whole.
    if (disk.mounted()) {
        (void)XlsxExporter::write(incomeLines(), fullDisk);
        before = contentOf(fullDisk);
        // An empty result here would mean the first write failed, and the final comparison would
        // then prove nothing.
        ASSERT_FALSE(before.isEmpty());
    }
    // The "gone" folder is never created, so this path's parent does not exist.
    const QString gone = dir.filePath(QStringLiteral("gone/income.xlsx"));
    // qgetenv gives a null array when TMPDIR is unset and an empty one when it is set to nothing.
    // The restore lambda below relies on that difference to put back exactly what was there.
    const QByteArray tmp = qgetenv("TMPDIR");
    const auto ownTemporaryFolder = [&] {
        if (tmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmp);
    };
    // A folder made at the very path of the workbook, so the file cannot be created there.
    const QString blocked = dir.filePath(QStringLiteral("blocked.xlsx"));
    QDir().mkpath(blocked);

    // The cases run in order and share the small disk and TMPDIR. The full-disk case leaves the
    // filler in place for the full-temporary-folder case. The read-only case restores TMPDIR,
    // removes the filler, and only then remounts read-only. Reordering them would change which
    // disk is full or which temporary folder the exporter sees.
    const struct {
        const char* what;
        bool onTheSmallDisk;
        QString path;
        std::function<void()> setUp;
        QString reason;
    } cases[] = {
        {"a missing folder", false, gone, [] {}, QStringLiteral("the folder \"%1\" does not exist").arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone"))))},
        {"a folder in the way", false, blocked, [] {}, QStringLiteral("a folder has that name")},
        {"a full disk", true, fullDisk, [&] { disk.fill(); }, QStringLiteral("the disk is full")},
        {"a full temporary folder", true, dir.filePath(QStringLiteral("income.xlsx")), [&] { qputenv("TMPDIR", QFile::encodeName(disk.path({}))); },
         QStringLiteral("the workbook could not be put together in the temporary folder \"%1\": the disk is full")
             .arg(QDir::toNativeSeparators(QDir::cleanPath(disk.path({}))))},
        // Not made at the root of the file system, where root may write.
        {"a temporary folder that does not exist", false, dir.filePath(QStringLiteral("income.xlsx")),
         [&] { qputenv("TMPDIR", QFile::encodeName(dir.filePath(QStringLiteral("no-such-folder")))); },
         QStringLiteral("the temporary folder \"%1\" takes no new folder (No such file or directory)")
             .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("no-such-folder"))))},
        {"a read-only disk", true, fullDisk, [&] { ownTemporaryFolder(); QFile::remove(disk.path(QStringLiteral("filler"))); ASSERT_TRUE(disk.makeReadOnly()); },
         QStringLiteral("the disk can only be read, not written")},
    };
    // Cases that need the small disk are skipped without root. The three other cases still run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.onTheSmallDisk && !disk.mounted())
            continue;
        // The setUp runs before the write; in the read-only case its ASSERT_TRUE ends only that
        // lambda, not the test.
        c.setUp();
        // incomeLines() is laid out again for each case, so every write gets a fresh document.
        try {
            (void)XlsxExporter::write(incomeLines(), c.path);
            // Reached only if write returned without throwing, which counts as a failure for every
            // case.
            ADD_FAILURE() << "reported as written";
        } catch (const ReportError& e) {
            // The message names the target path with native separators and ends with the case's
            // reason and a full stop.
            EXPECT_EQ(e.message().toStdString(),
                      QStringLiteral("Cannot write the Excel file \"%1\": %2.").arg(QDir::toNativeSeparators(c.path), c.reason).toStdString());
        }
    }
    // TMPDIR is put back before any skip so that later tests see the process's original value.
    ownTemporaryFolder();
    // The skip comes after the loop, so the cases that need no root have already been checked.
    if (!disk.mounted())
        GTEST_SKIP() << "the full and read-only disks need root, for a small disk of their own";
    // After the full-disk and read-only failures, the earlier workbook must still hold exactly the
    // bytes first written.
    EXPECT_EQ(contentOf(fullDisk), before) << "the old workbook is lost";
    // The filler was removed in the read-only setup. So the only file left should be the old
    // workbook, with no temporary or partial file beside it.
    EXPECT_EQ(disk.files(), QStringList{QStringLiteral("income.xlsx")}) << "a half file is left";
}

namespace {

// A statement: its report prints nothing but its two subreports, the
// charges by department and the doctors' fees, then what is due.
std::unique_ptr<platform::report::Report> statement(reporttest::RecordingRunner& runner)
{
    // A part's lines (date, what, amount) and its total.
    const auto bands = [](const char* what, const char* total) {
        // The detail and report footer of one subreport: %1 is the column printed as "what" and %2
        // the footer's total label. Each part thus ends with a total of its amounts.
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
    // The main query only yields what is due. Each of the two subreport elements pulls its own
    // query through the runner, and the hospital bill is grouped by RevenueID with a total per
    // department.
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
    // The answer is chosen by the table named in the SQL, and the parameters are ignored. Any
    // other query, the main one, gets the single row holding what is due.
    runner.answer = [](const QString& sql, const QVariantList&) {
        // Amounts arrive as strings, so the export must still turn them into numbers.
        if (sql.contains(QStringLiteral("FROM bill")))
            return reporttest::rows(
                {QStringLiteral("TransDate"), QStringLiteral("RevenueID"), QStringLiteral("Department"), QStringLiteral("Description"), QStringLiteral("Amount")},
                {{QDate(2026, 12, 1), QStringLiteral("LB"), QStringLiteral("LABORATORY"), QStringLiteral("CBC"), QStringLiteral("350.00")},
                 {QDate(2026, 12, 2), QStringLiteral("PT"), QStringLiteral("PHYSICAL THERAPY"), QStringLiteral("HOT PACK"), QStringLiteral("450.00")},
                 {QDate(2026, 12, 2), QStringLiteral("LB"), QStringLiteral("LABORATORY"), QStringLiteral("URINALYSIS"), QStringLiteral("120.00")}});
        if (sql.contains(QStringLiteral("FROM fees")))
            return reporttest::rows({QStringLiteral("TransDate"), QStringLiteral("Doctor"), QStringLiteral("Amount")},
                                    {{QDate(2026, 12, 3), QStringLiteral("DR. LEONORA MAGSAYSAY"), QStringLiteral("5100.00")}});
        // What is due, 6020.00, is 920 from the bill plus 5100 from the fees, so the lines and
        // this figure agree.
        return reporttest::rows({QStringLiteral("Due")}, {{QStringLiteral("6020.00")}});
    };
    r->setQueryRunner(runner.runner());
    return r;
}

} // namespace

// A report whose detail is only subreports: their lines are merged onto one sheet, and the totals
// of every part go on a second sheet.
TEST(XlsxExporter, AStatementsLinesStandAloneOnTheFirstSheetAndItsTotalsOnTheSecond)
{
    reporttest::RecordingRunner runner;
    auto report = statement(runner);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("statement.xlsx"));
    // run() executes the queries through the recording runner before the document is exported.
    EXPECT_EQ(XlsxExporter::write(report->run(), path), QString()) << "nothing to tell";
    const auto book = testkit::Workbook::read(path);
    ASSERT_EQ(book.error(), QString());
    // "Totals" is added because the document prints totals.
    EXPECT_EQ(book.sheets(), (QStringList{QStringLiteral("Statement of Account"), QStringLiteral("Totals")}));

    // One heading row for both parts: a column they share stands once.
    EXPECT_EQ(book.rowTexts(0), (QStringList{QStringLiteral("Section"), QStringLiteral("RevenueID"), QStringLiteral("Department"),
                                             QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Amount"),
                                             QStringLiteral("Doctor")}));
    // The lines as printed: the charges by department, then the fees; no
    // total among them.
    const QStringList lines[] = {
        {"HospitalBill", "LB", "LABORATORY", "46357", "CBC", "350"},
        {"HospitalBill", "LB", "LABORATORY", "46358", "URINALYSIS", "120"},
        {"HospitalBill", "PT", "PHYSICAL THERAPY", "46358", "HOT PACK", "450"},
        {"MedicalFee", "", "", "46359", "", "5100", "DR. LEONORA MAGSAYSAY"},
    };
    // Sums the amount column of the four lines: 350 + 120 + 450 + 5100 = 6020. It is compared with
    // TOTAL DUE at the end.
    double amounts = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(book.rowTexts(1 + i), lines[i]) << "line " << i + 1;
        // Column 3 is the Date heading; every line's date is stored as a day number with the
        // workbook's date format.
        EXPECT_TRUE(book.cell(1 + i, 3)->isNumber() && book.cell(1 + i, 3)->numberFormat == QStringLiteral("mm/dd/yyyy"));
        EXPECT_TRUE(book.cell(1 + i, 5)->isNumber()) << "the amount is a number";
        amounts += book.cell(1 + i, 5)->number();
    }
    // One heading row plus four lines; no total rows are among them.
    EXPECT_EQ(book.rowCount(), 5);
    // Seven columns, Section to Doctor, give A to G; five rows give row 5.
    EXPECT_EQ(book.filterRange(), QStringLiteral("A1:G5"));

    // The totals in the order they print, each labelled and under the
    // heading of the column it adds up; what is due is what the lines add
    // up to.
    const auto totals = testkit::Workbook::read(path, QStringLiteral("Totals"));
    // The totals sheet has only two columns here, because every total adds up the Amount column.
    ASSERT_EQ(totals.error(), QString());
    EXPECT_EQ(totals.rowTexts(0), (QStringList{QStringLiteral("Label"), QStringLiteral("Amount")}));
    // Laboratory is 350 + 120 = 470. The hospital total is 470 + 450 = 920, and what is due is 920
    // + 5100 = 6020.
    const QStringList expected[] = {
        {"Total LABORATORY", "470"},
        {"Total PHYSICAL THERAPY", "450"},
        {"TOTAL HOSPITAL CHARGES", "920"},
        {"TOTAL PROFESSIONAL FEES", "5100"},
        {"TOTAL DUE", "6020"},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(totals.rowTexts(1 + i), expected[i]) << "total " << i + 1;
        EXPECT_TRUE(totals.cell(1 + i, 1)->isNumber());
        EXPECT_EQ(totals.cell(1 + i, 1)->numberFormat, QStringLiteral("#,##0.00"));
    }
    // One heading row and the five totals.
    EXPECT_EQ(totals.rowCount(), 6);
    // Ties the due figure, which comes from its own query, to the lines the subreports exported.
    EXPECT_DOUBLE_EQ(amounts, totals.cell(5, 1)->number());
}

namespace {

// Builds a document straight from columns and rows, with no report behind it, so a test can choose
// each cell's kind directly.
Document tableOf(std::vector<platform::report::ExportColumn> columns, std::vector<std::vector<platform::report::ExportCell>> rows)
{
    Document doc;
    doc.title = QStringLiteral("Lines");
    doc.columns = std::move(columns);
    doc.rows = std::move(rows);
    return doc;
}

// A number cell carries both the parsed exact value and the text it was parsed from.
platform::report::ExportCell number(const char* value)
{
    platform::report::ExportCell c;
    c.number = platform::report::Exact::parse(QString::fromLatin1(value));
    c.text = QString::fromLatin1(value);
    return c;
}

// A text cell carries nothing but its text.
platform::report::ExportCell text(const QString& value)
{
    platform::report::ExportCell c;
    c.text = value;
    return c;
}

} // namespace

// A column holds one kind of value: numbers only where every value is a
// number, dates only where every value is a date, else the printed texts.
TEST(XlsxExporter, EachColumnHoldsOneKindOfValue)
{
    // A date cell also carries the text it prints as. That text is what a mixed column falls back
    // to.
    platform::report::ExportCell day;
    day.date = QDateTime(QDate(2026, 11, 29), QTime(0, 0));
    day.text = QStringLiteral("11/29/2026");
    // Amount mixes numbers with an empty cell and stays numeric; Mixed holds a number, a text and
    // a date under Auto. Day holds dates and an empty cell, while Code holds only texts. A default
    // cell {} is an empty one.
    const Document doc = tableOf({{QStringLiteral("Amount"), ValueKind::Number, QStringLiteral("#,##0.00")},
                                  {QStringLiteral("Mixed"), ValueKind::Auto, {}},
                                  {QStringLiteral("Day"), ValueKind::Date, QStringLiteral("MM/dd/yyyy")},
                                  {QStringLiteral("Code"), ValueKind::Text, {}}},
                                 {{number("10.50"), number("7"), day, text(QStringLiteral("0012"))},
                                  {{}, text(QStringLiteral("N/A")), {}, text(QStringLiteral("PT09"))},
                                  {number("-2.25"), day, day, {}}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.xlsx"));
    (void)XlsxExporter::write(doc, path);
    const auto book = testkit::Workbook::read(path);
    ASSERT_EQ(book.error(), QString());
    const struct {
        int column;
        const char* type;
        QStringList values;  // rows 1..3, "" for an empty cell
    } columns[] = {
        {0, "n", {"10.5", "", "-2.25"}},
        {1, "s", {"7", "N/A", "11/29/2026"}},  // numbers, texts and dates: the printed texts
        {2, "n", {"46355", "", "46355"}},
        {3, "s", {"0012", "PT09", ""}},
    };
    // Each of the four columns is checked on every line, rows 1 to 3.
    for (const auto& c : columns)
        for (int row = 1; row <= 3; ++row) {
            const testkit::WorkbookCell* cell = book.cell(row, c.column);
            const QString want = c.values[row - 1];
            // A missing cell counts as an empty value, so an empty cell in the document may be
            // written as no cell at all.
            EXPECT_EQ(cell ? cell->value : QString(), want) << "column " << c.column << " row " << row;
            // The type is checked only where a cell exists.
            if (cell)
                EXPECT_EQ(cell->type, QString::fromLatin1(c.type)) << "column " << c.column << " row " << row;
        }
    // This document prints no total, so there is only the lines sheet, named after its title.
    EXPECT_EQ(book.sheets(), QStringList{QStringLiteral("Lines")}) << "no totals, no second sheet";
}

// A text longer than a cell holds is cut to it with a visible mark, and the
// export says how many were cut.
TEST(XlsxExporter, ATextLongerThanACellHoldsIsCutWithAMarkAndTold)
{
    // The cut is measured in UTF-16 units, as QString::size counts them.
    const int limit = XlsxExporter::kCellLimit;
    const QString fits(limit, u'a');
    const QString over = QString(limit, u'b') + QStringLiteral("c");
    // The 'd's fill up to two units short of the limit, so the surrogate pair sits in the last two
    // units a cell can hold.
    const QString far = QString(limit - 2, u'd') + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(50, u'e');  // a pair at the cut
    const Document doc = tableOf({{QStringLiteral("Note"), ValueKind::Text, {}}}, {{text(fits)}, {text(over)}, {text(far)}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.xlsx"));
    // Unlike in the other tests, the returned notice is kept here: it tells how many texts were
    // cut.
    const QString notice = XlsxExporter::write(doc, path);
    const auto book = testkit::Workbook::read(path);
    ASSERT_EQ(book.error(), QString());

    // The mark is the single-character ellipsis, and it takes one unit of the limit.
    const QString mark(QChar(0x2026));
    // A text that exactly fits is kept whole. One unit over keeps limit - 1 'b's plus the mark,
    // limit units in all. For the pair, keeping it plus the mark would take limit + 1 units, so it
    // is dropped whole: limit - 2 'd's plus the mark.
    const struct {
        int row;
        QString value;
    } cells[] = {
        {1, fits},
        {2, QString(limit - 1, u'b') + mark},
        {3, QString(limit - 2, u'd') + mark},  // never half a character
    };
    for (const auto& c : cells) {
        ASSERT_NE(book.cell(c.row, 0), nullptr) << "row " << c.row << " is empty";
        // Comparing sizes first gives a short failure message before the very long strings are
        // compared.
        EXPECT_EQ(book.cell(c.row, 0)->value.size(), c.value.size()) << "row " << c.row;
        EXPECT_EQ(book.cell(c.row, 0)->value, c.value) << "row " << c.row;
    }
    // Only the second and third texts were cut, so the notice counts 2.
    EXPECT_TRUE(notice.startsWith(QStringLiteral("2 texts longer than a workbook cell holds (32,767 characters) were cut short")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(mark)) << notice.toStdString();
}

namespace {

// A month of modality treatments: per procedure the lines, the patients
// treated (a distinct count) and the modalities given (a sum); at the end
// the treatments (a count) and the modalities. The procedure's header
// prints a note that no procedure has.
Document modalities()
{
    // The group header prints the Note column, but every line leaves it empty. The group footer
    // counts distinct IdNum values, while the report footer counts every IdNum line and sums
    // Boxes.
    auto r = reporttest::reportFrom(R"(
        "title": "PT Modalities Report",
        "parameters": [{"name": "StartDate", "type": "date"}, {"name": "EndDate", "type": "date"}, {"name": "HospitalName"}],
        "query": "SELECT 1",
        "groups": [{"key": "Procedure",
            "header": {"height": 5, "elements": [{"type": "text", "text": "{Procedure} {Note}", "width": 80}]},
            "footer": {"height": 5, "elements": [
            {"type": "text", "text": "Patients:", "x": 40, "width": 20},
            {"type": "total", "function": "distinctCount", "column": "IdNum", "format": "#,##0", "x": 60, "width": 15}]}}],
        "bands": {
            "pageHeader": {"height": 20, "elements": [
                {"type": "text", "text": "{?HospitalName}", "describes": "hospital", "width": 180},
                {"type": "text", "text": "DEPARTMENT OF REHABILITATION MEDICINE", "y": 5, "width": 180},
                {"type": "text", "text": "PT MODALITIES REPORT", "describes": "title", "y": 10, "width": 180},
                {"type": "text", "text": "For the period {?StartDate:MMMM d, yyyy} to {?EndDate:MMMM d, yyyy}", "describes": "subject", "y": 15, "width": 180}]},
            "detail": {"height": 5, "elements": [
                {"type": "field", "column": "IdNum", "caption": "Adm./Visit", "width": 30},
                {"type": "field", "column": "Boxes", "caption": "Modalities", "format": "#,##0", "x": 150, "width": 20}]},
            "reportFooter": {"height": 10, "elements": [
                {"type": "text", "text": "TREATMENTS IN THE PERIOD", "width": 80},
                {"type": "total", "function": "count", "column": "IdNum", "scope": "report", "format": "#,##0", "x": 150, "width": 20},
                {"type": "text", "text": "MODALITIES GIVEN", "y": 5, "width": 80},
                {"type": "total", "function": "sum", "column": "Boxes", "scope": "report", "format": "#,##0", "x": 150, "y": 5, "width": 20}]}})",
                                    QStringLiteral("Report_PTModalities.RPT"));
    // The parameters are given as texts in the order they are declared: the two dates, then the
    // hospital name.
    r->setParameterValues({QStringLiteral("12/01/2026"), QStringLiteral("12/31/2026"), QStringLiteral("Demo General Hospital")});
    // HOT PACK has patients A1, A1 and A2, so 2 distinct; TENS has A1 alone, so 1. There are four
    // treatments, and the modalities sum to 7 + 5 + 6 + 20 = 38.
    return r->layOut(reporttest::rows({QStringLiteral("Procedure"), QStringLiteral("IdNum"), QStringLiteral("Note"), QStringLiteral("Boxes")},
                                      {{QStringLiteral("HOT PACK"), QStringLiteral("A1"), QString(), 7},
                                       {QStringLiteral("HOT PACK"), QStringLiteral("A1"), QString(), 5},
                                       {QStringLiteral("HOT PACK"), QStringLiteral("A2"), QString(), 6},
                                       {QStringLiteral("TENS"), QStringLiteral("A1"), QString(), 20}}));
}

} // namespace

// The workbook says what it holds: the report's heading lines above the
// totals and in its properties, while the first sheet stays one heading row
// and the lines. A count stands apart, under a heading that says it is a
// count, never under a column it does not add up; a column no line fills
// is left out.
TEST(XlsxExporter, TheTotalsSheetSaysWhatTheWorkbookHoldsAndCountsStandApart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("modalities.xlsx"));
    const Document doc = modalities();
    (void)XlsxExporter::write(doc, path);

    const auto lines = testkit::Workbook::read(path);
    ASSERT_EQ(lines.error(), QString());
    // Procedure comes first as the group's key, then the captions of the two detail fields. Note
    // has no column because no line fills it.
    EXPECT_EQ(lines.rowTexts(0), (QStringList{QStringLiteral("Procedure"), QStringLiteral("Adm./Visit"), QStringLiteral("Modalities")}))
        << "no column for the note no group has";
    EXPECT_EQ(lines.rowCount(), 5) << "one heading row, then the lines";

    const auto totals = testkit::Workbook::read(path, QStringLiteral("Totals"));
    ASSERT_EQ(totals.error(), QString());
    // The rows above the table are the page-header texts marked "describes": hospital, title,
    // subject, in the order they print.
    EXPECT_EQ(totals.rowTexts(0), QStringList{QStringLiteral("Demo General Hospital")});
    EXPECT_EQ(totals.rowTexts(1), QStringList{QStringLiteral("PT MODALITIES REPORT")});
    EXPECT_EQ(totals.rowTexts(2), QStringList{QStringLiteral("For the period December 1, 2026 to December 31, 2026")});
    EXPECT_TRUE(totals.rowTexts(3).isEmpty()) << "a blank row before the table";
    // Modalities sits under its own heading because it adds up that column. The distinct count
    // goes under its printed label with "(count)" added. The report-wide count of IdNum gets a
    // heading of its own, since it adds up no numeric column.
    EXPECT_EQ(totals.rowTexts(4), (QStringList{QStringLiteral("Label"), QStringLiteral("Modalities"),
                                               QStringLiteral("Patients (count)"), QStringLiteral("Count")}))
        << "a labelled count of distinct patients under its label, said to be a count";
    // The group footers are labelled with their procedure and carry only the distinct patient
    // count, 2 for HOT PACK.
    EXPECT_EQ(totals.rowTexts(5), (QStringList{QStringLiteral("HOT PACK"), QString(), QStringLiteral("2")}));
    EXPECT_EQ(totals.rowTexts(6), (QStringList{QStringLiteral("TENS"), QString(), QStringLiteral("1")}));
    // The count of 4 treatments lands under the Count heading, not under Modalities.
    EXPECT_EQ(totals.rowTexts(7), (QStringList{QStringLiteral("TREATMENTS IN THE PERIOD"), QString(), QString(), QStringLiteral("4")}));
    // 7 + 5 + 6 + 20 = 38, under the Modalities heading.
    EXPECT_EQ(totals.rowTexts(8), (QStringList{QStringLiteral("MODALITIES GIVEN"), QStringLiteral("38")}));
    double modalities = 0;
    // Rows 1 to 4 are the lines; column 2 is Modalities.
    for (int row = 1; row < lines.rowCount(); ++row)
        modalities += lines.cell(row, 2)->number();
    EXPECT_EQ(modalities, totals.cell(8, 1)->number()) << "the column adds up to the total under it";

    // The title property joins the title line and the subject line with a dash. The subject
    // property uses the hospital line in place of the title, and the company property is the
    // hospital line alone.
    EXPECT_EQ(totals.property(QStringLiteral("title")),
              QString::fromUtf8("PT MODALITIES REPORT \u2014 For the period December 1, 2026 to December 31, 2026"));
    EXPECT_EQ(totals.property(QStringLiteral("subject")),
              QString::fromUtf8("Demo General Hospital \u2014 For the period December 1, 2026 to December 31, 2026"));
    EXPECT_EQ(totals.property(QStringLiteral("company")), QStringLiteral("Demo General Hospital"));
}

// A report that describes nothing keeps the table at the top of "Totals"
// and its title as the workbook's; with no line at all, every heading
// stays so that the sheet still shows the table.
TEST(XlsxExporter, WithoutHeadingLinesOrLinesTheTablesStayWhole)
{
    // No element "describes" anything, and the query gives no row at all.
    auto r = reporttest::reportFrom(R"(
        "title": "Charge List", "query": "SELECT 1",
        "bands": {"detail": {"height": 5, "elements": [
                      {"type": "field", "column": "Item", "width": 40},
                      {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 60, "width": 30}]},
                  "reportFooter": {"height": 5, "elements": [
                      {"type": "text", "text": "TOTAL", "width": 40},
                      {"type": "total", "column": "Amount", "format": "#,##0.00", "x": 60, "width": 30}]}})");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.xlsx"));
    (void)XlsxExporter::write(r->layOut(reporttest::rows({QStringLiteral("Item"), QStringLiteral("Amount")}, {})), path);
    const auto lines = testkit::Workbook::read(path);
    // With no line, the headings are still written, so the sheet shows the table's columns.
    EXPECT_EQ(lines.rowTexts(0), (QStringList{QStringLiteral("Item"), QStringLiteral("Amount")}));
    // With no title line marked, the workbook's title falls back to the report's own title, and
    // the subject stays empty.
    EXPECT_EQ(lines.property(QStringLiteral("title")), QStringLiteral("Charge List"));
    EXPECT_EQ(lines.property(QStringLiteral("subject")), QString());
}

namespace {

// A monthly census of in- or out-patients: the line under the title that
// says which is a qualifier of the report's heading.
Document census(const char* qualifier)
{
    // The file name pattern takes the Census parameter and the month of StartDate. The qualifier
    // line prints between the title line and the subject line.
    auto r = reporttest::reportFrom(R"(
        "title": "Monthly Census Report",
        "fileName": "Monthly Census Report {?Census} {?StartDate:yyyy-MM}",
        "parameters": [{"name": "StartDate", "type": "date"}, {"name": "Census"}],
        "query": "SELECT 1",
        "bands": {
            "pageHeader": {"height": 20, "elements": [
                {"type": "text", "text": "Demo General Hospital", "describes": "hospital", "width": 180},
                {"type": "text", "text": "MONTHLY CENSUS REPORT", "describes": "title", "y": 5, "width": 180},
                {"type": "text", "text": "{?Census}", "describes": "qualifier", "y": 10, "width": 180},
                {"type": "text", "text": "For {?StartDate:MMMM yyyy}", "describes": "subject", "y": 15, "width": 180}]},
            "detail": {"height": 5, "elements": [
                {"type": "field", "column": "IdNum", "caption": "Adm./Visit", "width": 30},
                {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 150, "width": 30}]},
            "reportFooter": {"height": 5, "elements": [
                {"type": "text", "text": "GRAND TOTAL", "width": 80},
                {"type": "total", "column": "Amount", "format": "#,##0.00", "x": 150, "width": 30}]}})");
    // The second parameter is the qualifier, so each call gives one form of the same report.
    r->setParameterValues({QStringLiteral("12/01/2026"), QString::fromLatin1(qualifier)});
    // A single line; the grand total makes the "Totals" sheet exist.
    return r->layOut(reporttest::rows({QStringLiteral("IdNum"), QStringLiteral("Amount")}, {{QStringLiteral("100001"), 450}}));
}

} // namespace

// The forms of one report (in-patients, out-patients) are told apart in
// every file they are saved to: the workbook's heading lines and title,
// the Rich Text and PDF titles and the name offered all carry the line that
// says which patients, between the title and the period.
TEST(XlsxExporter, EveryFileOfAFormCarriesTheQualifierItsHeadPrints)
{
    // The same separator appears between parts of every title and subject checked below.
    const QString dash = QString::fromUtf8(" \u2014 ");
    QTemporaryDir dir;
    QStringList seen;
    for (const char* qualifier : {"IN-PATIENT CENSUS", "OUT-PATIENT CENSUS"}) {
        SCOPED_TRACE(qualifier);
        const Document doc = census(qualifier);
        const QString q = QString::fromLatin1(qualifier);
        // The offered name follows the report's fileName pattern, so it differs for each
        // qualifier. The three files share it as their base name.
        const QString base = dir.filePath(platform::report::suggestedFileName(doc));
        EXPECT_EQ(platform::report::suggestedFileName(doc), QStringLiteral("Monthly Census Report %1 2026-12").arg(q));
        (void)XlsxExporter::write(doc, base + QStringLiteral(".xlsx"));
        platform::report::RtfExporter::write(doc, base + QStringLiteral(".rtf"));
        platform::report::PdfExporter::write(doc, base + QStringLiteral(".pdf"));

        // The qualifier sits between the title and the period, joined by the dash; the same string
        // is expected from the workbook, the Rich Text file and the PDF.
        const QString title = QStringLiteral("MONTHLY CENSUS REPORT") + dash + q + dash + QStringLiteral("For December 2026");
        const auto totals = testkit::Workbook::read(base + QStringLiteral(".xlsx"), QStringLiteral("Totals"));
        ASSERT_EQ(totals.error(), QString());
        // Row 0 is the hospital and row 1 the title, so the qualifier's row 2 falls between the
        // title and the period in row 3.
        EXPECT_EQ(totals.rowTexts(2), QStringList{q}) << "between the title and the period";
        EXPECT_EQ(totals.rowTexts(3), QStringList{QStringLiteral("For December 2026")});
        EXPECT_EQ(totals.property(QStringLiteral("title")), title);
        EXPECT_EQ(totals.property(QStringLiteral("subject")),
                  QStringLiteral("Demo General Hospital") + dash + q + dash + QStringLiteral("For December 2026"));
        QFile rtf(base + QStringLiteral(".rtf"));
        ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
        // The Rich Text file's title is read back by parsing the written bytes.
        EXPECT_EQ(testkit::RichTextDocument::parse(rtf.readAll()).title, title);
        EXPECT_EQ(reporttest::pdfTitle(base + QStringLiteral(".pdf")), title);
        seen << base;
    }
    // The two forms get different base names, so saving one never overwrites the other.
    EXPECT_NE(seen[0], seen[1]);
}

// A patient's form prints no totals: its workbook still says whose form it
// is, on a sheet of the heading lines beside the lines.
TEST(XlsxExporter, AFormWithoutTotalsKeepsItsHeadingOnASheetOfItsOwn)
{
    // No group and no total: the header's two subject texts sit side by side, and one of them
    // takes PatientName from the line.
    auto r = reporttest::reportFrom(R"(
        "title": "PT Treatment Sheet",
        "parameters": [{"name": "MonthStart", "type": "date"}],
        "query": "SELECT 1",
        "bands": {
            "pageHeader": {"height": 15, "elements": [
                {"type": "text", "text": "Demo General Hospital", "describes": "hospital", "width": 180},
                {"type": "text", "text": "PATIENT TREATMENT SHEET", "describes": "title", "y": 5, "width": 180},
                {"type": "text", "text": "Patient: {PatientName}", "describes": "subject", "y": 10, "width": 90},
                {"type": "text", "text": "Month: {?MonthStart:MMMM yyyy}", "describes": "subject", "x": 90, "y": 10, "width": 90}]},
            "detail": {"height": 5, "elements": [
                {"type": "field", "column": "Item", "caption": "Item", "width": 60},
                {"type": "field", "column": "Day1", "caption": "1", "x": 70, "width": 8}]}})");
    // The single parameter gives the month shown on the second subject text.
    r->setParameterValues({QStringLiteral("06/01/2026")});
    const Document doc = r->layOut(reporttest::rows({QStringLiteral("Item"), QStringLiteral("Day1"), QStringLiteral("PatientName")},
                                                    {{QStringLiteral("TREADMILL"), QStringLiteral("/"), QStringLiteral("LAUREL, PATRICIA CO")}}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.xlsx"));
    (void)XlsxExporter::write(doc, path);
    // With no totals, the heading lines go to a sheet named "Heading" instead of "Totals".
    const auto heading = testkit::Workbook::read(path, QStringLiteral("Heading"));
    ASSERT_EQ(heading.error(), QString());
    // The lines sheet comes first and is named after the report's title.
    EXPECT_EQ(heading.sheets(), (QStringList{QStringLiteral("PT Treatment Sheet"), QStringLiteral("Heading")}));
    // Hospital, title, then each of the two subject texts on a row of its own, even though they
    // print on one line.
    EXPECT_EQ(heading.rowCount(), 4);
    EXPECT_EQ(heading.rowTexts(2), QStringList{QStringLiteral("Patient: LAUREL, PATRICIA CO")});
    EXPECT_EQ(heading.rowTexts(3), QStringList{QStringLiteral("Month: June 2026")});
    // The lines sheet's headings are the two field captions; PatientName has no field, so it has
    // no column.
    EXPECT_EQ(testkit::Workbook::read(path).rowTexts(0), (QStringList{QStringLiteral("Item"), QStringLiteral("1")}));
}

// A count of distinct patients printed on a line of its own under the grand
// total ("Patients (count): 2") stands on the grand total's row of the
// "Totals" sheet, under its printed label, apart from the column of the
// patients of each day, which adds up to more.
TEST(XlsxExporter, ADistinctCountOnALineOfItsOwnStandsWithTheTotalAboveUnderItsLabel)
{
    // The detail band is hidden, so the lines are the group footers, one per day. Each carries
    // that day's distinct patients and amount.
    auto r = reporttest::reportFrom(R"(
        "title": "Weekly Census",
        "query": "SELECT 1",
        "groups": [{"key": "Day", "footer": {"height": 5, "elements": [
            {"type": "field", "column": "Day", "width": 30},
            {"type": "total", "function": "distinctCount", "column": "IdNum", "caption": "Patients", "format": "#,##0", "align": "right", "x": 40, "width": 20},
            {"type": "total", "column": "Amount", "caption": "Amount", "format": "#,##0.00", "align": "right", "x": 100, "width": 30}]}}],
        "bands": {
            "detail": {"height": 5, "visible": false},
            "reportFooter": {"height": 10, "elements": [
                {"type": "text", "text": "FOR THE PERIOD", "width": 35},
                {"type": "total", "column": "Amount", "scope": "report", "format": "#,##0.00", "align": "right", "x": 100, "width": 30},
                {"type": "text", "text": "Patients (count):", "y": 5, "width": 35},
                {"type": "total", "function": "distinctCount", "column": "IdNum", "scope": "report", "format": "#,##0", "x": 36, "y": 5, "width": 15}]}})");
    // MON has A1 and A2, 300 in all; TUE has A1 again. So the days' patients add up to 3, while
    // the period has only 2 distinct patients.
    const Document doc = r->layOut(reporttest::rows({QStringLiteral("Day"), QStringLiteral("IdNum"), QStringLiteral("Amount")},
                                                    {{QStringLiteral("MON"), QStringLiteral("A1"), 100},
                                                     {QStringLiteral("MON"), QStringLiteral("A2"), 200},
                                                     {QStringLiteral("TUE"), QStringLiteral("A1"), 300}}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("week.xlsx"));
    (void)XlsxExporter::write(doc, path);
    const auto lines = testkit::Workbook::read(path);
    EXPECT_EQ(lines.rowTexts(0), (QStringList{QStringLiteral("Day"), QStringLiteral("Patients"), QStringLiteral("Amount")}));
    // Rows 1 and 2 are the MON and TUE footers, 2 + 1 patients.
    EXPECT_EQ(lines.cell(1, 1)->number() + lines.cell(2, 1)->number(), 3.0) << "a patient counts on each day";
    const auto totals = testkit::Workbook::read(path, QStringLiteral("Totals"));
    // The distinct count goes under its printed label plus "(count)". It does not go under the
    // lines' Patients column, which would add up to 3.
    EXPECT_EQ(totals.rowTexts(0), (QStringList{QStringLiteral("Label"), QStringLiteral("Amount"), QStringLiteral("Patients (count)")}));
    // The grand total is 100 + 200 + 300 = 600. The distinct count of 2 prints on the next line,
    // but it joins the row of the label above it.
    EXPECT_EQ(totals.rowTexts(1), (QStringList{QStringLiteral("FOR THE PERIOD"), QStringLiteral("600"), QStringLiteral("2")}));
    // A heading row and one total row; the count line makes no row of its own.
    EXPECT_EQ(totals.rowCount(), 2);
}
