// The Rich Text export: text a word processor opens, each printed line a
// table row whose texts stand in cells where they print, so that a text
// that wraps stays in its cell and every value stays under its heading.
#include "report_support.h"

#include "platform/report/ReportError.h"
#include "platform/report/RtfExporter.h"
#include "testkit/RichTextReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::report::ReportError;
using platform::report::RtfExporter;
using testkit::RichTextDocument;

namespace {

platform::report::Document twoPages()
{
    auto r = reporttest::reportFrom(R"(
        "title": "Census {draft}",
        "page": {"size": "Custom", "width": 100, "height": 60, "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
        "query": "SELECT 1",
        "bands": {"detail": {"height": 10, "elements": [
            {"type": "field", "column": "Name", "width": 40, "font": {"bold": true}},
            {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 50, "width": 30, "align": "right"}]}})");
    return r->layOut(reporttest::rows({QStringLiteral("Name"), QStringLiteral("Amount")},
                                      {{QStringLiteral("PEÑA {JR}"), 1200}, {QStringLiteral("C:\\LIM"), 5}, {QStringLiteral("ONG"), 7},
                                       {QStringLiteral("SY"), 9}, {QStringLiteral("TAN"), 11}}));
}

// An income listing whose particulars wrap: the headings in the page
// header, the amounts on their right edges below them.
platform::report::Document income()
{
    auto r = reporttest::reportFrom(R"(
        "title": "Income Report Detailed",
        "page": {"size": "Letter", "orientation": "landscape", "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
        "query": "SELECT 1",
        "bands": {
            "pageHeader": {"height": 8, "elements": [
                {"type": "text", "text": "PARTICULARS", "width": 45, "font": {"bold": true}},
                {"type": "text", "text": "QTY", "x": 50, "width": 15, "align": "right", "font": {"bold": true}},
                {"type": "text", "text": "IN-PATIENT", "x": 70, "width": 30, "align": "right", "font": {"bold": true}},
                {"type": "text", "text": "OUT-PATIENT", "x": 105, "width": 30, "align": "right", "font": {"bold": true}},
                {"type": "text", "text": "TOTAL", "x": 140, "width": 30, "align": "right", "font": {"bold": true}}]},
            "detail": {"height": 5, "elements": [
                {"type": "field", "column": "Item", "width": 45, "canGrow": true},
                {"type": "field", "column": "Qty", "format": "#,##0", "x": 50, "width": 15, "align": "right"},
                {"type": "field", "column": "InAmount", "format": "#,##0.00", "x": 70, "width": 30, "align": "right"},
                {"type": "field", "column": "OutAmount", "format": "#,##0.00", "x": 105, "width": 30, "align": "right"},
                {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 140, "width": 30, "align": "right"}]}})");
    return r->layOut(reporttest::rows(
        {QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("InAmount"), QStringLiteral("OutAmount"), QStringLiteral("Amount")},
        {{QStringLiteral("PROFESSIONAL FEE - DR. LEONORA MAGSAYSAY"), 14, QStringLiteral("5100.00"), QStringLiteral("0.00"), QStringLiteral("5100.00")},
         {QStringLiteral("HOT PACK"), 3, QStringLiteral("300.00"), QStringLiteral("150.00"), QStringLiteral("450.00")}}));
}

} // namespace

TEST(RtfExporter, WritesTextThatOpensAsRichText)
{
    const auto doc = twoPages();
    ASSERT_EQ(doc.pageCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("census.rtf"));
    RtfExporter::write(doc, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.left(40).toStdString();
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));

    const RichTextDocument read = RichTextDocument::parse(rtf);
    ASSERT_EQ(read.error, QString());
    EXPECT_EQ(read.title, QStringLiteral("Census {draft}"));
    EXPECT_EQ(read.pages, 2);
    ASSERT_EQ(read.rows.size(), 5u);
    const auto first = read.rows[0].texts();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->text, QStringLiteral("PEÑA {JR}")) << "Ñ as Unicode, braces escaped";
    EXPECT_TRUE(first[0]->bold);
    EXPECT_EQ(first[1]->text, QStringLiteral("1,200.00"));
    EXPECT_EQ(first[1]->align, 'r');
    EXPECT_EQ(first[1]->right, 4535) << "the amount's right edge at 80 mm";
    EXPECT_EQ(read.rows[1].line(), QStringLiteral("C:\\LIM 5.00"));
    // The lines keep their pages.
    EXPECT_EQ(read.rowWith(QStringLiteral("ONG"))->page, 0);
    EXPECT_EQ(read.rowWith(QStringLiteral("TAN"))->page, 1);
}

TEST(RtfExporter, AWrappedTextStaysInItsCellAndEveryValueUnderItsHeading)
{
    const auto doc = income();
    const RichTextDocument read = RichTextDocument::parse(RtfExporter::toRtf(doc));
    ASSERT_EQ(read.error, QString());
    const testkit::RichTextRow* headings = read.rowWith(QStringLiteral("OUT-PATIENT"));
    ASSERT_NE(headings, nullptr);

    struct Line {
        const char* particulars;
        QStringList values; // QTY, IN-PATIENT, OUT-PATIENT, TOTAL
    };
    const Line lines[] = {
        {"PROFESSIONAL FEE", {"14", "5,100.00", "0.00", "5,100.00"}},
        {"HOT PACK", {"3", "300.00", "150.00", "450.00"}},
    };
    const QStringList columns{"QTY", "IN-PATIENT", "OUT-PATIENT", "TOTAL"};
    for (const Line& l : lines) {
        SCOPED_TRACE(l.particulars);
        const testkit::RichTextRow* row = read.rowWith(QString::fromLatin1(l.particulars));
        ASSERT_NE(row, nullptr);
        const auto texts = row->texts();
        ASSERT_EQ(texts.size(), 5u) << row->line().toStdString();
        EXPECT_EQ(RichTextDocument::headingOver(*headings, *texts[0])->text, QStringLiteral("PARTICULARS"));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(texts[size_t(i) + 1]->text, l.values[i]);
            const testkit::RichTextCell* over = RichTextDocument::headingOver(*headings, *texts[size_t(i) + 1]);
            ASSERT_NE(over, nullptr) << l.values[i].toStdString();
            EXPECT_EQ(over->text, columns[i]) << l.values[i].toStdString();
        }
    }
    // The long name wrapped within its own cell.
    const auto wrapped = read.rowWith(QStringLiteral("PROFESSIONAL FEE"))->texts()[0];
    EXPECT_TRUE(wrapped->text.contains(u'\n')) << wrapped->text.toStdString();
    EXPECT_EQ(wrapped->text.simplified(), QStringLiteral("PROFESSIONAL FEE - DR. LEONORA MAGSAYSAY"));
}

TEST(RtfExporter, AFailedExportSaysWhatFailed)
{
    QTemporaryDir dir;
    try {
        RtfExporter::write(twoPages(), dir.filePath(QStringLiteral("gone/census.rtf")));
        FAIL() << "wrote into a missing folder";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot write the Rich Text file \""))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("does not exist")));
    }
}
