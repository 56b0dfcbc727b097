// Painting laid-out pages: images for the eye and the tests, PDF files, and
// printers (here a printer that writes a PDF file).
#include "report_support.h"

#include "platform/report/Render.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::report::Document;
using platform::report::ReportError;

namespace {

Document threePages()
{
    auto r = reporttest::reportFrom(R"(
        "page": {"size": "A5", "orientation": "landscape", "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
        "query": "SELECT 1",
        "bands": {
            "pageHeader": {"height": 12, "elements": [
                {"type": "box", "width": 190, "height": 10, "fill": "#000000"},
                {"type": "text", "text": "Page {PageNumber}", "x": 150, "width": 40, "align": "right"}]},
            "detail": {"height": 20, "elements": [{"type": "field", "column": "Item", "width": 60, "font": {"size": 20}}]}})");
    std::vector<std::vector<QVariant>> v;
    for (int i = 0; i < 15; ++i)
        v.push_back({QStringLiteral("LINE %1").arg(i + 1)});
    return r->layOut(reporttest::rows({QStringLiteral("Item")}, v));
}

int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    if (!pdf.startsWith("%PDF"))
        return -1;
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

TEST(ReportRender, AnImageOfAPageHasThePaperSizeAndItsInkWhereTheItemsAre)
{
    const Document doc = threePages();
    ASSERT_EQ(doc.pageCount(), 3);
    const QImage page = platform::report::renderPage(doc, 0, 100);
    // A5 landscape: 210 x 148 mm at 100 dpi.
    EXPECT_EQ(page.width(), qRound(210 / 25.4 * 100));
    EXPECT_EQ(page.height(), qRound(148 / 25.4 * 100));
    auto at = [&](qreal xmm, qreal ymm) { return QColor(page.pixel(qRound(xmm / 25.4 * 100), qRound(ymm / 25.4 * 100))); };
    EXPECT_EQ(at(20, 15), QColor(Qt::black)) << "the filled box of the page header";
    EXPECT_EQ(at(5, 5), QColor(Qt::white)) << "the margin stays white";
    // The first line's text leaves ink within its box.
    int dark = 0;
    for (int y = qRound(22 / 25.4 * 100); y < qRound(30 / 25.4 * 100); ++y)
        for (int x = qRound(10 / 25.4 * 100); x < qRound(70 / 25.4 * 100); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
}

TEST(ReportRender, PdfHasEveryPageAndAnUnwritablePlaceIsNamed)
{
    QTemporaryDir dir;
    const Document doc = threePages();
    const QString path = dir.filePath(QStringLiteral("lines.pdf"));
    platform::report::PdfExporter::write(doc, path);
    EXPECT_EQ(pdfPages(path), 3);

    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/lines.pdf"));
    try {
        platform::report::PdfExporter::write(doc, nowhere);
        FAIL() << "wrote into a missing folder";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot write the PDF file"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("does not exist")));
    }
}

TEST(ReportRender, PrintingHonoursThePrintersPageRange)
{
    QTemporaryDir dir;
    const Document doc = threePages();
    struct Case {
        int from;
        int to;
        int pages;
    };
    for (const Case c : {Case{0, 0, 3}, Case{2, 2, 1}, Case{2, 9, 2}}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = dir.filePath(QStringLiteral("print-%1-%2.pdf").arg(c.from).arg(c.to));
        printer.setOutputFileName(path);
        if (c.from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        }
        int reported = 0;
        platform::report::printDocument(doc, printer, [&](int done, int) { reported = done; });
        EXPECT_EQ(pdfPages(path), c.pages) << c.from << "-" << c.to;
        EXPECT_EQ(reported, c.pages);
    }
}

TEST(ReportRender, APictureBesideTheReportFileIsScaledIntoItsBox)
{
    QTemporaryDir dir;
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(QColor(0, 128, 0));
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
    auto r = platform::report::Report::fromText(R"({"format": "rehabmed-report/1", "query": "",
        "page": {"size": "A5", "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
        "bands": {"pageHeader": {"height": 30, "elements": [{"type": "picture", "file": "logo.png", "x": 20, "y": 5, "width": 20, "height": 20}]}}})",
                                                QStringLiteral("Logo.RPT"), dir.path());
    const QImage page = platform::report::renderPage(r->layOut({}), 0, 100);
    auto at = [&](qreal xmm, qreal ymm) { return QColor(page.pixel(qRound(xmm / 25.4 * 100), qRound(ymm / 25.4 * 100))); };
    EXPECT_EQ(at(40, 25), QColor(0, 128, 0)) << "inside the box: margin 10 + x 20 .. 40, top 10 + y 5 .. 35";
    EXPECT_EQ(at(55, 25), QColor(Qt::white));
}

TEST(ReportRender, PdfTextIsFoundAsTyped)
{
    // Words a font would join into ligatures ("fi", "fl", "ff", "ffi"), in
    // the styles the reports use, and a line broken by the layout; written
    // as a PDF and printed to a PDF file.
    auto r = reporttest::reportFrom(R"(
        "query": "SELECT 1",
        "bands": {"detail": {"height": 12, "elements": [
            {"type": "field", "column": "Item", "width": 80},
            {"type": "field", "column": "Item", "x": 85, "width": 60, "font": {"bold": true, "italic": true}},
            {"type": "text", "text": "Staff office: affluent figures flow in", "x": 150, "width": 28, "canGrow": true}]}})");
    const Document doc = r->layOut(reporttest::rows({QStringLiteral("Item")},
                                                    {{QStringLiteral("figures of the office")}, {QStringLiteral("flow and traffic")}}));
    QTemporaryDir dir;
    for (const bool printed : {false, true}) {
        const QString path = dir.filePath(printed ? QStringLiteral("printed.pdf") : QStringLiteral("written.pdf"));
        if (printed) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            platform::report::printDocument(doc, printer);
        } else {
            platform::report::PdfExporter::write(doc, path);
        }
        const QString text = reporttest::pdfText(path);
        for (const char* word : {"figures of the office", "flow and traffic", "Staff", "office:", "affluent"})
            EXPECT_GE(text.count(QString::fromLatin1(word)), 2) << word << (printed ? " printed" : " written") << " in:\n"
                                                                << text.toStdString();
    }
}
