// Painting laid-out pages: images for the eye and the tests, PDF files, and
// printers (here a printer that writes a PDF file).
#include "report_support.h"

#include "platform/report/PdfWriter.h"
#include "platform/report/Render.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMeasure.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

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

namespace {

using platform::report::PageItem;
using platform::report::TextMeasure;

// A rehab note's page: a heading, a note of some 8,000 characters that runs
// on to a second page, and a footer under it. The note's words are of
// letters that stand flat on the baseline and rise no higher than an "x"
// (m, n, r, x, z), so the lowest ink of each printed line is its baseline.
// The heading is typed into the first row: a Hebrew heading sends the
// document's PDF to Qt's engine.
Document longNote(const QString& heading)
{
    auto r = reporttest::reportFrom(R"(
        "page": {"size": "Letter", "margins": {"left": 18, "top": 12, "right": 18, "bottom": 12}},
        "font": {"family": "DejaVu Sans", "size": 9},
        "query": "SELECT 1",
        "bands": {
            "pageHeader": {"height": 16, "elements": [
                {"type": "field", "column": "Heading", "x": 150, "width": 29.9, "height": 6, "align": "right"}]},
            "detail": {"height": 12, "elements": [
                {"type": "text", "text": "INITIAL EVALUATION", "y": 1, "width": 100, "height": 4.5, "font": {"bold": true}},
                {"type": "field", "column": "Note", "x": 3, "y": 5.5, "width": 176.9, "height": 4.5, "canGrow": true}]},
            "pageFooter": {"height": 6, "elements": [
                {"type": "text", "text": "Printed PTResult Page {PageNumber} of {PageCount}", "width": 179.9, "height": 5}]}})");
    const QString letters = QStringLiteral("mnrxz");
    QString note;
    for (int i = 0; note.size() < 8000; ++i) {
        for (int k = 0; k < 2 + i % 7; ++k)
            note += letters[(i * 3 + k * 2) % 5];
        note += i % 97 == 96 ? u'\n' : u' ';
    }
    return r->layOut(reporttest::rows({QStringLiteral("Heading"), QStringLiteral("Note")}, {{heading, note}}));
}

// The note's part on a page: its wrapped text.
const PageItem& noteOn(const Document& doc, int page)
{
    const PageItem* note = nullptr;
    for (const PageItem& item : doc.pages[size_t(page)].items)
        if (item.kind == PageItem::Text && item.text.count(u'\n') > 10)
            note = &item;
    EXPECT_NE(note, nullptr) << "no note on page " << page + 1;
    return *note;
}

// The baselines the layout gave a wrapped text's lines: the first its
// ascent below the box's top, each next one line further, in millimetres.
std::vector<qreal> laidOutBaselines(const PageItem& text)
{
    const int lines = int(text.text.count(u'\n')) + 1;
    const qreal step = text.rect.height() / lines;
    std::vector<qreal> out;
    for (int k = 0; k < lines; ++k)
        out.push_back(text.rect.top() + k * step + TextMeasure::spacing(text.font).ascent);
    return out;
}

// The lines of ink in an image of an upright strip of the page (its top
// `top` dots down the page, `dpi` dots to the inch): for each run of rows
// with dark dots, where its lowest row ends, in millimetres from the page's
// top.
std::vector<qreal> inkLineBottoms(const QImage& strip, int top, int dpi)
{
    std::vector<qreal> out;
    bool inLine = false;
    for (int y = 0; y < strip.height(); ++y) {
        bool dark = false;
        for (int x = 0; x < strip.width() && !dark; ++x)
            dark = qGray(strip.pixel(x, y)) < 128;
        if (inLine && !dark)
            out.push_back((top + y) * 25.4 / dpi);
        inLine = dark;
    }
    return out;
}

// An upright strip of a page, from the note's top down to the footer, in
// millimetres; and in dots at a resolution.
struct Strip {
    qreal left;
    qreal width;
    qreal top;
    qreal bottom;
    QRect dots(int dpi) const
    {
        const auto d = [&](qreal mm) { return qRound(mm * dpi / 25.4); };
        return {d(left), d(top), d(width), d(bottom - top)};
    }
};

// The strip as a painter paints it at `dpi`: the screen's preview is such
// an image at the view's resolution.
QImage paintedStrip(const Document& doc, int page, const Strip& strip, int dpi)
{
    const QRect dots = strip.dots(dpi);
    QImage image(dots.size(), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-dots.topLeft());
    platform::report::paintPage(painter, doc, page);
    painter.end();
    return image;
}

// The pages painted on a printer at `dpi` (Qt's own PDF engine, as a
// printer of the system gets them), as a file.
QString printed(const Document& doc, int dpi, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("printer-%1.pdf").arg(dpi));
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(dpi);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFullPage(true);
    printer.setPageLayout(platform::report::pageLayout(doc));
    QPainter painter(&printer);
    for (int page = 0; page < doc.pageCount(); ++page) {
        if (page > 0)
            printer.newPage();
        platform::report::paintPage(painter, doc, page);
    }
    painter.end();
    return path;
}

} // namespace

// Every device paints each line of a long note on the baseline the layout
// gave it: the preview at the screen's resolutions, a printer, the PDF the
// program writes itself and the one Qt's engine writes. So the note's last
// line on a page stands above the footer, as laid out, at every resolution.
TEST(ReportRender, EveryDevicePaintsEachLineWhereTheLayoutPutIt)
{
    const Document doc = longNote(QStringLiteral("NOTE"));
    const Document hebrew = longNote(QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD"));
    ASSERT_GE(doc.pageCount(), 2);
    ASSERT_EQ(hebrew.pageCount(), doc.pageCount());
    QBuffer none;
    none.open(QIODevice::WriteOnly);
    ASSERT_FALSE(platform::report::pdf::writeDocument(hebrew, none, {})) << "the Hebrew heading needs Qt's PDF engine";

    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("own.pdf"));
    const QString qts = dir.filePath(QStringLiteral("qt.pdf"));
    platform::report::PdfExporter::write(doc, own);
    platform::report::PdfExporter::write(hebrew, qts);
    std::map<int, QString> printers;
    for (const int dpi : {300, 600})
        printers[dpi] = printed(doc, dpi, dir);

    for (int page = 0; page < 2; ++page) {
        const PageItem& note = noteOn(doc, page);
        const std::vector<qreal> expected = laidOutBaselines(note);
        // From just above the note down to the footer's top.
        const qreal footerTop = 279.4 - 12 - 6;
        const Strip strip{20, 8, note.rect.top() - 1, footerTop};
        // Each device at its resolution; a PDF read back finer (1200 dpi),
        // so that the reader's rounding to its dots stays well within one
        // of the device's.
        constexpr int kReader = 1200;
        struct Device {
            QString name;
            int dpi;
            int imageDpi;
            QImage image;
        };
        std::vector<Device> devices;
        for (const int dpi : {100, 150, 300, 600})
            devices.push_back({QStringLiteral("screen"), dpi, dpi, paintedStrip(doc, page, strip, dpi)});
        for (const int dpi : {300, 600})
            devices.push_back({QStringLiteral("printer"), dpi, kReader, reporttest::pdfPageImage(printers[dpi], page + 1, kReader, strip.dots(kReader))});
        devices.push_back({QStringLiteral("program's PDF"), 600, kReader, reporttest::pdfPageImage(own, page + 1, kReader, strip.dots(kReader))});
        devices.push_back({QStringLiteral("Qt's PDF"), 600, kReader, reporttest::pdfPageImage(qts, page + 1, kReader, strip.dots(kReader))});
        for (const Device& d : devices) {
            SCOPED_TRACE(QStringLiteral("page %1, %2 at %3 dpi").arg(page + 1).arg(d.name).arg(d.dpi).toStdString());
            ASSERT_FALSE(d.image.isNull());
            const std::vector<qreal> inked = inkLineBottoms(d.image, strip.dots(d.imageDpi).top(), d.imageDpi);
            const qreal dot = 25.4 / d.dpi;
            ASSERT_EQ(inked.size(), expected.size()) << "lines painted above the footer";
            for (size_t k = 0; k < expected.size(); ++k)
                ASSERT_NEAR(inked[k], expected[k], dot) << "line " << k + 1;
        }
    }
}
