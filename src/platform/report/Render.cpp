#include "platform/report/Render.h"
#include "platform/report/FileOutput.h"
#include "platform/report/PdfWriter.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMeasure.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace platform::report {

namespace {

struct Scale {
    qreal x;
    qreal y;
    qreal dpi;
    QPointF pt(const QPointF& mm) const { return {mm.x() * x, mm.y() * y}; }
    QRectF rect(const QRectF& mm) const { return {mm.left() * x, mm.top() * y, mm.width() * x, mm.height() * y}; }
    qreal pen(qreal points) const { return points * dpi / 72.0; }
};

QPageSize pageSize(const PageSetup& setup)
{
    return QPageSize(setup.portraitSize(), QPageSize::Millimeter, setup.sizeName, QPageSize::FuzzyMatch);
}

void paintItems(QPainter& painter, const Document& doc, int pageIndex, bool asTyped);

// The pages painted through Qt's PDF engine, for a document with a text
// the PDF writer leaves to Qt's text engine. (The engine closes the device
// it writes on, which a QSaveFile must not be.)
QByteArray paintedPdf(const Document& doc, const pdf::Output& output, const Progress& progress)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setTitle(output.title);
    writer.setCreator(output.creator);
    writer.setPageLayout(pageLayout(doc));
    QPainter painter(&writer);
    const int last = output.last < 0 ? doc.pageCount() - 1 : std::min(output.last, doc.pageCount() - 1);
    for (int i = output.first; i <= last; ++i) {
        if (i > output.first)
            writer.newPage();
        // Each character its own glyph, so that a reader finds the text as
        // typed ("figures", never a ligature).
        paintItems(painter, doc, i, true);
        if (progress)
            progress(i - output.first + 1, last - output.first + 1);
    }
    painter.end();
    return bytes;
}

// Writes pages of the document to a PDF file, put in its place whole: a
// failure leaves what was there (FileOutput).
void writePdf(const Document& doc, const QString& path, const pdf::Output& output, const Progress& progress)
{
    writeFile(path, QStringLiteral("PDF file"), [&](QIODevice& out) {
        if (!pdf::writeDocument(doc, out, output, progress))
            out.write(paintedPdf(doc, output, progress));
    });
}

} // namespace

QPageLayout pageLayout(const Document& doc)
{
    return QPageLayout(pageSize(doc.page), doc.page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintPage(QPainter& painter, const Document& doc, int pageIndex) { paintItems(painter, doc, pageIndex, false); }

namespace {

// Paints one line of a text on its baseline (device dots), aligned in its
// box. The layout made it fit its box; where the device's fonts run wider
// (a screen's hinted glyphs), it is narrowed into the box, never cut.
void paintLine(QPainter& painter, const QFontMetricsF& metrics, const QString& line, Align align, const QRectF& box, qreal baseline)
{
    if (line.isEmpty())
        return;
    const qreal width = metrics.horizontalAdvance(line);
    const qreal x = align == Align::Right ? box.right() - width : align == Align::Center ? box.left() + (box.width() - width) / 2 : box.left();
    if (width <= box.width() + 0.5) {
        painter.drawText(QPointF(x, baseline), line);
        return;
    }
    const qreal anchor = align == Align::Right ? box.right() : align == Align::Center ? box.center().x() : box.left();
    painter.save();
    painter.translate(anchor, 0);
    painter.scale(box.width() / width, 1);
    painter.translate(-anchor, 0);
    painter.drawText(QPointF(x, baseline), line);
    painter.restore();
}

// Paints a page; `asTyped` sets each character as a glyph of its own,
// never joined into a ligature.
void paintItems(QPainter& painter, const Document& doc, int pageIndex, bool asTyped)
{
    if (pageIndex < 0 || pageIndex >= doc.pageCount())
        return;
    QPaintDevice* device = painter.device();
    const qreal dpiX = device ? device->logicalDpiX() : 96;
    const qreal dpiY = device ? device->logicalDpiY() : 96;
    const Scale s{dpiX / 25.4, dpiY / 25.4, dpiY};

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Fonts change seldom from one text to the next: set one only when it does.
    const FontStyle* current = nullptr;
    QFontMetricsF metrics(painter.font());
    TextMeasure::Spacing spacing;
    for (const PageItem& item : doc.pages[size_t(pageIndex)].items) {
        switch (item.kind) {
        case PageItem::Text: {
            if (item.text.isEmpty())
                break;
            if (!current || !(*current == item.font)) {
                QFont font = toQFont(item.font);
                if (asTyped)
                    font.setStyleStrategy(QFont::PreferNoShaping);
                painter.setFont(font);
                metrics = QFontMetricsF(painter.font(), device);
                spacing = TextMeasure::spacing(item.font);
                current = &item.font;
            }
            if (painter.pen().color() != item.color || painter.pen().style() != Qt::SolidLine)
                painter.setPen(item.color);
            // Each line on the baseline the layout gave it, never at the
            // device's own line spacing, which a screen's or printer's font
            // rounds to its dots.
            const QRectF r = s.rect(item.rect);
            if (!item.text.contains(u'\n')) {
                paintLine(painter, metrics, item.text, item.align, r, TextMeasure::baseline(item.rect, spacing, 0, 1) * s.y);
                break;
            }
            const QStringList lines = item.text.split(u'\n');
            for (int k = 0; k < int(lines.size()); ++k)
                paintLine(painter, metrics, lines[k], item.align, r, TextMeasure::baseline(item.rect, spacing, k, int(lines.size())) * s.y);
            break;
        }
        case PageItem::Line:
            painter.setPen(QPen(item.color, s.pen(item.pen), Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(s.pt(item.line.p1()), s.pt(item.line.p2()));
            break;
        case PageItem::Box:
            painter.setPen(item.pen > 0 ? QPen(item.color, s.pen(item.pen)) : QPen(Qt::NoPen));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(s.rect(item.rect));
            painter.setBrush(Qt::NoBrush);
            break;
        case PageItem::Picture:
            if (item.picture >= 0 && item.picture < int(doc.pictures.size()))
                painter.drawImage(s.rect(item.rect), doc.pictures[size_t(item.picture)]);
            break;
        }
    }
    painter.restore();
}

} // namespace

QImage renderPage(const Document& doc, int pageIndex, int dpi)
{
    const QSizeF mm = doc.page.size;
    QImage image(qRound(mm.width() * dpi / 25.4), qRound(mm.height() * dpi / 25.4), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, doc, pageIndex);
    painter.end();
    return image;
}

void printDocument(const Document& doc, QPrinter& printer, const Progress& progress)
{
    printer.setFullPage(true);
    printer.setPageSize(pageSize(doc.page));
    printer.setPageOrientation(doc.page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (printer.docName().isEmpty())
        printer.setDocName(doc.describedTitle());

    int first = 0;
    int last = doc.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(0, printer.fromPage() - 1);
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() - 1 : last);
    }
    // Printing to a file makes the PDF writer's file: searchable, and its
    // fonts only what it prints.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString creator = printer.creator().isEmpty() ? QGuiApplication::applicationDisplayName() : printer.creator();
        writePdf(doc, printer.outputFileName(), {printer.docName(), creator, first, last}, progress);
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString name = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
        throw ReportError(QStringLiteral("The printer \"%1\" cannot be opened.").arg(name));
    }
    const int total = last - first + 1;
    for (int i = first; i <= last; ++i) {
        if (i > first && !printer.newPage()) {
            painter.end();
            throw ReportError(QStringLiteral("The printer \"%1\" stopped at page %2.").arg(printer.printerName()).arg(i + 1));
        }
        paintPage(painter, doc, i);
        if (progress)
            progress(i - first + 1, total);
    }
    painter.end();
}

void PdfExporter::write(const Document& doc, const QString& path, const Progress& progress)
{
    writePdf(doc, path, {doc.describedTitle(), QGuiApplication::applicationDisplayName()}, progress);
}

} // namespace platform::report
