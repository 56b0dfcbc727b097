// The Excel export: a real workbook that another program reads back with
// the right cells, numbers as numbers.
#include "report_support.h"

#include "platform/report/ReportError.h"
#include "platform/report/XlsxExporter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::report::Document;
using platform::report::ReportError;
using platform::report::ValueKind;
using platform::report::XlsxExporter;

namespace {

// Reads a workbook with python3's zipfile: the shared strings and, per
// cell of the first sheet, its type, value and style.
const char* kReader = R"PY(
import json, re, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
strings = re.findall(r'<t[^>]*>([^<]*)</t>', z.read('xl/sharedStrings.xml').decode()) if 'xl/sharedStrings.xml' in z.namelist() else []
sheet = z.read('xl/worksheets/sheet1.xml').decode()
cells = {}
for m in re.finditer(r'<c r="([A-Z]+[0-9]+)"([^>]*?)(?:/>|>(.*?)</c>)', sheet):
    attrs, body = m.group(2), m.group(3) or ''
    t = re.search(r't="([^"]+)"', attrs)
    v = re.search(r'<v>([^<]*)</v>', body)
    value = v.group(1) if v else ''
    kind = t.group(1) if t else 'n'
    if kind == 's':
        value = strings[int(value)]
    cells[m.group(1)] = {'type': kind, 'value': value}
print(json.dumps({'cells': cells, 'sheets': [n for n in z.namelist() if n.startswith('xl/worksheets/')]}))
)PY";

QJsonObject readBack(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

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
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("income.xlsx"));
    XlsxExporter::write(incomeLines(), path);
    const QJsonObject book = readBack(path);
    const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
    auto cell = [&](const char* ref) { return cells.value(QString::fromLatin1(ref)).toObject(); };

    EXPECT_EQ(book.value(QStringLiteral("sheets")).toArray().size(), 1);
    EXPECT_EQ(cell("A1").value(QStringLiteral("value")).toString(), QStringLiteral("Code"));
    EXPECT_EQ(cell("B1").value(QStringLiteral("value")).toString(), QStringLiteral("Description"));
    EXPECT_EQ(cell("D1").value(QStringLiteral("value")).toString(), QStringLiteral("Amount"));

    struct Expect {
        const char* ref;
        const char* type;   // "s" shared text, "n" number
        const char* value;
    };
    const Expect expected[] = {
        {"A2", "s", "0012"},                       // a code keeps its zeros: text
        {"B2", "s", "HOT PACK &amp; TENS &lt;L&gt;"},
        {"C2", "n", "3"},
        {"D2", "n", "1234.5"},
        {"E2", "n", "46357"},                      // 12/01/2026 as the workbook's day number
        {"A3", "s", "PT09"},
        {"C3", "n", "1"},
        {"D3", "n", "-450.25"},
        {"E3", "n", "46358"},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(cell(e.ref).value(QStringLiteral("type")).toString(), QString::fromLatin1(e.type)) << e.ref;
        EXPECT_EQ(cell(e.ref).value(QStringLiteral("value")).toString(), QString::fromLatin1(e.value)) << e.ref;
    }
    EXPECT_FALSE(cells.contains(QStringLiteral("A4")));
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
