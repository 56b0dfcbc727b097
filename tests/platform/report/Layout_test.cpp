// Laying out pages: page breaks with the page header and footer on every
// page, groups in key order with their totals, the report footer, summary
// lines, growing texts, subreports in the flow.
#include "report_support.h"

#include "SourceDir.h"
#include "platform/report/ReportError.h"
#include "platform/report/Render.h"
#include "platform/report/RtfExporter.h"
#include "platform/report/TextMeasure.h"
#include "testkit/RichTextPages.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using platform::report::Document;
using platform::report::ReportError;
using platform::report::ValueKind;
using reporttest::reportFrom;
using reporttest::rows;

namespace {

// A small page: 100 x 80 mm with 5 mm margins, a 10 mm page header and a
// 6 mm page footer leave 54 mm: nine detail lines of 6 mm.
const QString kSmallPage = QStringLiteral(R"(
    "page": {"size": "Custom", "width": 100, "height": 80, "margins": {"left": 5, "top": 5, "right": 5, "bottom": 5}},
    "parameters": [{"name": "Day", "type": "date"}],
    "query": "SELECT 1")");

const QString kPageBands = QStringLiteral(R"(
    "pageHeader": {"height": 10, "elements": [{"type": "text", "text": "DAILY LIST {?Day:MMMM d, yyyy}", "width": 90}]},
    "pageFooter": {"height": 6, "elements": [
        {"type": "text", "text": "Page {PageNumber} of {PageCount}", "width": 40},
        {"type": "total", "column": "Amount", "format": "#,##0.00", "x": 60, "width": 30, "align": "right"}]})");

const QString kDetail = QStringLiteral(R"(
    "detail": {"height": 6, "elements": [
        {"type": "field", "column": "Item", "width": 30},
        {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 60, "width": 30, "align": "right"}]})");

// A census on the small page: its page header and footer, and the headings
// and totals of its wards and days (each 6 mm).
const QString kCensusPage = QStringLiteral(R"("pageHeader": {"height": 10, "elements": [{"type": "text", "text": "CENSUS", "width": 40}]},
        "pageFooter": {"height": 6, "elements": [{"type": "text", "text": "Page {PageNumber}", "width": 40}]})");
const QString kDayHeader = QStringLiteral(R"("header": {"height": 6, "elements": [{"type": "text", "text": "DAY {Day}", "width": 40}]})");
const QString kWardHeader = QStringLiteral(R"("header": {"height": 6, "elements": [{"type": "text", "text": "WARD {Ward}", "width": 40}]})");
const QString kDayFooter = QStringLiteral(
    R"("footer": {"height": 6, "elements": [{"type": "text", "text": "Patients of {Day}:", "width": 40}, {"type": "total", "function": "count", "x": 50, "width": 10}]})");
const QString kWardFooter = QStringLiteral(
    R"("footer": {"height": 6, "elements": [{"type": "text", "text": "Ward {Ward}:", "width": 40}, {"type": "total", "function": "count", "x": 50, "width": 10}]})");

Document layOut(const QString& members, const platform::RowSet& data, const QVariantList& params = {QDate(2026, 12, 1)})
{
    auto r = reportFrom(members);
    r->setParameterValues(params);
    return r->layOut(data);
}

platform::RowSet itemRows(int n)
{
    std::vector<std::vector<QVariant>> v;
    for (int i = 1; i <= n; ++i)
        v.push_back({QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i * 1.25, 'f', 2)});
    return rows({QStringLiteral("Item"), QStringLiteral("Amount")}, v);
}

} // namespace

TEST(ReportLayout, PagesBreakWithHeaderFooterAndPageTotalsOnEveryPage)
{
    const QString members = kSmallPage + QStringLiteral(R"(, "bands": {%1, %2,
        "reportFooter": {"height": 6, "elements": [
            {"type": "text", "text": "TOTAL", "width": 30},
            {"type": "total", "column": "Amount", "format": "#,##0.00", "x": 60, "width": 30, "align": "right"}]}})")
                                            .arg(kPageBands, kDetail);
    const Document doc = layOut(members, itemRows(20));
    ASSERT_EQ(doc.pageCount(), 3);

    const QStringList page1 = doc.pageLines(0);
    ASSERT_EQ(page1.size(), 11);
    EXPECT_EQ(page1.first(), QStringLiteral("DAILY LIST December 1, 2026"));
    EXPECT_EQ(page1[1], QStringLiteral("P01 1.25"));
    EXPECT_EQ(page1[9], QStringLiteral("P09 11.25"));
    EXPECT_EQ(page1.last(), QStringLiteral("Page 1 of 3 56.25"));  // 1.25 × (1+…+9)

    const QStringList page2 = doc.pageLines(1);
    EXPECT_EQ(page2.first(), QStringLiteral("DAILY LIST December 1, 2026"));
    EXPECT_EQ(page2[1], QStringLiteral("P10 12.50"));
    EXPECT_EQ(page2.last(), QStringLiteral("Page 2 of 3 157.50"));  // 1.25 × (10+…+18)

    EXPECT_EQ(doc.pageLines(2), (QStringList{QStringLiteral("DAILY LIST December 1, 2026"), QStringLiteral("P19 23.75"),
                                             QStringLiteral("P20 25.00"), QStringLiteral("TOTAL 262.50"),
                                             QStringLiteral("Page 3 of 3 48.75")}));
}

TEST(ReportLayout, GroupsComeInKeyOrderWithTheirTotalsAndTheQueryOrderWithin)
{
    const QString members = QStringLiteral(R"(
        "query": "SELECT 1",
        "groups": [{"key": "Dept",
            "header": {"height": 6, "elements": [{"type": "text", "text": "== {Dept} ==", "width": 40}]},
            "footer": {"height": 6, "elements": [
                {"type": "text", "text": "Total {Dept}", "width": 30},
                {"type": "total", "function": "count", "x": 40, "width": 10, "align": "right"},
                {"type": "total", "column": "Amount", "format": "#,##0.00", "x": 60, "width": 30, "align": "right"}]}}],
        "bands": {%1,
            "reportFooter": {"height": 6, "elements": [
                {"type": "text", "text": "GRAND", "width": 30},
                {"type": "total", "function": "distinctCount", "column": "Dept", "x": 40, "width": 10, "align": "right"},
                {"type": "total", "column": "Amount", "format": "#,##0.00", "x": 60, "width": 30, "align": "right"}]}})")
                                .arg(kDetail);
    const auto data = rows({QStringLiteral("Dept"), QStringLiteral("Item"), QStringLiteral("Amount")},
                           {{QStringLiteral("PT"), QStringLiteral("HOT PACK"), 0.1},
                            {QStringLiteral("OT"), QStringLiteral("SPLINT"), QStringLiteral("1200.00")},
                            {QStringLiteral("PT"), QStringLiteral("ULTRASOUND"), 0.2},
                            {QStringLiteral("OT"), QStringLiteral("ADL TRAINING"), qlonglong(350)},
                            {QStringLiteral("ST"), QStringLiteral("SPEECH EVAL"), QVariant()}});
    const Document doc = layOut(members, data, {});
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageLines(0), (QStringList{
                                    QStringLiteral("== OT =="),
                                    QStringLiteral("SPLINT 1,200.00"),
                                    QStringLiteral("ADL TRAINING 350.00"),
                                    QStringLiteral("Total OT 2 1,550.00"),
                                    QStringLiteral("== PT =="),
                                    QStringLiteral("HOT PACK 0.10"),
                                    QStringLiteral("ULTRASOUND 0.20"),
                                    QStringLiteral("Total PT 2 0.30"),
                                    QStringLiteral("== ST =="),
                                    QStringLiteral("SPEECH EVAL"),
                                    QStringLiteral("Total ST 1 0.00"),
                                    QStringLiteral("GRAND 3 1,550.30"),
                                }));
    ASSERT_EQ(doc.outline.size(), 3u);
    EXPECT_EQ(doc.outline[1].title, QStringLiteral("PT"));
}

TEST(ReportLayout, NumericGroupKeysSortAsNumbersInTheOrderAsked)
{
    const auto data = rows({QStringLiteral("Floor"), QStringLiteral("Item")},
                           {{qlonglong(10), QStringLiteral("A")},
                            {qlonglong(9), QStringLiteral("B")},
                            {qlonglong(10), QStringLiteral("C")},
                            {qlonglong(-1), QStringLiteral("D")},
                            {qlonglong(9), QStringLiteral("E")}});
    const struct {
        const char* order;
        QStringList lines;
    } cases[] = {
        {"ascending", {"== -1 ==", "D", "== 9 ==", "B", "E", "== 10 ==", "A", "C"}},
        {"descending", {"== 10 ==", "A", "C", "== 9 ==", "B", "E", "== -1 ==", "D"}},
        {"query", {"== 10 ==", "A", "== 9 ==", "B", "== 10 ==", "C", "== -1 ==", "D", "== 9 ==", "E"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        const QString members = QStringLiteral(R"(
            "query": "SELECT 1",
            "groups": [{"key": "Floor", "order": "%1",
                "header": {"height": 5, "elements": [{"type": "text", "text": "== {Floor} ==", "width": 40}]}}],
            "bands": {"detail": {"height": 5, "elements": [{"type": "field", "column": "Item", "width": 30}]}})")
                                    .arg(QLatin1String(c.order));
        EXPECT_EQ(layOut(members, data, {}).pageLines(0), c.lines);
    }
}

TEST(ReportLayout, AHiddenDetailLeavesOneSummaryLinePerGroupAndItIsWhatExports)
{
    const QString members = QStringLiteral(R"J(
        "query": "SELECT 1",
        "groups": [{"key": "Item", "footer": {"height": 5, "elements": [
            {"type": "field", "column": "Item", "caption": "Code", "width": 20},
            {"type": "total", "column": "Qty", "caption": "Quantity", "format": "#,##0", "x": 60, "width": 15, "align": "right"},
            {"type": "total", "column": "Amount", "caption": "Amount", "format": "#,##0.00;(#,##0.00)", "x": 80, "width": 30, "align": "right"},
            {"type": "field", "column": "Posted", "caption": "Last posted", "format": "MM/dd/yyyy", "x": 25, "width": 30}]}}],
        "bands": {"detail": {"height": 5, "visible": false,
            "elements": [{"type": "field", "column": "Item", "width": 20}]}})J");
    // A charge and its reversal net out; the query's own order is mixed.
    const auto data = rows({QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Amount"), QStringLiteral("Posted")},
                           {{QStringLiteral("PT02"), 1, QStringLiteral("300.00"), QStringLiteral("2026-12-03 09:00:00")},
                            {QStringLiteral("PT01"), 2, QStringLiteral("450.00"), QStringLiteral("2026-12-01 10:00:00")},
                            {QStringLiteral("PT02"), -1, QStringLiteral("-300.00"), QStringLiteral("2026-12-04 11:15:00")},
                            {QStringLiteral("PT01"), 1, QStringLiteral("225.00"), QStringLiteral("2026-12-02 08:30:00")},
                            {QStringLiteral("PT03"), -1, QStringLiteral("-80.00"), QStringLiteral("2026-12-05 08:30:00")}});
    const Document doc = layOut(members, data, {});
    EXPECT_EQ(doc.pageLines(0), (QStringList{QStringLiteral("PT01 12/02/2026 3 675.00"),
                                             QStringLiteral("PT02 12/04/2026 0 0.00"),
                                             QStringLiteral("PT03 12/05/2026 -1 (80.00)")}));

    ASSERT_EQ(doc.columns.size(), 4u);
    EXPECT_EQ(doc.columns[0].caption, QStringLiteral("Code"));
    EXPECT_EQ(doc.columns[1].caption, QStringLiteral("Last posted"));
    EXPECT_EQ(doc.columns[1].kind, ValueKind::Date);
    EXPECT_EQ(doc.columns[3].kind, ValueKind::Number);
    ASSERT_EQ(doc.rows.size(), 3u);
    EXPECT_EQ(doc.rows[0][0].text, QStringLiteral("PT01"));
    EXPECT_FALSE(doc.rows[0][0].number.has_value()) << "a code stays text";
    EXPECT_EQ(doc.rows[0][1].date.date(), QDate(2026, 12, 2));
    EXPECT_EQ(doc.rows[0][3].number->units(), 675 * 10000);
    EXPECT_EQ(doc.rows[2][3].number->units(), -80 * 10000);
}

// A column the file gives no heading is headed in the workbook by the label
// a text prints before it: the words before the colon, after the value or
// separator before them. A text without a colon labels nothing, and the
// file's own heading or a field's own caption stands over any label.
TEST(ReportLayout, AColumnWithoutAHeadingIsHeadedByTheLabelItsPagePrints)
{
    struct Case {
        const char* text;     // a text of the group's header, over the column Value
        const char* caption;  // the field's own caption, if any
        const char* captions; // the file's captions, if any
        const char* heading;  // the workbook's heading of Value
    };
    const Case cases[] = {
        {"Ventricular rate: {Value}", nullptr, nullptr, "Ventricular rate"},
        {"{Kind}   Room: {Value}", nullptr, nullptr, "Room"},
        {"{Kind} - Room No.: {Value}", nullptr, nullptr, "Room No."},
        {"{Kind}, Exam. Date: {Value}", nullptr, nullptr, "Exam. Date"},
        {"Total {Value}", nullptr, nullptr, "Value"},
        {"{Value}", nullptr, nullptr, "Value"},
        {"Rate: {Value}", "Heart rate", nullptr, "Heart rate"},
        {"Rate: {Value}", nullptr, R"("captions": {"value": "Beats"},)", "Beats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString field = c.caption ? QStringLiteral(R"(, "caption": "%1")").arg(QString::fromLatin1(c.caption)) : QString();
        const QString members = QStringLiteral(R"J(%1 "query": "SELECT 1",
            "groups": [{"key": "Key", "header": {"height": 5, "elements": [
                {"type": "text", "text": "%2", "width": 90}]}}],
            "bands": {"detail": {"height": 5, "elements": [
                {"type": "field", "column": "Value"%3, "x": 100, "width": 20}]}})J")
                                    .arg(QString::fromLatin1(c.captions ? c.captions : ""), QString::fromLatin1(c.text), field);
        const Document doc = layOut(members, rows({QStringLiteral("Key"), QStringLiteral("Kind"), QStringLiteral("Value")},
                                                  {{QStringLiteral("K1"), QStringLiteral("IN"), QStringLiteral("72")}}),
                                    {});
        QStringList captions;
        for (const auto& column : doc.columns)
            captions << column.caption;
        EXPECT_TRUE(captions.contains(QString::fromLatin1(c.heading))) << captions.join(u'|').toStdString();
    }
}

// A form whose texts stand in its groups' headers alone, over an empty
// detail, exports them on one line per detail row, each text once.
TEST(ReportLayout, AFormOfGroupHeadersAloneExportsOneLineOfItsTexts)
{
    const QString members = QStringLiteral(R"J("query": "SELECT 1",
        "captions": {"Number": "No."},
        "groups": [
            {"name": "Certification", "key": "Number", "header": {"height": 12, "elements": [
                {"type": "text", "text": "Certification:", "width": 40},
                {"type": "field", "column": "Certify", "caption": "Certification", "y": 6, "width": 150, "canGrow": true}]}},
            {"name": "Advice", "key": "Number", "header": {"height": 12, "elements": [
                {"type": "text", "text": "Advised:", "width": 40},
                {"type": "field", "column": "Advised", "y": 6, "width": 150, "canGrow": true}]}}],
        "bands": {"pageHeader": {"height": 6, "elements": [{"type": "text", "text": "No. {Number}", "width": 40}]},
            "detail": {"height": 2, "elements": []}})J");
    const Document doc = layOut(members, rows({QStringLiteral("Number"), QStringLiteral("Certify"), QStringLiteral("Advised")},
                                              {{QStringLiteral("PT7"), QStringLiteral("Fit to work."), QStringLiteral("Rest.")}}),
                                {});
    QStringList captions;
    for (const auto& column : doc.columns)
        captions << column.caption;
    EXPECT_EQ(captions, (QStringList{QStringLiteral("No."), QStringLiteral("Certification"), QStringLiteral("Advised")}));
    ASSERT_EQ(doc.rows.size(), 1u);
    QStringList line;
    for (const auto& cell : doc.rows[0])
        line << cell.text;
    EXPECT_EQ(line, (QStringList{QStringLiteral("PT7"), QStringLiteral("Fit to work."), QStringLiteral("Rest.")}));
}

TEST(ReportLayout, EveryExportedLineCarriesItsGroupsThatItDoesNotShowItself)
{
    // By month, then patient (named in the header), then item: the item's
    // footer is the line and shows the item itself.
    const QString members = QStringLiteral(R"J(
        "query": "SELECT 1",
        "groups": [
            {"name": "Month", "key": "Posted", "by": "month",
             "header": {"height": 5, "elements": [{"type": "text", "text": "{Posted:MMMM yyyy}", "width": 60}]}},
            {"name": "Patient", "key": "IdNum",
             "header": {"height": 5, "elements": [
                {"type": "field", "column": "PatientName", "caption": "Patient", "width": 60},
                {"type": "text", "text": "Adm./Visit {IdNum}", "x": 62, "width": 30}]}},
            {"name": "Item", "key": "Item", "footer": {"height": 5, "elements": [
                {"type": "field", "column": "Item", "caption": "Code", "width": 20},
                {"type": "total", "column": "Amount", "caption": "Amount", "format": "#,##0.00", "x": 80, "width": 30, "align": "right"}]}}],
        "bands": {"detail": {"height": 5, "visible": false},
            "reportFooter": {"height": 5, "elements": [
                {"type": "text", "text": "GRAND TOTAL", "width": 40},
                {"type": "total", "column": "Amount", "format": "#,##0.00", "x": 80, "width": 30, "align": "right"},
                {"type": "text", "text": "Charges:", "x": 115, "width": 20},
                {"type": "total", "function": "count", "format": "#,##0", "x": 135, "width": 10}]}})J");
    const auto data = rows({QStringLiteral("Posted"), QStringLiteral("IdNum"), QStringLiteral("PatientName"), QStringLiteral("Item"), QStringLiteral("Amount")},
                           {{QStringLiteral("2026-12-05 09:00:00"), QStringLiteral("100"), QStringLiteral("REYES, ANA"), QStringLiteral("PT01"), QStringLiteral("100.00")},
                            {QStringLiteral("2027-01-03 10:00:00"), QStringLiteral("200"), QStringLiteral("LIM, JOSE"), QStringLiteral("PT02"), QStringLiteral("75.00")},
                            {QStringLiteral("2026-12-20 08:30:00"), QStringLiteral("100"), QStringLiteral("REYES, ANA"), QStringLiteral("PT01"), QStringLiteral("50.00")}});
    const Document doc = layOut(members, data, {});

    QStringList captions;
    for (const auto& c : doc.columns)
        captions << c.caption;
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Month"), QStringLiteral("IdNum"), QStringLiteral("Patient"), QStringLiteral("Code"),
                                     QStringLiteral("Amount")}));
    EXPECT_EQ(doc.columns[0].kind, ValueKind::Date);
    EXPECT_EQ(doc.columns[0].format, QStringLiteral("MMMM yyyy"));
    ASSERT_EQ(doc.rows.size(), 2u);
    // The month is its first day, so that a sheet groups the month's lines.
    EXPECT_EQ(doc.rows[0][0].date.date(), QDate(2026, 12, 1));
    EXPECT_EQ(doc.rows[0][0].text, QStringLiteral("December 2026"));
    EXPECT_EQ(doc.rows[0][1].text, QStringLiteral("100"));
    EXPECT_EQ(doc.rows[0][2].text, QStringLiteral("REYES, ANA"));
    EXPECT_EQ(doc.rows[0][4].number->units(), 150 * 10000);
    EXPECT_EQ(doc.rows[1][0].date.date(), QDate(2027, 1, 1));
    EXPECT_EQ(doc.rows[1][2].text, QStringLiteral("LIM, JOSE"));

    // The grand total stands under the amounts; the count of charges, which
    // no line shows, under no column of the lines.
    ASSERT_EQ(doc.totals.size(), 2u);
    EXPECT_EQ(doc.totals[0].label, QStringLiteral("GRAND TOTAL"));
    ASSERT_EQ(doc.totals[0].values.size(), 1u);
    EXPECT_EQ(doc.totals[0].values[0].column, 4);
    EXPECT_EQ(doc.totals[0].values[0].cell.number->units(), 225 * 10000);
    EXPECT_EQ(doc.totals[1].label, QStringLiteral("Charges:"));
    ASSERT_EQ(doc.totals[1].values.size(), 1u);
    EXPECT_EQ(doc.totals[1].values[0].column, -1);
    EXPECT_EQ(doc.totals[1].values[0].cell.number->units(), 3 * 10000);
}

TEST(ReportLayout, AGrowingTextWrapsAndPushesTheNextLineDown)
{
    const QString members = QStringLiteral(R"(
        "query": "SELECT 1",
        "bands": {"detail": {"height": 5, "elements": [
            {"type": "field", "column": "Name", "width": 25},
            {"type": "field", "column": "Remarks", "x": 30, "width": 40, "canGrow": true}]}})");
    const auto data = rows({QStringLiteral("Name"), QStringLiteral("Remarks")},
                           {{QStringLiteral("DELA CRUZ"), QStringLiteral("Hot pack and ultrasound to the left shoulder, "
                                                                         "ten sessions; review range of motion after the fifth session.")},
                            {QStringLiteral("SANTOS"), QStringLiteral("Gait training.")}});
    const Document doc = layOut(members, data, {});
    std::vector<const platform::report::PageItem*> names;
    const platform::report::PageItem* remarks = nullptr;
    for (const auto& item : doc.pages[0].items) {
        if (item.text == QStringLiteral("DELA CRUZ") || item.text == QStringLiteral("SANTOS"))
            names.push_back(&item);
        if (item.text.startsWith(QStringLiteral("Hot pack")))
            remarks = &item;
    }
    ASSERT_EQ(names.size(), 2u);
    ASSERT_NE(remarks, nullptr);
    EXPECT_GE(remarks->text.count(u'\n'), 2) << "wrapped into lines";
    EXPECT_GT(remarks->rect.height(), 5.0);
    EXPECT_GE(names[1]->rect.top(), remarks->rect.bottom()) << "the next line starts below the grown text";
    EXPECT_LT(names[1]->rect.top(), remarks->rect.bottom() + 2.0);
    EXPECT_LT(std::abs(remarks->rect.top() - names[0]->rect.top()), 1.0) << "its first line stands level with the row";
    for (const QString& line : remarks->text.split(u'\n'))
        EXPECT_LE(platform::report::TextMeasure::width(line, remarks->font), 40.0 + 0.01) << line.toStdString();
}

// A value that does not fit its box on one line is printed whole: made
// smaller down to the smallest size, then wrapped at blanks within the box;
// a word wider than the box even then makes the text smaller still. Nothing
// is cut at the box's sides.
TEST(ReportLayout, AValueWiderThanItsBoxIsMadeSmallerOrWrappedNeverCut)
{
    using platform::report::TextMeasure;
    const struct {
        const char* value;
        qreal width;   // of the box, mm
        int lines;     // as printed
        bool smaller;  // than the element's 9 pt
    } cases[] = {
        {"1,250.00", 30, 1, false},
        {"999,999,999,999.99", 30, 1, true},
        {"VILLANUEVA, MARICEL FERNANDEZ", 40, 1, true},
        {"VILLANUEVA-DELA CRUZ, MARIA CONCEPCION LOURDES FERNANDEZ-SANTIAGO", 55, 2, true},
        {"999,999,999,999.99", 12, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QString members = QStringLiteral(R"("query": "SELECT 1", "page": {"margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
            "bands": {"detail": {"height": 5, "elements": [{"type": "field", "column": "Value", "width": %1, "height": 5, "align": "right"}]}})")
                                  .arg(c.width);
        const Document doc = layOut(members, rows({QStringLiteral("Value")}, {{QString::fromLatin1(c.value)}, {QStringLiteral("1.00")}}), {});
        const auto& items = doc.pages[0].items;
        ASSERT_EQ(items.size(), 2u);
        const platform::report::PageItem& value = items[0];
        const QStringList lines = value.text.split(u'\n');
        EXPECT_EQ(lines.join(u' '), QString::fromLatin1(c.value)) << "whole, broken only at blanks";
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(value.font.size < 9, c.smaller) << value.font.size;
        for (const QString& line : lines)
            EXPECT_LE(TextMeasure::width(line, value.font), c.width + 0.01) << line.toStdString();
        EXPECT_GE(value.rect.top(), 10 - 0.01) << "within its row";
        EXPECT_LE(value.rect.bottom(), 15 + 0.01) << "within its row";
        EXPECT_NEAR(items[1].rect.top(), 15, 0.01) << "the next row keeps its place";
    }
}

// The words of the form chosen print from the value handed, whether the
// query finds lines or not; a report that finds none says so in place of
// its lines, below its report header and above its report footer, and its
// files are offered under the form's words.
TEST(ReportLayout, AFormsWordsComeFromTheValueAndAnEmptyReportSaysItHoldsNothing)
{
    const QString members = QStringLiteral(R"("fileName": "Income {?Kind} {?Start:yyyy-MM}", "noData": "Nothing was recorded in this period.",
        "parameters": [{"name": "Kind", "words": {"I": "IN-PATIENTS", "O": "OUT-PATIENTS"}}, {"name": "Start", "type": "date"}],
        "query": "SELECT 1",
        "bands": {"reportHeader": {"height": 5, "elements": [{"type": "text", "text": "{?Kind}", "describes": "qualifier", "width": 60}]},
                  "detail": {"height": 5, "elements": [{"type": "field", "column": "Item", "width": 60}]},
                  "reportFooter": {"height": 5, "elements": [{"type": "text", "text": "GRAND TOTAL", "width": 60}]}})");
    const struct {
        const char* kind;
        QStringList items;
        QStringList lines;
    } cases[] = {
        {"I", {}, {"IN-PATIENTS", "Nothing was recorded in this period.", "GRAND TOTAL"}},
        {"O", {"HOT PACK"}, {"OUT-PATIENTS", "HOT PACK", "GRAND TOTAL"}},
        {"%", {}, {"%", "Nothing was recorded in this period.", "GRAND TOTAL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<std::vector<QVariant>> data;
        for (const QString& item : c.items)
            data.push_back({item});
        const Document doc = layOut(members, rows({QStringLiteral("Item")}, data), {QString::fromLatin1(c.kind), QDate(2026, 12, 1)});
        EXPECT_EQ(doc.pageLines(0), c.lines);
        EXPECT_EQ(doc.noData, c.items.isEmpty() ? c.lines[1] : QString());
        EXPECT_EQ(doc.fileName, QStringLiteral("Income %1 2026-12").arg(c.lines[0]));
    }
}

// A distinct count with netOf counts a value only where its rows of the
// total's range add up to more than zero: a charge and its reversal count
// no patient, a reversal alone counts none on its day.
TEST(ReportLayout, ADistinctCountNetOfAColumnSkipsValuesThatNetToNothing)
{
    const QString members = QStringLiteral(R"("query": "SELECT 1",
        "groups": [{"key": "Day", "footer": {"height": 5, "elements": [
            {"type": "field", "column": "Day", "width": 20},
            {"type": "total", "function": "distinctCount", "column": "Patient", "netOf": "Quantity", "x": 30, "width": 10},
            {"type": "total", "function": "distinctCount", "column": "Patient", "x": 50, "width": 10}]}}],
        "bands": {"detail": {"height": 5, "visible": false},
            "reportFooter": {"height": 5, "elements": [
                {"type": "text", "text": "ALL", "width": 20},
                {"type": "total", "function": "distinctCount", "column": "Patient", "netOf": "Quantity", "x": 30, "width": 10},
                {"type": "total", "function": "distinctCount", "column": "Patient", "x": 50, "width": 10}]}})");
    const auto data = rows({QStringLiteral("Day"), QStringLiteral("Patient"), QStringLiteral("Quantity")},
                           {{QStringLiteral("D1"), QStringLiteral("A"), 1},
                            {QStringLiteral("D1"), QStringLiteral("B"), 2},
                            {QStringLiteral("D1"), QStringLiteral("B"), -2},
                            {QStringLiteral("D2"), QStringLiteral("A"), -1},
                            {QStringLiteral("D2"), QStringLiteral("C"), 1},
                            {QStringLiteral("D2"), QVariant(), 1}});
    const Document doc = layOut(members, data, {});
    EXPECT_EQ(doc.pageLines(0), (QStringList{QStringLiteral("D1 1 2"), QStringLiteral("D2 1 2"), QStringLiteral("ALL 1 3")}));
}

TEST(ReportLayout, RepeatedGroupHeadersFollowAGroupOntoTheNextPage)
{
    const QString members = kSmallPage + QStringLiteral(R"(,
        "groups": [{"key": "Dept", "repeatHeader": true,
            "header": {"height": 6, "elements": [{"type": "text", "text": "DEPT {Dept}", "width": 40}]}}],
        "bands": {%1, %2})")
                                            .arg(kPageBands, kDetail);
    std::vector<std::vector<QVariant>> v;
    for (int i = 1; i <= 12; ++i)
        v.push_back({QStringLiteral("PT"), QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("1.00")});
    const Document doc = layOut(members, rows({QStringLiteral("Dept"), QStringLiteral("Item"), QStringLiteral("Amount")}, v));
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pageLines(0)[1], QStringLiteral("DEPT PT"));
    EXPECT_EQ(doc.pageLines(0)[9], QStringLiteral("P08 1.00"));
    EXPECT_EQ(doc.pageLines(1)[1], QStringLiteral("DEPT PT")) << "repeated at the top of page 2";
    EXPECT_EQ(doc.pageLines(1)[2], QStringLiteral("P09 1.00"));
    EXPECT_EQ(doc.pageLines(1).last(), QStringLiteral("Page 2 of 2 4.00"));
}

// A subreport's group that goes on over a page names itself again there, under
// the heading of its report's own group that goes on; a group that does not
// ask to come again does not.
TEST(ReportLayout, ASubreportsGroupHeadingFollowsItsLinesOntoTheNextPage)
{
    const QString members = kSmallPage + QStringLiteral(R"(,
        "groups": [{"key": "Ward", "repeatHeader": true, %1}],
        "bands": {%2, "detail": {"height": 1, "elements": [
            {"type": "subreport", "name": "Charges", "width": 80, "height": 1, "links": {"IdNum": "IdNum"}}]}},
        "subreports": [{"name": "Charges", "parameters": [{"name": "IdNum"}], "query": "SELECT Dept, Item FROM charges WHERE IdNum = {?IdNum}",
            "groups": [{"key": "Dept", "repeatHeader": %3,
                "header": {"height": 6, "elements": [{"type": "text", "text": "DEPT {Dept}", "width": 40}]}}],
            "bands": {"detail": {"height": 6, "elements": [{"type": "field", "column": "Item", "width": 40}]}}}])");
    for (const bool repeat : {true, false}) {
        SCOPED_TRACE(repeat ? "repeated" : "not repeated");
        auto r = reportFrom(members.arg(kWardHeader, kCensusPage, repeat ? QStringLiteral("true") : QStringLiteral("false")));
        reporttest::RecordingRunner runner;
        runner.answer = [](const QString&, const QVariantList&) {
            std::vector<std::vector<QVariant>> v;
            for (int i = 1; i <= 9; ++i)
                v.push_back({QStringLiteral("PT"), QStringLiteral("P%1").arg(i)});
            return rows({QStringLiteral("Dept"), QStringLiteral("Item")}, v);
        };
        r->setQueryRunner(runner.runner());
        const Document doc = r->layOut(rows({QStringLiteral("Ward"), QStringLiteral("IdNum")}, {{QStringLiteral("A"), QStringLiteral("100")}}));
        ASSERT_EQ(doc.pageCount(), 2) << doc.pageText(0).toStdString();
        // Page 1: CENSUS, WARD A, DEPT PT and seven lines.
        EXPECT_EQ(doc.pageLines(0).mid(1, 3).join(u'|'), QStringLiteral("WARD A|DEPT PT|P1"));
        EXPECT_EQ(doc.pageLines(1).mid(1, 3).join(u'|'), repeat ? QStringLiteral("WARD A|DEPT PT|P8") : QStringLiteral("WARD A|P8|P9"));
        int repeated = 0;
        for (const auto& band : doc.pages[1].bands)
            repeated += band.repeated && band.kind == platform::report::PlacedBand::GroupHeader;
        EXPECT_EQ(repeated, repeat ? 2 : 1);
    }
}

TEST(ReportLayout, AGroupsTotalStaysWithItsLastLineAndAHeadingWithItsFirst)
{
    // The small page holds 54 mm under its header: nine lines of 6 mm. Each
    // case fills it so that, placed as it comes, a band would stand alone:
    // a total at the top of the next page, or a heading at the foot of one.
    const QString pageBands = kCensusPage;
    const QString detail = QStringLiteral(R"("detail": {"height": 6, "visible": %1, "elements": [{"type": "field", "column": "Item", "width": 30}]})");
    struct Case {
        const char* what;
        QString groups;
        bool detailShown;
        std::vector<std::pair<const char*, int>> days; // ward and day, and their lines, in order
        QStringList page2Starts;                       // the first lines of page 2 under its header
    };
    const std::vector<Case> cases{
        {"a total after a full page keeps the last line with it",
         QStringLiteral(R"([{"key": "Day", %1, %2}])").arg(kDayHeader, kDayFooter), true, {{"WA", 8}},
         {QStringLiteral("A8"), QStringLiteral("Patients of A: 8")}},
        {"an outer total keeps the inner total and its last line",
         QStringLiteral(R"([{"key": "Ward", %1}, {"key": "Day", %2, %3}])").arg(kWardFooter, kDayHeader, kDayFooter), true, {{"WA", 7}},
         {QStringLiteral("A7"), QStringLiteral("Patients of A: 7"), QStringLiteral("Ward W: 7")}},
        {"summary lines: the outer total keeps the last of them",
         QStringLiteral(R"([{"key": "Ward", %1}, {"key": "Day", %2}])").arg(kWardFooter, kDayFooter), false,
         {{"WA", 1}, {"WB", 1}, {"WC", 1}, {"WD", 1}, {"WE", 1}, {"WF", 1}, {"WG", 1}, {"WH", 1}, {"WI", 1}},
         {QStringLiteral("Patients of I: 1"), QStringLiteral("Ward W: 9")}},
        {"two headings at the foot of a page go on with their first line",
         QStringLiteral(R"([{"key": "Ward", %1}, {"key": "Day", %2, %3}])").arg(kWardHeader, kDayHeader, kDayFooter), true,
         {{"XA", 4}, {"YB", 1}},
         {QStringLiteral("WARD Y"), QStringLiteral("DAY B"), QStringLiteral("B1"), QStringLiteral("Patients of B: 1")}},
        {"a heading whose one line closes its group goes on with the line and its total",
         QStringLiteral(R"([{"key": "Day", %1, %2}])").arg(kDayHeader, kDayFooter), true, {{"WA", 5}, {"WB", 1}},
         {QStringLiteral("DAY B"), QStringLiteral("B1"), QStringLiteral("Patients of B: 1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString members = kSmallPage + QStringLiteral(R"(, "groups": %1, "bands": {%2, %3})")
                                                 .arg(c.groups, pageBands,
                                                      detail.arg(c.detailShown ? QStringLiteral("true") : QStringLiteral("false")));
        std::vector<std::vector<QVariant>> v;
        for (const auto& [key, lines] : c.days) {
            const QString ward = QString::fromLatin1(key).left(1);
            const QString day = QString::fromLatin1(key).mid(1);
            for (int i = 1; i <= lines; ++i)
                v.push_back({ward, day, QStringLiteral("%1%2").arg(day).arg(i)});
        }
        const Document doc = layOut(members, rows({QStringLiteral("Ward"), QStringLiteral("Day"), QStringLiteral("Item")}, v));
        ASSERT_EQ(doc.pageCount(), 2) << doc.pageLines(0).join(u'|').toStdString();
        EXPECT_EQ(doc.pageLines(1).mid(1, c.page2Starts.size()).join(QStringLiteral(" | ")).toStdString(),
                  c.page2Starts.join(QStringLiteral(" | ")).toStdString());
    }
}

// A heading stays with its first line at the height that line takes as
// printed (a note that wraps makes it taller), and the grand total with the
// last group's total and line: where the report footer (the total and a
// signature block) does not fit under them, they go on to the next page with
// it. A line taller than a page, or a footer that nothing fits beside, still
// prints, once.
TEST(ReportLayout, AHeadingKeepsItsGrownFirstLineAndTheGrandTotalTheLastTotal)
{
    // 54 mm under the page header: nine lines of 6 mm. The note wraps to
    // three lines, about 11 mm.
    const QString note = QStringLiteral("B1 a note that wraps over three lines");
    QString tall;  // some 30 lines: taller than a page
    for (int i = 1; i <= 60; ++i)
        tall += QStringLiteral("word%1 ").arg(i, 2, 10, QLatin1Char('0'));
    const QString pageBands = kCensusPage + QStringLiteral(R"(,
        "detail": {"height": 6, "elements": [{"type": "field", "column": "Item", "width": 30, "canGrow": true}]})");
    const QString reportFooter = QStringLiteral(R"(, "reportFooter": {"height": %1, "elements": [
        {"type": "text", "text": "GRAND TOTAL", "width": 30}, {"type": "total", "function": "count", "x": 50, "width": 10},
        {"type": "line", "x": 10, "y": 12, "width": 50},
        {"type": "text", "text": "Prepared by", "x": 10, "y": 13, "width": 50}]})");
    const QString byDay = QStringLiteral(R"([{"key": "Day", %1}])").arg(kDayHeader);
    const QString byWardAndDay = QStringLiteral(R"([{"key": "Ward", %1}, {"key": "Day", %2}])").arg(kWardHeader, kDayHeader);
    struct Rows {
        const char* wardAndDay;
        int lines;
        QString first = {};  // the first line's text, when not the usual
    };
    struct Case {
        const char* what;
        QString groups;
        int footerHeight;  // of the report footer; 0: none
        std::vector<Rows> rows;
        int pages;
        QStringList page1Ends;    // how page 1's body ends (the lines start so)
        QStringList page2Starts;  // and page 2's begins
    };
    const std::vector<Case> cases{
        {"a heading over a line that grows goes on with it", byDay, 0, {{"WA", 6}, {"WB", 2, note}}, 2,
         {"A5", "A6"}, {"DAY B", note, "B2"}},
        {"two headings over a line that grows go on with it", byWardAndDay, 0, {{"XA", 4}, {"YB", 2, note}}, 2,
         {"A3", "A4"}, {"WARD Y", "DAY B", note}},
        {"under the heading that comes again on the next page",
         QStringLiteral(R"([{"key": "Ward", "repeatHeader": true, %1}, {"key": "Day", %2}])").arg(kWardHeader, kDayHeader), 0,
         {{"WA", 5}, {"WB", 2, note}}, 2, {"A4", "A5"}, {"WARD W", "DAY B", note}},
        {"the grand total takes the last total and line with it", QStringLiteral(R"([{"key": "Day", %1, %2}])").arg(kDayHeader, kDayFooter),
         18, {{"WA", 5}}, 2, {"A3", "A4"}, {"A5", "Patients of A: 5", "GRAND TOTAL 5", "Prepared by"}},
        {"and the totals that close before it",
         QStringLiteral(R"([{"key": "Ward", %1}, {"key": "Day", %2, %3}])").arg(kWardFooter, kDayHeader, kDayFooter), 18, {{"WA", 4}}, 2,
         {"A2", "A3"}, {"A4", "Patients of A: 4", "Ward W: 4", "GRAND TOTAL 4"}},
        {"a line taller than a page runs on from under its heading", byDay, 0, {{"WA", 6}, {"WB", 1, tall}}, 4,
         {"A6", "DAY B", "word01"}, {"word"}},
        {"a report footer that nothing fits beside stands alone", QStringLiteral(R"([{"key": "Day", %1, %2}])").arg(kDayHeader, kDayFooter),
         52, {{"WA", 2}}, 2, {"A2", "Patients of A: 2"}, {"GRAND TOTAL 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString members = kSmallPage + QStringLiteral(R"(, "groups": %1, "bands": {%2%3})")
                                                 .arg(c.groups, pageBands,
                                                      c.footerHeight ? reportFooter.arg(c.footerHeight) : QString());
        std::vector<std::vector<QVariant>> v;
        for (const Rows& r : c.rows) {
            const QString ward = QString::fromLatin1(r.wardAndDay).left(1);
            const QString day = QString::fromLatin1(r.wardAndDay).mid(1);
            for (int i = 1; i <= r.lines; ++i)
                v.push_back({ward, day, i == 1 && !r.first.isEmpty() ? r.first : QStringLiteral("%1%2").arg(day).arg(i)});
        }
        const Document doc = layOut(members, rows({QStringLiteral("Ward"), QStringLiteral("Day"), QStringLiteral("Item")}, v));
        ASSERT_EQ(doc.pageCount(), c.pages) << doc.pageText(0).toStdString();
        // The body: the lines between the page header and the page footer.
        const auto body = [&](int page) { return doc.pageLines(page).mid(1, doc.pageLines(page).size() - 2); };
        const auto startsAs = [](const QStringList& lines, const QStringList& starts) {
            if (lines.size() < starts.size())
                return false;
            for (qsizetype i = 0; i < starts.size(); ++i)
                if (!lines[i].startsWith(starts[i]))
                    return false;
            return true;
        };
        EXPECT_TRUE(startsAs(body(0).mid(body(0).size() - c.page1Ends.size()), c.page1Ends))
            << "page 1 ends: " << body(0).join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(startsAs(body(1), c.page2Starts)) << "page 2 starts: " << body(1).join(QStringLiteral(" | ")).toStdString();
        QStringList all;
        for (int p = 0; p < doc.pageCount(); ++p)
            all << body(p);
        for (const auto& line : all)
            EXPECT_FALSE(line.isEmpty());
        const QString printed = all.join(u' ');
        for (const Rows& r : c.rows)
            if (!r.first.isEmpty())
                EXPECT_EQ(printed.count(r.first.simplified().left(8)), 1) << "the grown line prints once";
        // The group tree points at the page a heading first stands on.
        for (const auto& entry : doc.outline)
            for (int p = 0; p < doc.pageCount(); ++p)
                if (doc.pageLines(p).contains(QStringLiteral("DAY ") + entry.title)
                    || doc.pageLines(p).contains(QStringLiteral("WARD ") + entry.title)) {
                    EXPECT_EQ(entry.page, p) << entry.title.toStdString();
                    break;
                }
    }
}

TEST(ReportLayout, GroupsByDayOfADateTimeColumn)
{
    const QString members = QStringLiteral(R"(
        "query": "SELECT 1",
        "groups": [{"key": "TransDate", "by": "day",
            "header": {"height": 5, "elements": [{"type": "field", "column": "TransDate", "format": "MMMM d, yyyy", "width": 40}]},
            "footer": {"height": 5, "elements": [{"type": "total", "column": "Amount", "format": "0.00", "width": 20}]}}],
        "bands": {"detail": {"height": 5, "visible": false}})");
    const auto data = rows({QStringLiteral("TransDate"), QStringLiteral("Amount")},
                           {{QDateTime(QDate(2026, 12, 2), QTime(8, 0)), 100},  // PostgreSQL gives date-times
                            {QStringLiteral("2026-12-01 16:45:00"), 50},        // SQLite gives text
                            {QStringLiteral("2026-12-02 17:10:00"), 25},
                            {QStringLiteral("2026-12-01 07:05:00"), 10}});
    const Document doc = layOut(members, data, {});
    EXPECT_EQ(doc.pageLines(0), (QStringList{QStringLiteral("December 1, 2026"), QStringLiteral("60.00"),
                                             QStringLiteral("December 2, 2026"), QStringLiteral("125.00")}));
}

TEST(ReportLayout, SubreportsPrintInTheFlowOncePerLinkedRow)
{
    const QString members = QStringLiteral(R"(
        "query": "SELECT IdNum, Name FROM patients",
        "bands": {"detail": {"height": 12, "elements": [
            {"type": "field", "column": "Name", "width": 60, "font": {"bold": true}},
            {"type": "subreport", "name": "Charges", "x": 10, "y": 6, "width": 80, "height": 1, "links": {"IdNum": "IdNum"}},
            {"type": "text", "text": "end of {Name}", "y": 8, "width": 60}]}},
        "subreports": [{"name": "Charges", "parameters": [{"name": "IdNum"}],
            "tables": [{"alias": "Ledger", "location": "billing.tbBillCharges"}],
            "query": "SELECT Item FROM {Ledger} WHERE IdNum = {?IdNum}",
            "bands": {"detail": {"height": 5, "elements": [{"type": "field", "column": "Item", "width": 40}]}}}])");
    auto r = reportFrom(members);
    reporttest::RecordingRunner runner;
    runner.answer = [](const QString& sql, const QVariantList& params) {
        if (sql.contains(QStringLiteral("patients")))
            return rows({QStringLiteral("IdNum"), QStringLiteral("Name")},
                        {{QStringLiteral("100"), QStringLiteral("REYES")}, {QStringLiteral("200"), QStringLiteral("LIM")}});
        if (params.value(0).toString() == QStringLiteral("100"))
            return rows({QStringLiteral("Item")}, {{QStringLiteral("HOT PACK")}, {QStringLiteral("TENS")}});
        return rows({QStringLiteral("Item")}, {{QStringLiteral("GAIT TRAINING")}});
    };
    r->setQueryRunner(runner.runner());
    const Document doc = r->run();
    EXPECT_EQ(doc.pageLines(0), (QStringList{QStringLiteral("REYES"), QStringLiteral("HOT PACK"), QStringLiteral("TENS"),
                                             QStringLiteral("end of REYES"), QStringLiteral("LIM"),
                                             QStringLiteral("GAIT TRAINING"), QStringLiteral("end of LIM")}));
    ASSERT_EQ(runner.calls.size(), 3u);
    EXPECT_EQ(runner.calls[1].sql, QStringLiteral("SELECT Item FROM billing.tbBillCharges WHERE IdNum = ?"));
    EXPECT_EQ(runner.calls[1].params, (QVariantList{QStringLiteral("100")}));
    EXPECT_EQ(runner.calls[2].params, (QVariantList{QStringLiteral("200")}));
    // The subreport's lines sit at its offset.
    for (const auto& item : doc.pages[0].items) {
        if (item.text == QStringLiteral("TENS")) {
            EXPECT_NEAR(item.rect.left(), 12.7 + 10, 0.01);
        }
    }
}

// A subreport's first line stays under what its report prints above it (a
// patient's name over the patient's charges), and its last line, with
// what follows it in its report, under the grand total's signature block.
TEST(ReportLayout, ASubreportsFirstLineStaysUnderItsHeadingAndItsLastWithTheGrandTotal)
{
    const QString members = kSmallPage + QStringLiteral(R"(, "bands": {%1,
            "detail": {"height": 7, "elements": [
                {"type": "field", "column": "Name", "width": 60},
                {"type": "subreport", "name": "Charges", "y": 6, "width": 80, "height": 1, "links": {"IdNum": "IdNum"}}]}
            %2},
        "subreports": [{"name": "Charges", "parameters": [{"name": "IdNum"}], "query": "SELECT Item FROM charges WHERE IdNum = {?IdNum}",
            "bands": {"detail": {"height": 6, "elements": [{"type": "field", "column": "Item", "width": 40}]}}}])");
    const QString grandTotal = QStringLiteral(R"(, "reportFooter": {"height": 18, "elements": [
        {"type": "text", "text": "GRAND TOTAL", "width": 30}, {"type": "text", "text": "Prepared by", "y": 13, "width": 50}]})");
    const auto charges = [](const QString& idNum, int lines) {
        std::vector<std::vector<QVariant>> v;
        for (int i = 1; i <= lines; ++i)
            v.push_back({QStringLiteral("%1-%2").arg(idNum).arg(i)});
        return rows({QStringLiteral("Item")}, v);
    };
    const struct {
        const char* what;
        QString footer;
        QStringList patients;   // each with seven charges but the second, with one
        QStringList page2Starts;
    } cases[] = {
        {"a patient's name at the foot of a page goes on with the first charge", QString(), {"100", "200"},
         {"PATIENT 200", "200-1"}},
        {"the grand total takes the last charge with it", grandTotal, {"100"}, {"100-7", "GRAND TOTAL", "Prepared by"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = reportFrom(members.arg(kCensusPage, c.footer));
        r->setParameterValues({QDate(2026, 12, 1)});
        reporttest::RecordingRunner runner;
        runner.answer = [&](const QString&, const QVariantList& params) {
            const QString idNum = params.value(0).toString();
            return charges(idNum, idNum == QLatin1String("200") ? 1 : 7);
        };
        r->setQueryRunner(runner.runner());
        std::vector<std::vector<QVariant>> patients;
        for (const QString& idNum : c.patients)
            patients.push_back({idNum, QStringLiteral("PATIENT ") + idNum});
        const Document doc = r->layOut(rows({QStringLiteral("IdNum"), QStringLiteral("Name")}, patients));
        ASSERT_EQ(doc.pageCount(), 2) << doc.pageText(0).toStdString();
        EXPECT_EQ(doc.pageLines(1).mid(1, c.page2Starts.size()).join(QStringLiteral(" | ")).toStdString(),
                  c.page2Starts.join(QStringLiteral(" | ")).toStdString());
    }
}

TEST(ReportLayout, AnEmptyResultStillPrintsItsPageWithZeroTotals)
{
    const QString members = kSmallPage + QStringLiteral(R"(, "bands": {%1, %2,
        "reportFooter": {"height": 6, "elements": [{"type": "total", "column": "Amount", "format": "#,##0.00", "width": 30}]}})")
                                            .arg(kPageBands, kDetail);
    const Document doc = layOut(members, rows({QStringLiteral("Item"), QStringLiteral("Amount")}, {}));
    EXPECT_EQ(doc.pageLines(0), (QStringList{QStringLiteral("DAILY LIST December 1, 2026"), QStringLiteral("0.00"),
                                             QStringLiteral("Page 1 of 1 0.00")}));
}

TEST(ReportLayout, AFieldOfAColumnTheQueryDoesNotGiveIsNamed)
{
    const QString members = QStringLiteral(R"("query": "SELECT 1",
        "bands": {"detail": {"height": 5, "elements": [{"type": "field", "column": "Amout", "width": 20}]}})");
    try {
        layOut(members, rows({QStringLiteral("Item"), QStringLiteral("Amount")}, {{QStringLiteral("PT01"), 1}}), {});
        FAIL() << "laid out";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The report \"Test\": the field \"Amout\" is not a column of its query (columns: Item, Amount)."));
    }
}

TEST(ReportLayout, ATotalOverTextThatIsNoNumberIsAFault)
{
    const QString members = QStringLiteral(R"("query": "SELECT 1",
        "bands": {"reportFooter": {"height": 5, "elements": [{"type": "total", "column": "Item", "width": 20}]}})");
    EXPECT_THROW(layOut(members, rows({QStringLiteral("Item")}, {{QStringLiteral("PT01")}}), {}), ReportError);
}

// A growing text taller than a page (a long note) runs on over the pages:
// every word reaches the pages, in order, under each page's header; none
// stands in the footer's band; and a reader of the PDF finds them all.
TEST(ReportLayout, AGrowingTextTallerThanAPageRunsOnUnderEachPageHeaderClearOfTheFooter)
{
    const QString members = QStringLiteral(R"(
        "page": {"size": "Letter", "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
        "query": "SELECT 1",
        "groups": [{"key": "Request",
            "header": {"height": 12, "elements": [
                {"type": "text", "text": "INITIAL EVALUATION", "width": 60},
                {"type": "field", "column": "Note", "y": 6, "width": 180, "canGrow": true}]}}],
        "bands": {
            "pageHeader": {"height": 14, "elements": [{"type": "text", "text": "REHAB NOTE {Request}", "width": 90}]},
            "pageFooter": {"height": 10, "elements": [{"type": "text", "text": "Page {PageNumber} of {PageCount}", "width": 40}]},
            "detail": {"height": 6, "elements": [{"type": "field", "column": "Code", "width": 30}]}})");
    // About 8,000 characters of numbered words, in paragraphs.
    QStringList words;
    QString note;
    for (int i = 1; i <= 900; ++i) {
        words << QStringLiteral("word%1").arg(i, 4, 10, QLatin1Char('0'));
        note += words.last() + (i % 60 == 0 ? QStringLiteral("\n") : QStringLiteral(" "));
    }
    ASSERT_GT(note.size(), 8000);
    const auto data = rows({QStringLiteral("Request"), QStringLiteral("Note"), QStringLiteral("Code")},
                           {{QStringLiteral("PT5015"), note, QStringLiteral("CODE-A")},
                            {QStringLiteral("PT5015"), note, QStringLiteral("CODE-B")}});
    const Document doc = layOut(members, data, {});
    ASSERT_GE(doc.pageCount(), 2);

    const qreal footerTop = 279.4 - 10 - 10;
    QStringList seen;
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(doc.pageLines(p).first(), QStringLiteral("REHAB NOTE PT5015"));
        std::vector<const platform::report::PageItem*> texts;
        for (const auto& item : doc.pages[size_t(p)].items) {
            if (item.kind != platform::report::PageItem::Text || item.text.startsWith(QStringLiteral("Page "))
                || item.text.startsWith(QStringLiteral("REHAB NOTE")))
                continue;
            EXPECT_LE(item.rect.bottom(), footerTop + 0.01) << item.text.left(40).toStdString();
            EXPECT_GE(item.rect.top(), 10 + 14 - 0.01) << item.text.left(40).toStdString();
            texts.push_back(&item);
        }
        std::stable_sort(texts.begin(), texts.end(), [](auto* a, auto* b) { return a->rect.top() < b->rect.top(); });
        for (const auto* item : texts)
            for (const QString& w : item->text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (w.startsWith(QStringLiteral("word")))
                    seen << w;
    }
    EXPECT_EQ(seen.size(), words.size());
    EXPECT_EQ(seen, words) << "every word, once, in order";
    EXPECT_TRUE(doc.pageText(doc.pageCount() - 1).contains(QStringLiteral("CODE-B"))) << "the lines after the note follow it";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.pdf"));
    platform::report::PdfExporter::write(doc, path);
    QStringList read;
    for (const QString& w : reporttest::pdfText(path).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (w.startsWith(QStringLiteral("word")))
            read << w;
    EXPECT_EQ(read, words) << "a reader of the PDF finds every word in order";
}

// Every line separator a pasted or typed text may hold breaks its line where
// it stands, as a line feed does, in the layout and so on every device: a
// growing note grows by the line, and a value of one line shows its two
// lines alike. A letter and its accent typed apart are laid out as the one
// accented letter they stand for.
TEST(ReportLayout, EverySeparatorBreaksTheLineAsALineFeedAndAccentsAreComposed)
{
    auto report = reportFrom(R"(
        "query": "SELECT 1",
        "bands": {"detail": {"height": 5, "elements": [
            {"type": "field", "column": "Note", "width": 60, "canGrow": true},
            {"type": "field", "column": "Note", "x": 70, "width": 60}]},
            "reportFooter": {"height": 5, "elements": [{"type": "text", "text": "END", "width": 20}]}})");
    const auto layOutNote = [&](const QString& note) {
        return report->layOut(rows({QStringLiteral("Note")}, {{note}}));
    };
    const Document typed = layOutNote(QStringLiteral("Pain on elevation\nRange limited"));
    ASSERT_EQ(typed.pages[0].items[0].text, QStringLiteral("Pain on elevation\nRange limited"));
    const QImage typedPage = platform::report::renderPage(typed, 0, 100);
    const struct {
        const char* name;
        const char* separator;
    } separators[] = {{"carriage return and line feed", "\r\n"}, {"carriage return", "\r"}, {"vertical tab", "\v"},
                      {"form feed", "\f"}, {"next line", "\u0085"}, {"line separator", "\u2028"},
                      {"paragraph separator", "\u2029"}};
    for (const auto& s : separators) {
        SCOPED_TRACE(s.name);
        const Document doc = layOutNote(QStringLiteral("Pain on elevation") + QString::fromUtf8(s.separator) + QStringLiteral("Range limited"));
        ASSERT_EQ(doc.pages[0].items.size(), typed.pages[0].items.size());
        for (size_t i = 0; i < typed.pages[0].items.size(); ++i) {
            EXPECT_EQ(doc.pages[0].items[i].text, typed.pages[0].items[i].text);
            EXPECT_EQ(doc.pages[0].items[i].rect, typed.pages[0].items[i].rect) << "the note grows by its line, END below it";
        }
        EXPECT_EQ(platform::report::renderPage(doc, 0, 100), typedPage) << "painted as the line feed is";
    }

    const Document accented = layOutNote(QString::fromUtf8("Pen\u0303afrancia, Jose\u0301"));
    EXPECT_EQ(accented.pages[0].items[0].text, QString::fromUtf8("Pe\u00F1afrancia, Jos\u00E9"));
}

// The texts that say what the report holds are taken as first printed:
// once, however many pages repeat them; an empty one (a value not given)
// says nothing. They are read hospital, title, qualifiers, period or
// patient, whatever the order of their elements on a line; lines of one
// kind in the order printed.
TEST(ReportLayout, TheReportsHeadingLinesAreItsDescribingTextsOnceAsFirstPrinted)
{
    const QString members = QStringLiteral(R"(
        "page": {"size": "Custom", "width": 100, "height": 80, "margins": {"left": 5, "top": 5, "right": 5, "bottom": 5}},
        "parameters": [{"name": "Day", "type": "date"}, {"name": "Ward"}],
        "query": "SELECT 1",
        "bands": {
            "pageHeader": {"height": 15, "elements": [
                {"type": "text", "text": "DAILY LIST", "describes": "title", "width": 50},
                {"type": "text", "text": "{?Ward}", "describes": "subject", "y": 5, "width": 90},
                {"type": "text", "text": "For {?Day:MMMM d, yyyy}", "describes": "subject", "x": 30, "y": 10, "width": 60},
                {"type": "text", "text": "OUT-PATIENTS", "describes": "qualifier", "y": 10, "width": 28},
                {"type": "text", "text": "DEMO HOSPITAL", "describes": "hospital", "x": 55, "width": 35}]},
            "reportHeader": {"height": 5, "elements": [{"type": "field", "column": "Item", "describes": "subject", "width": 40}]},
            %1})")
                                .arg(kDetail);
    const Document doc = layOut(members, itemRows(20));
    ASSERT_GT(doc.pageCount(), 1);
    using platform::report::Describes;
    using platform::report::HeadingLine;
    EXPECT_EQ(doc.heading, (std::vector<HeadingLine>{{Describes::Hospital, QStringLiteral("DEMO HOSPITAL")},
                                                    {Describes::Title, QStringLiteral("DAILY LIST")},
                                                    {Describes::Qualifier, QStringLiteral("OUT-PATIENTS")},
                                                    {Describes::Subject, QStringLiteral("For December 1, 2026")},
                                                    {Describes::Subject, QStringLiteral("P01")}}));
}

// A note a group prints (a growing text: an evaluation, a progress note)
// goes to the workbook once, on its group's first line, not on every line
// under it; a group whose lines are all left out still gives its notes a
// line of their own. A subreport's lines are named by its printed heading.
TEST(ReportLayout, AGroupsNotesAreExportedOnceAndASubreportsLinesGoByItsTitle)
{
    const QString members = QStringLiteral(R"(
        "query": "SELECT 1",
        "captions": {"RequestNum": "Request No."},
        "groups": [{"key": "RequestNum", "header": {"height": 10, "elements": [
                        {"type": "text", "text": "INITIAL EVALUATION", "width": 90},
                        {"type": "field", "column": "Evaluation", "caption": "Initial Evaluation", "y": 5, "width": 90, "canGrow": true}]}}],
        "bands": {"detail": {"height": 5, "hideWhenEmpty": "Code", "elements": [
                      {"type": "field", "column": "Code", "width": 20},
                      {"type": "field", "column": "Management", "x": 25, "width": 60}]},
                  "reportFooter": {"height": 5, "elements": [{"type": "subreport", "name": "Fees", "width": 90, "height": 1}]}},
        "subreports": [{"name": "Fees", "title": "PROFESSIONAL FEES", "query": "SELECT 2",
                        "bands": {"detail": {"height": 5, "elements": [
                            {"type": "field", "column": "Doctor", "width": 60}]}}}])");
    const QStringList columns = {QStringLiteral("RequestNum"), QStringLiteral("Evaluation"), QStringLiteral("Code"),
                                 QStringLiteral("Management")};
    const QString evaluation = QStringLiteral("Pain on elevation. ").repeated(40);
    const auto run = [&](const std::vector<std::vector<QVariant>>& data) {
        auto r = reportFrom(members);
        reporttest::RecordingRunner fees;
        fees.answer = [](const QString&, const QVariantList&) {
            return rows({QStringLiteral("Doctor")}, {{QStringLiteral("DR. LEONORA MAGSAYSAY")}});
        };
        r->setQueryRunner(fees.runner());
        const Document doc = r->layOut(rows(columns, data));
        QStringList lines;
        for (const auto& line : doc.rows) {
            QStringList cells;
            for (const auto& cell : line)
                cells << cell.text;
            lines << cells.join(u'|');
        }
        QStringList captions;
        for (const auto& c : doc.columns)
            captions << c.caption;
        return std::make_pair(captions.join(u'|'), lines);
    };

    const auto [captions, lines] = run({{QStringLiteral("PT5015"), evaluation, QStringLiteral("M01"), QStringLiteral("HOT PACK")},
                                        {QStringLiteral("PT5015"), evaluation, QStringLiteral("M04"), QStringLiteral("TENS")}});
    EXPECT_EQ(captions, QStringLiteral("Section|Request No.|Initial Evaluation|Code|Management|Doctor"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("|PT5015|") + evaluation + QStringLiteral("|M01|HOT PACK|"),
                                  QStringLiteral("|PT5015||M04|TENS|"),
                                  QStringLiteral("PROFESSIONAL FEES|PT5015||||DR. LEONORA MAGSAYSAY")}));

    // A note without a management code under it: its hidden line leaves
    // the note a line of its own.
    const QStringList alone = run({{QStringLiteral("PT5016"), evaluation, QVariant(), QVariant()}}).second;
    EXPECT_EQ(alone, (QStringList{QStringLiteral("|PT5016|") + evaluation + QStringLiteral("|||"),
                                  QStringLiteral("PROFESSIONAL FEES|PT5016||||DR. LEONORA MAGSAYSAY")}));
}

// A section whose text runs on over pages (a band taller than a page: a
// heading over a long note) names itself at the top of each page it goes on
// to, under the headings of the groups that come again, as a group's heading
// does; its text goes on whole and in order under it. A band whose first
// line is its own text has no heading to bring; and a section whose text
// would not start under its heading on the page it reaches begins on the
// next, so no page ends with its heading alone; nor does a page begin with
// it alone, where the text ends at a page's foot and only the band's blank
// foot is left.
TEST(ReportLayout, ASectionThatGoesOnToAPageNamesItselfThere)
{
    QStringList words;
    QString note;
    for (int i = 1; i <= 400; ++i) {
        words << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
        note += words.last() + u' ';
    }
    const QString section = QStringLiteral(R"({"key": "Request", "header": {"height": 12, "elements": [
        {"type": "text", "text": "INITIAL EVALUATION", "width": 60},
        {"type": "field", "column": "Note", "y": 6, "width": 90, "canGrow": true}]}})");
    const QString bare = QStringLiteral(R"({"key": "Request", "header": {"height": 6, "elements": [
        {"type": "field", "column": "Note", "width": 90, "canGrow": true}]}})");
    // Its note in a box taller than a line: the band ends a little under
    // the note's last line.
    const QString padded = QStringLiteral(R"({"key": "Request", "header": {"height": 16, "elements": [
        {"type": "text", "text": "INITIAL EVALUATION", "width": 60},
        {"type": "field", "column": "Note", "y": 6, "width": 90, "height": 10, "canGrow": true}]}})");
    const QString ward = QStringLiteral(R"({"key": "Ward", "repeatHeader": true, %1})").arg(kWardHeader);
    const auto head = [](int height) {
        return QStringLiteral(R"("reportHeader": {"height": %1, "elements": [{"type": "text", "text": "SUMMARY", "width": 40}]},)").arg(height);
    };
    const struct {
        const char* what;
        QString groups;
        QString reportHeader;
        QStringList named;     // what each page the text goes on to starts with
        QString page1Ends;     // the last line of page 1's body starts so
        bool endsAtFoot = false;  // the note's last line ends a page's body, the band's foot left over
    } cases[] = {
        {"a heading over its note", QStringLiteral("[%1]").arg(section), {}, {QStringLiteral("INITIAL EVALUATION")}, QStringLiteral("w")},
        {"under the heading of its group", QStringLiteral("[%1, %2]").arg(ward, section), {},
         {QStringLiteral("WARD W"), QStringLiteral("INITIAL EVALUATION")}, QStringLiteral("w")},
        {"a note with no heading of its own", QStringLiteral("[%1]").arg(bare), {}, {}, QStringLiteral("w")},
        {"a heading with no room for its text under it", QStringLiteral("[%1]").arg(section), head(48),
         {QStringLiteral("INITIAL EVALUATION")}, QStringLiteral("SUMMARY")},
        {"a note whose last line ends at a page's foot", QStringLiteral("[%1]").arg(padded), head(10),
         {QStringLiteral("INITIAL EVALUATION")}, QStringLiteral("w"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString members = kSmallPage + QStringLiteral(R"(, "groups": %1, "bands": {%2%3,
            "detail": {"height": 6, "elements": [{"type": "field", "column": "Code", "width": 30}]}})")
                                                 .arg(c.groups, c.reportHeader, kCensusPage);
        const Document doc = layOut(members, rows({QStringLiteral("Ward"), QStringLiteral("Request"), QStringLiteral("Note"),
                                                   QStringLiteral("Code")},
                                                  {{QStringLiteral("W"), QStringLiteral("PT5001"), note, QStringLiteral("M01")}}));
        ASSERT_GE(doc.pageCount(), 3);
        const auto body = [&](int page) { return doc.pageLines(page).mid(1, doc.pageLines(page).size() - 2); };
        EXPECT_TRUE(body(0).last().startsWith(c.page1Ends)) << body(0).join(QStringLiteral(" | ")).toStdString();
        const bool headed = c.named.contains(QStringLiteral("INITIAL EVALUATION"));
        QStringList seen;
        int headings = 0;
        int pagesOfNote = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            SCOPED_TRACE(p + 1);
            const QStringList lines = body(p);
            headings += int(lines.count(QStringLiteral("INITIAL EVALUATION")));
            const bool goesOn = p > 0 && lines.size() > c.named.size() && !seen.isEmpty() && seen.size() < words.size();
            if (goesOn) {
                EXPECT_EQ(lines.mid(0, c.named.size()).join(QStringLiteral(" | ")).toStdString(),
                          c.named.join(QStringLiteral(" | ")).toStdString());
                EXPECT_TRUE(lines.value(c.named.size()).startsWith(u'w')) << "the text goes on under its name";
                // The page notes the rest of the band as going on from the
                // page before, heading and all.
                const auto& bands = doc.pages[size_t(p)].bands;
                const auto rest = std::find_if(bands.begin(), bands.end(), [](const auto& b) { return !b.repeated; });
                ASSERT_NE(rest, bands.end());
                EXPECT_TRUE(rest->continued);
            }
            const qsizetype before = seen.size();
            for (const QString& line : lines)
                for (const QString& w : line.split(u' ', Qt::SkipEmptyParts))
                    if (w.size() == 4 && w.startsWith(u'w'))
                        seen << w;
            pagesOfNote += int(seen.size() > before);
        }
        EXPECT_EQ(seen, words) << "every word once, in order";
        if (c.endsAtFoot) {
            int last = 0;
            while (last < doc.pageCount() && !body(last).last().endsWith(words.last()))
                ++last;
            EXPECT_LT(last, doc.pageCount() - 1) << "the note ends at the foot of a page before the last";
        }
        EXPECT_EQ(headings, headed ? pagesOfNote : 0) << "its name on every page of its text, and on no other";
    }
}

// The page rules, over every kind of band a page holds: a growing text
// (under a heading of its own or none) begins where the page has reached and
// runs on; only a list's line and a heading with its first line keep
// together; what closes (the totals, the signatures, and a text of one line
// standing whole right before them) takes the last printed line before it to
// the next page, and a line that prints nothing is no such line. Generated over
// the shapes a report gives them, each text from one line to some three
// pages, one at a time and all together, and over how far the page has
// reached before them:
// - a longer text never takes fewer pages (a list's remark aside);
// - every line (of a text, of a list) prints once, in order;
// - no page holds only what closes or only the page's furniture (its header
//   and footer, a heading come again) where a line stands before it;
// - no heading ends a page, and page 1 holds the first text's start wherever
//   its heading and first line fit there;
// - a list's line stands whole on one page, so each page's total adds up
//   the lines it shows.
TEST(ReportLayout, ASectionBeginsWhereThePageHasReachedAndALongerOneNeverTakesFewerPages)
{
    const QString signature = QStringLiteral(R"("reportFooter": {"height": 14, "elements": [
        {"type": "line", "x": 10, "y": 8, "width": 50}, {"type": "text", "text": "Therapist", "x": 10, "y": 9, "width": 50}]})");
    const auto section = [](const char* name, const char* column) {
        return QStringLiteral(R"("height": 12, "elements": [{"type": "text", "text": "%1", "width": 60, "height": 5},
            {"type": "field", "column": "%2", "y": 6, "width": 90, "height": 5, "canGrow": true}])")
            .arg(QLatin1String(name), QLatin1String(column));
    };
    // A text of n lines, each line a token: its letter and number ("n07").
    const auto tokens = [](char letter, int n) {
        QStringList l;
        for (int i = 1; i <= n; ++i)
            l << QStringLiteral("%1%2").arg(QLatin1Char(letter)).arg(i, 2, 10, QLatin1Char('0'));
        return l;
    };
    const QStringList columns = {QStringLiteral("Request"), QStringLiteral("Note"), QStringLiteral("Progress"), QStringLiteral("Followup"),
                                 QStringLiteral("Advice"), QStringLiteral("Code"), QStringLiteral("Item"), QStringLiteral("Amount"),
                                 QStringLiteral("Remarks"), QStringLiteral("Ward")};
    // One row: the texts by column, the rest empty.
    const auto row = [&](const std::map<QString, QVariant>& values) {
        std::vector<QVariant> v;
        for (const QString& c : columns)
            v.push_back(values.count(c) ? values.at(c) : QVariant(QString()));
        return v;
    };
    struct Text {
        const char* column;
        char letter;
        int base;  // its lines while another text's vary
    };
    struct Shape {
        const char* what;
        QString bands;          // its groups, detail and footers
        QStringList headings;   // the names over its texts
        std::vector<Text> texts;
        int longest;            // lines of a text
        // Its rows for the texts' lengths, and its lines as printed, in
        // order: groups of tokens that stand on one page (a list's line), or
        // a text's tokens each alone.
        std::function<std::vector<std::vector<QVariant>>(const std::vector<int>&)> rows;
        std::function<std::vector<QStringList>(const std::vector<int>&)> lines;
        bool list = false;      // lines of a list end it
        bool pageTotals = false;
        bool wholeLines = true;  // a list's line stands whole but where it must part
    };
    const auto textRows = [&](const std::vector<Text>& texts, const QStringList& codes) {
        return [&, texts, codes](const std::vector<int>& n) {
            std::map<QString, QVariant> values{{QStringLiteral("Request"), QStringLiteral("PT1")}};
            for (size_t t = 0; t < texts.size(); ++t)
                values[QString::fromLatin1(texts[t].column)] = tokens(texts[t].letter, n[t]).join(u'\n');
            std::vector<std::vector<QVariant>> out;
            for (const QString& code : codes.isEmpty() ? QStringList{QString()} : codes) {
                values[QStringLiteral("Code")] = code;
                out.push_back(row(values));
            }
            return out;
        };
    };
    const auto textLines = [&](const std::vector<Text>& texts, const QStringList& codes) {
        return [&, texts, codes](const std::vector<int>& n) {
            std::vector<QStringList> out;
            for (size_t t = 0; t < texts.size(); ++t)
                for (const QString& token : tokens(texts[t].letter, n[t]))
                    out.push_back({token});
            for (const QString& code : codes)
                out.push_back({code});
            return out;
        };
    };
    const std::vector<Text> initialAndProgress = {{"Note", 'n', 30}, {"Progress", 'p', 3}};
    const std::vector<Text> certificate = {{"Note", 'n', 12}, {"Followup", 'f', 1}, {"Advice", 'a', 1}};
    const QStringList codes = {QStringLiteral("M01"), QStringLiteral("M02")};
    const QString sections = QStringLiteral(R"("groups": [{"key": "Request", "name": "Initial", "header": {%1}},
        {"key": "Request", "name": "Progress", "header": {%2}}],)")
                                 .arg(section("INITIAL EVALUATION", "Note"), section("PROGRESS NOTES", "Progress"));
    // Six lines of a list, each its item and amount over a remark of n
    // lines (the first line's remark in tokens "a01", the second's "b01").
    const auto listRows = [&](const std::vector<int>& n) {
        std::vector<std::vector<QVariant>> out;
        for (int i = 1; i <= 6; ++i)
            out.push_back(row({{QStringLiteral("Item"), QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))},
                               {QStringLiteral("Amount"), QString::number(i * 10)},
                               {QStringLiteral("Remarks"), tokens(char('a' + i - 1), n[0]).join(u'\n')}}));
        return out;
    };
    // The same six lines in two wards of three.
    const auto wardRows = [&](const std::vector<int>& n) {
        std::vector<std::vector<QVariant>> out = listRows(n);
        for (size_t i = 0; i < out.size(); ++i)
            out[i][size_t(columns.indexOf(QStringLiteral("Ward")))] = i < 3 ? QStringLiteral("W1") : QStringLiteral("W2");
        return out;
    };
    const auto listLines = [&](const std::vector<int>& n) {
        std::vector<QStringList> out;
        for (int i = 1; i <= 6; ++i)
            out.push_back(QStringList{QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))} + tokens(char('a' + i - 1), n[0]));
        return out;
    };
    const std::vector<Shape> shapes{
        {"sections that head a group, then its lines",
         sections + QStringLiteral(R"("bands": {"detail": {"height": 6, "elements": [{"type": "field", "column": "Code", "width": 30}]}, %1,)")
                        .arg(signature),
         {QStringLiteral("INITIAL EVALUATION"), QStringLiteral("PROGRESS NOTES")}, initialAndProgress, 40,
         textRows(initialAndProgress, codes), textLines(initialAndProgress, codes), true},
        {"a section that is the line, the signatures kept after it",
         QStringLiteral(R"("bands": {"detail": {%1}, %2,)").arg(section("INTERPRETATION", "Note"), signature),
         {QStringLiteral("INTERPRETATION")}, {{"Note", 'n', 30}}, 40, textRows({{"Note", 'n', 30}}, {}), textLines({{"Note", 'n', 30}}, {})},
        {"sections over lines hidden when empty, then the signatures",
         sections + QStringLiteral(R"("bands": {"detail": {"height": 6, "hideWhenEmpty": "Code",
            "elements": [{"type": "field", "column": "Code", "width": 30}]}, %1,)")
                        .arg(signature),
         {QStringLiteral("INITIAL EVALUATION"), QStringLiteral("PROGRESS NOTES")}, {{"Note", 'n', 30}, {"Progress", 'p', 1}}, 40,
         textRows({{"Note", 'n', 30}, {"Progress", 'p', 1}}, {}), textLines({{"Note", 'n', 30}, {"Progress", 'p', 1}}, {})},
        {"two sections that are lines, the signatures kept after the second",
         QStringLiteral(R"("bands": {"detail": {%1}, %2,)").arg(section("INTERPRETATION", "Note"), signature),
         {QStringLiteral("INTERPRETATION")}, initialAndProgress, 40,
         [&](const std::vector<int>& n) {
             return std::vector<std::vector<QVariant>>{
                 row({{QStringLiteral("Request"), QStringLiteral("PT1")}, {QStringLiteral("Note"), tokens('n', n[0]).join(u'\n')}}),
                 row({{QStringLiteral("Request"), QStringLiteral("PT1")}, {QStringLiteral("Note"), tokens('p', n[1]).join(u'\n')}})};
         },
         textLines(initialAndProgress, {})},
        {"sections over a line whose field is empty, then the signatures",
         sections + QStringLiteral(R"("bands": {"detail": {"height": 6,
            "elements": [{"type": "field", "column": "Code", "width": 30}]}, %1,)")
                        .arg(signature),
         {QStringLiteral("INITIAL EVALUATION"), QStringLiteral("PROGRESS NOTES")}, {{"Note", 'n', 30}, {"Progress", 'p', 1}}, 40,
         textRows({{"Note", 'n', 30}, {"Progress", 'p', 1}}, {}), textLines({{"Note", 'n', 30}, {"Progress", 'p', 1}}, {})},
        {"a text under its heading, one with none, a short advice over a blank line, then the signatures",
         QStringLiteral(R"("groups": [{"key": "Request", "name": "Certification", "header": {%1}},
            {"key": "Request", "name": "Followup", "header": {"height": 8, "elements": [
                {"type": "field", "column": "Followup", "y": 2, "width": 90, "height": 5, "canGrow": true}]}},
            {"key": "Request", "name": "Advice", "header": {%2}}],
            "bands": {"detail": {"height": 2, "elements": []}, %3,)")
             .arg(section("Certification:", "Note"), section("Advised:", "Advice"), signature),
         {QStringLiteral("Certification:"), QStringLiteral("Advised:")}, certificate, 40, textRows(certificate, {}),
         textLines(certificate, {})},
        {"a list whose lines grow with their remarks, with the page's total",
         QStringLiteral(R"("bands": {"detail": {"height": 11, "elements": [
                {"type": "field", "column": "Item", "width": 30, "height": 5},
                {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 60, "width": 30, "height": 5, "align": "right"},
                {"type": "field", "column": "Remarks", "y": 5, "width": 90, "height": 5, "canGrow": true}]},
            "reportFooter": {"height": 6, "elements": [{"type": "text", "text": "TOTAL", "width": 30},
                {"type": "total", "column": "Amount", "format": "#,##0.00", "x": 60, "width": 30, "align": "right"}]},)"),
         {}, {{"Remarks", 'a', 1}}, 16, listRows, listLines, true, true},
        {"lists in groups, each with its total, then the grand total, their lines growing with their remarks",
         QStringLiteral(R"("groups": [{"key": "Ward", "header": {"height": 6, "elements": [{"type": "text", "text": "WARD {Ward}", "width": 40}]},
                "footer": {"height": 6, "elements": [{"type": "text", "text": "TOTAL", "width": 30},
                    {"type": "total", "column": "Amount", "format": "#,##0.00", "x": 60, "width": 30, "align": "right"}]}}],
            "bands": {"detail": {"height": 11, "elements": [
                {"type": "field", "column": "Item", "width": 30, "height": 5},
                {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 60, "width": 30, "height": 5, "align": "right"},
                {"type": "field", "column": "Remarks", "y": 5, "width": 90, "height": 5, "canGrow": true}]},
            "reportFooter": {"height": 6, "elements": [{"type": "text", "text": "GRAND TOTAL", "width": 30},
                {"type": "total", "column": "Amount", "format": "#,##0.00", "x": 60, "width": 30, "align": "right"}]},)"),
         {QStringLiteral("WARD W1"), QStringLiteral("WARD W2")}, {{"Remarks", 'a', 1}}, 16, wardRows, listLines, true, false, false},
    };
    const auto layOutCase = [&](const Shape& shape, qreal head, const std::vector<int>& lengths) {
        const QString pageFooter = shape.pageTotals ? QStringLiteral(R"("pageFooter": {"height": 6, "elements": [
                {"type": "text", "text": "Page {PageNumber}", "width": 30},
                {"type": "total", "column": "Amount", "scope": "page", "format": "#,##0.00", "x": 60, "width": 30, "align": "right"}]})")
                                                    : QStringLiteral(R"("pageFooter": {"height": 6, "elements": [
                {"type": "text", "text": "Page {PageNumber}", "width": 40}]})");
        const QString members = kSmallPage + QStringLiteral(R"(, %1
            "reportHeader": {"height": %2, "elements": [{"type": "text", "text": "EXAM", "width": 40}]},
            "pageHeader": {"height": 10, "elements": [{"type": "text", "text": "CENSUS", "width": 40}]}, %3})")
                                                 .arg(shape.bands)
                                                 .arg(head)
                                                 .arg(pageFooter);
        return layOut(members, rows(columns, shape.rows(lengths)));
    };
    const auto body = [](const Document& doc, int page) { return doc.pageLines(page).mid(1, doc.pageLines(page).size() - 2); };
    static const QRegularExpression token(QStringLiteral("^[A-Za-z]\\d\\d$"));
    const auto tokensOf = [](const QStringList& lines) {
        QStringList out;
        for (const QString& line : lines)
            for (const QString& w : line.split(u' ', Qt::SkipEmptyParts))
                if (token.match(w).hasMatch())
                    out << w;
        return out;
    };
    // Each shape stops at its first fault, so that a fault shows in every
    // shape it breaks.
    const auto faults = [] { return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); };
    const auto sweep = [&](const Shape& shape) {
        SCOPED_TRACE(shape.what);
        const int faultsBefore = faults();
        // What of the first text must stand on a page with its heading:
        // down to its first line, as printed.
        qreal lead = 0;
        if (!shape.headings.isEmpty()) {
            std::vector<int> lengths;
            for (const Text& t : shape.texts)
                lengths.push_back(t.base);
            const Document doc = layOutCase(shape, 6, lengths);
            const platform::report::PageItem* name = nullptr;
            const platform::report::PageItem* text = nullptr;
            for (const auto& item : doc.pages[0].items) {
                if (item.kind != platform::report::PageItem::Text)
                    continue;
                if (item.text == shape.headings.first())
                    name = &item;
                else if (item.text.startsWith(tokens(shape.texts.front().letter, 1).first()))
                    text = &item;
            }
            ASSERT_TRUE(name && text);
            lead = text->rect.top() + text->rect.height() / qreal(text->text.count(u'\n') + 1) - name->rect.top();
        }
        // Each text's length in turn, then all together.
        for (size_t varied = 0; varied <= shape.texts.size(); ++varied) {
            if (varied == shape.texts.size() && shape.texts.size() == 1)
                break;
            for (qreal head = 6; head <= 50; head += 4) {
                int pagesBefore = 0;
                for (int n = 1; n <= shape.longest; ++n) {
                    std::vector<int> lengths;
                    for (size_t t = 0; t < shape.texts.size(); ++t)
                        lengths.push_back(varied == t || varied == shape.texts.size() ? n : shape.texts[t].base);
                    QStringList said;
                    for (size_t t = 0; t < shape.texts.size(); ++t)
                        said << QStringLiteral("%1 %2").arg(QLatin1String(shape.texts[t].column)).arg(lengths[t]);
                    SCOPED_TRACE(QStringLiteral("head %1 mm, %2").arg(head).arg(said.join(QStringLiteral(", "))).toStdString());
                    const Document doc = layOutCase(shape, head, lengths);
                    // (A list's line that a page holds whole with what it
                    // keeps goes to the next page whole, so a longer remark
                    // may part where a shorter one moved.)
                    if (shape.texts.front().column != std::string("Remarks")) {
                        EXPECT_GE(doc.pageCount(), pagesBefore) << "a longer text never takes fewer pages";
                    }
                    pagesBefore = doc.pageCount();
                    const std::vector<QStringList> lines = shape.lines(lengths);
                    QStringList expected;
                    for (const QStringList& l : lines)
                        expected << l;
                    // What closes: the signatures, with the last text where
                    // it has one line (an advice of one line), which stands
                    // whole with them.
                    QStringList closing;
                    if (!shape.list && lengths.back() == 1)
                        closing << tokens(shape.texts.back().letter, 1);
                    // The first text's start may go on with what closes
                    // where its one line is the line that that takes.
                    const QString first = expected.first();
                    const bool taken = lengths.front() == 1 && !shape.list && shape.texts.size() <= 2 && lengths.back() == 1;
                    if (!shape.headings.isEmpty() && 54 - head >= lead + 0.01 && !taken) {
                        EXPECT_TRUE(body(doc, 0).contains(shape.headings.first()) && tokensOf(body(doc, 0)).contains(first))
                            << "page 1 holds the first text's start: " << body(doc, 0).join(QStringLiteral(" | ")).toStdString();
                    }
                    QStringList seen;
                    for (int p = 0; p < doc.pageCount(); ++p) {
                        const QStringList page = body(doc, p);
                        ASSERT_FALSE(page.isEmpty()) << "page " << p + 1 << " holds only its header and footer";
                        EXPECT_FALSE(shape.headings.contains(page.last()))
                            << "a heading alone at the foot of page " << p + 1 << ": " << page.join(QStringLiteral(" | ")).toStdString();
                        const QStringList here = tokensOf(page);
                        const bool content = page.contains(QStringLiteral("EXAM"))
                            || std::any_of(here.begin(), here.end(), [&](const QString& t) { return !closing.contains(t); });
                        EXPECT_TRUE(content || seen.isEmpty())
                            << "page " << p + 1 << " holds only what closes, a line standing before it: "
                            << page.join(QStringLiteral(" | ")).toStdString();
                        seen << here;
                        if (shape.pageTotals) {
                            qreal sum = 0;
                            for (const QString& line : page)
                                if (token.match(line.section(u' ', 0, 0)).hasMatch() && line.section(u' ', 0, 0).startsWith(u'P'))
                                    sum += line.section(u' ', 1, 1).remove(u',').toDouble();
                            EXPECT_EQ(doc.pageLines(p).last().toStdString(), QStringLiteral("Page %1 %2").arg(p + 1).arg(sum, 0, 'f', 2).toStdString())
                                << "the page's total adds up the lines it shows";
                        }
                    }
                    EXPECT_EQ(seen.join(u' ').toStdString(), expected.join(u' ').toStdString()) << "every line once, in order";
                    // A list's line stands whole on one page, but where no
                    // page holds it (taller than a page), or holds it whole
                    // with the heading over it (the report's header, with
                    // the first line) or with what closes after it (the
                    // total, with the last): then it begins under the
                    // heading, or what closes keeps its last lines. (A line of the list with the page's total
                    // is 11 mm, or its remark's lines from 5 mm down and
                    // as much again under them; the page's body 54 mm.)
                    const qreal whole = shape.pageTotals
                        ? std::max<qreal>(11, 10 + (lengths[0] - 1) * platform::report::TextMeasure::lineHeight({}))
                        : 0;
                    for (size_t l = 0; l < lines.size() && shape.wholeLines; ++l) {
                        const QStringList& line = lines[l];
                        if (line.size() < 2 || whole > 54.01 || (l == 0 && head + whole > 54.01) || (l + 1 == lines.size() && whole + 6 > 54.01))
                            continue;
                        for (int p = 0; p < doc.pageCount(); ++p) {
                            const QStringList here = tokensOf(body(doc, p));
                            if (here.contains(line.first())) {
                                EXPECT_TRUE(std::all_of(line.begin(), line.end(), [&](const QString& t) { return here.contains(t); }))
                                    << line.join(u' ').toStdString() << " is parted on page " << p + 1;
                            }
                        }
                    }
                    if (faults() > faultsBefore)
                        return;
                }
            }
        }
    };
    for (const Shape& shape : shapes)
        sweep(shape);
}

// Every report file whose body closes with a band that prints (a group's
// total, the signatures, "Processed by"), laid out with each growing text of
// its body from none to 150 typed lines, as lines and as one paragraph of as
// many sentences, the rest of its values short:
// - no page holds only what closes while a line of the report stands on a
//   page before it: where keeping a growing text whole would leave that
//   alone, the text is parted and what closes keeps its last lines;
// - nothing printed stands on other printed matter: what stands below a
//   growing text in its band moves down as the text grows;
// - every typed line prints once and in order, and what closes prints
//   nothing again where it runs on to a page;
// - the Rich Text holds the pages the layout made wherever the pages change,
//   and the PDF too where a second page begins and where what closes runs on.
// The files are laid out on a few threads, as the program lays out a report
// on a thread of its own.
TEST(ReportLayout, EveryReportFileKeepsWhatClosesWithALineAndPrintsAGrowingTextClearOfWhatFollows)
{
    using platform::report::PageItem;
    using platform::report::PlacedBand;
    static const QRegularExpression token(QStringLiteral("\\bT(\\d{3})\\b"));
    const auto typed = [](int n, bool paragraph) {
        QStringList lines;
        for (int i = 1; i <= n; ++i)
            lines << QStringLiteral("T%1 of the text, typed as one line by the staff.").arg(i, 3, 10, QLatin1Char('0'));
        return lines.join(paragraph ? u' ' : u'\n');
    };
    const auto tokensIn = [](const QString& text) {
        QStringList out;
        for (auto it = token.globalMatch(text); it.hasNext();)
            out << it.next().captured(1);
        return out;
    };
    // The typed lines a page's bands print, top to bottom, left to right,
    // but those of a heading come again.
    const auto typedOn = [&](const platform::report::Page& page) {
        std::vector<const PageItem*> texts;
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Text && std::any_of(page.bands.begin(), page.bands.end(), [&](const PlacedBand& b) {
                    return !b.repeated && item.rect.top() >= b.top - 0.01 && item.rect.top() < b.bottom - 0.01;
                }))
                texts.push_back(&item);
        std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
            return a->rect.top() < b->rect.top() - 0.01 || (a->rect.top() < b->rect.top() + 0.01 && a->rect.left() < b->rect.left());
        });
        QStringList out;
        for (const PageItem* t : texts)
            out << tokensIn(t->text);
        return out;
    };
    // What a band that closes prints again where it runs on to a page: a
    // text its part on the page before printed.
    const auto closingAgain = [](const Document& doc) {
        QStringList out;
        for (int p = 1; p < doc.pageCount(); ++p) {
            const platform::report::Page& before = doc.pages[size_t(p - 1)];
            for (const PlacedBand& band : doc.pages[size_t(p)].bands) {
                if (!band.continued || (band.kind != PlacedBand::ReportFooter && band.kind != PlacedBand::GroupFooter) || before.bands.empty())
                    continue;
                QStringList printedBefore;
                for (const PageItem& item : before.items)
                    if (item.kind == PageItem::Text && item.rect.top() >= before.bands.back().top - 0.01)
                        printedBefore << item.text.trimmed();
                for (const PageItem& item : doc.pages[size_t(p)].items)
                    if (item.kind == PageItem::Text && !item.text.trimmed().isEmpty() && item.rect.top() >= band.top - 0.01
                        && item.rect.top() < band.bottom - 0.01 && printedBefore.contains(item.text.trimmed()))
                        out << QStringLiteral("page %1: \"%2\"").arg(p + 1).arg(item.text.trimmed());
            }
        }
        return out;
    };
    // Where the PDF or the Rich Text holds other pages than the layout: their
    // count, the typed lines of each page of the PDF, and the rows of the Rich
    // Text a word processor would lay otherwise.
    QTemporaryDir dir;
    const auto deviceFaults = [&](const Document& doc, bool pdfToo, const QString& pdf) {
        QStringList out;
        if (pdfToo) {
            platform::report::PdfExporter::write(doc, pdf);
            const QStringList pages = testkit::pdfPages(pdf);
            if (pages.size() != doc.pageCount())
                out << QStringLiteral("%1 pages laid out, %2 in the PDF").arg(doc.pageCount()).arg(pages.size());
            for (int p = 0; p < doc.pageCount() && p < pages.size(); ++p)
                if (tokensIn(pages[p]) != tokensIn(doc.pageText(p)))
                    out << QStringLiteral("page %1 of the PDF holds other lines").arg(p + 1);
        }
        const testkit::RichTextDocument rich = testkit::RichTextDocument::parse(platform::report::RtfExporter::toRtf(doc));
        if (rich.pages != doc.pageCount())
            out << QStringLiteral("%1 pages laid out, %2 in the Rich Text").arg(doc.pageCount()).arg(rich.pages);
        out << testkit::richTextPlacementFaults(doc, rich).mid(0, 4);
        return out;
    };
    // The first fault of each growing text of a file over its lengths.
    const auto sweep = [&](const QString& path, int worker) {
        QStringList out;
        reporttest::FileFixture file(path);
        if (!file.closes())
            return out;
        const QString pdf = dir.filePath(QStringLiteral("sweep-%1.pdf").arg(worker));
        for (const auto& grown : file.growing()) {
            for (const bool paragraph : {false, true}) {
                int pagesBefore = 0;
                bool ranOn = false;
                for (int n = 0; n <= 150; ++n) {
                    const Document doc = file.layOut(grown, typed(n, paragraph));
                    QStringList faults;
                    for (const QString& page : reporttest::closingAlonePages(doc, file.report().definition()))
                        faults << QStringLiteral("what closes stands alone: ") + page;
                    QStringList seen;
                    for (int p = 0; p < doc.pageCount(); ++p) {
                        for (const QString& over : reporttest::overprinted(doc, p))
                            faults << QStringLiteral("page %1: %2").arg(p + 1).arg(over);
                        seen << typedOn(doc.pages[size_t(p)]);
                    }
                    const qsizetype times = n == 0 ? 0 : std::max<qsizetype>(1, seen.count(QStringLiteral("001")));
                    QStringList expected;
                    for (qsizetype t = 0; t < times; ++t)
                        for (int i = 1; i <= n; ++i)
                            expected << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
                    if (seen != expected)
                        faults << QStringLiteral("the typed lines print as %1").arg(seen.join(u' '));
                    for (const QString& again : closingAgain(doc))
                        faults << QStringLiteral("what closes prints again where it runs on: ") + again;
                    const bool runsOn = std::any_of(doc.pages.begin(), doc.pages.end(), [](const platform::report::Page& page) {
                        return std::any_of(page.bands.begin(), page.bands.end(),
                                           [](const PlacedBand& b) { return b.continued && b.kind == PlacedBand::ReportFooter; });
                    });
                    if (!paragraph && (doc.pageCount() != pagesBefore || (runsOn && !ranOn)))
                        faults << deviceFaults(doc, (pagesBefore == 1 && doc.pageCount() == 2) || (runsOn && !ranOn), pdf);
                    pagesBefore = doc.pageCount();
                    ranOn = ranOn || runsOn;
                    if (!faults.isEmpty()) {
                        out << QStringLiteral("%1, %2 as %3, %4 lines:\n  %5")
                                   .arg(QFileInfo(path).fileName(), grown.what(), paragraph ? QStringLiteral("one paragraph") : QStringLiteral("lines"))
                                   .arg(n)
                                   .arg(faults.join(QStringLiteral("\n  ")));
                        break;
                    }
                }
            }
        }
        return out;
    };
    const QDir folder(QStringLiteral(REHABMED_SOURCE_DIR "/reports"));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    std::vector<QStringList> found(size_t(names.size()));
    std::atomic<qsizetype> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w)
        workers.emplace_back([&, w] {
            for (qsizetype i = next++; i < names.size(); i = next++)
                found[size_t(i)] = sweep(folder.filePath(names[i]), w);
        });
    for (std::thread& t : workers)
        t.join();
    int closingFiles = 0;
    for (const QString& name : names)
        closingFiles += reporttest::FileFixture(folder.filePath(name)).closes();
    EXPECT_GT(closingFiles, 50);
    QStringList faults;
    for (const QStringList& f : found)
        faults << f;
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
