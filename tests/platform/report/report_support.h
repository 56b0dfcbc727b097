#pragma once
// Small fixtures for the report engine's tests: a report from a few lines
// of JSON, rows made by hand, and a query runner that records its calls.
#include "platform/data/RowSet.h"
#include "platform/report/Report.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace reporttest {

// Wraps the given top-level members into a report file of the current
// format and opens it.
std::unique_ptr<platform::report::Report> reportFrom(const QString& members, const QString& name = QStringLiteral("Test.RPT"));

platform::RowSet rows(const QStringList& columns, const std::vector<std::vector<QVariant>>& values);

struct RecordingRunner {
    struct Call {
        QString sql;
        QVariantList params;
    };
    std::vector<Call> calls;
    // Answers a call; by default the same rows every time.
    std::function<platform::RowSet(const QString&, const QVariantList&)> answer;
    platform::report::QueryRunner runner();
};

// What a reader gets of a PDF file, through poppler's tools (the test fails
// when they cannot read it): its text with the pages' layout kept (pages
// end with a form feed), its words with their boxes in points from the
// page's top left, and a page as an image.
QString pdfText(const QString& path);
struct PdfWord {
    QString text;
    QRectF box;
};
std::vector<PdfWord> pdfWords(const QString& path);
// A page (1-based) as an image at `dpi`; with `part` (dots of that image),
// only that part of it.
QImage pdfPageImage(const QString& path, int page, int dpi, const QRect& part = {});

} // namespace reporttest
