// The Rich Text export: text a word processor opens, with the report's
// lines in order, tab stops where the texts stand and a break per page.
#include "report_support.h"

#include "platform/report/ReportError.h"
#include "platform/report/RtfExporter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::report::ReportError;
using platform::report::RtfExporter;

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

} // namespace

TEST(RtfExporter, WritesTextThatOpensAsRichText)
{
    const auto doc = twoPages();
    ASSERT_EQ(doc.pageCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("census.rtf"));
    RtfExporter::write(doc, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.left(40).toStdString();
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}")) << "groups balance";
    EXPECT_TRUE(rtf.contains("{\\info{\\title Census \\{draft\\}}}"));
    EXPECT_TRUE(rtf.contains("\\b\\tab PE\\u209?A \\{JR\\}}")) << "bold name, Ñ as Unicode, braces escaped";
    EXPECT_TRUE(rtf.contains("\\tab C:\\\\LIM}"));
    EXPECT_TRUE(rtf.contains("\\tqr\\tx4535")) << "the amount stands on a right tab at 80 mm";
    EXPECT_TRUE(rtf.contains("\\tab 1,200.00}"));
    EXPECT_EQ(rtf.count("\\page\n"), 1);
    EXPECT_LT(rtf.indexOf("ONG"), rtf.indexOf("\\page")) << "the lines keep their pages";
    EXPECT_GT(rtf.indexOf("TAN"), rtf.indexOf("\\page"));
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
