#pragma once
// Small fixtures for the report engine's tests: a report from a few lines
// of JSON, rows made by hand, and a query runner that records its calls.
#include "platform/data/RowSet.h"
#include "platform/report/Report.h"
#include "testkit/PdfReader.h"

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

// The PDF readers of the test kit.
using testkit::pdfPageImage;
using testkit::pdfText;
using testkit::pdfTitle;
using testkit::PdfWord;
using testkit::pdfWords;

} // namespace reporttest
