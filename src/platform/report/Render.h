#pragma once
// Paints laid-out pages: on any QPainter, to a printer, to a PDF file and to
// images. Positions are millimetres and font sizes points, so every device
// shows the same page at its own resolution.
#include "platform/report/Document.h"

#include <QImage>
#include <QPageLayout>
#include <functional>

class QPainter;
class QPrinter;

namespace platform::report {

// The page as the printer should be set up for it: the report's paper and
// orientation, no margins of the printer's own (the report has its own).
QPageLayout pageLayout(const Document& doc);

// Paints one page with its top left at the painter's origin. The painter's
// device gives the resolution.
void paintPage(QPainter& painter, const Document& doc, int page);

// One page as an image at the given resolution (dots per inch), on white.
QImage renderPage(const Document& doc, int page, int dpi = 150);

// Called after each page with (pages done, pages in all).
using Progress = std::function<void(int done, int total)>;

// Prints every page (or the printer's chosen page range). Throws
// ReportError when the printer cannot be opened.
void printDocument(const Document& doc, QPrinter& printer, const Progress& progress = {});

class PdfExporter {
public:
    // Writes every page to a PDF file. Throws ReportError naming the file
    // and the reason when it cannot be written.
    static void write(const Document& doc, const QString& path, const Progress& progress = {});
};

} // namespace platform::report
