#pragma once
// Small fixtures for the report engine's tests: a report from a few lines
// of JSON, rows made by hand, and a query runner that records its calls.
#include "platform/data/RowSet.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "testkit/PdfReader.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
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

// A report file laid out with no database: every parameter, and every
// column its bands print, given a value of its kind (a number, a date and
// time, a text naming its column), one row for the report and for each
// subreport, whose queries are answered with it. One growing text of the
// body (a growing field, or a growing text's first column or parameter) is
// given the text handed to layOut().
class FileFixture {
public:
    explicit FileFixture(const QString& path);
    // A growing text of the body's bands: which section, band and element;
    // what sets its text (a column, or a parameter of the report).
    struct Growing {
        QString section;  // empty: the report's own
        QString band;     // "detail", "reportFooter", "<group> header", ...
        QString column;
        QString parameter;
        QString what() const;
    };
    const std::vector<Growing>& growing() const { return m_growing; }
    // Whether the report's own body closes with a band that prints: a group
    // footer or its report footer.
    bool closes() const { return m_closes; }
    platform::report::Report& report() { return *m_report; }
    platform::report::Document layOut(const Growing& grown, const QString& text);

private:
    std::unique_ptr<platform::report::Report> m_report;
    std::vector<Growing> m_growing;
    bool m_closes = false;
    // Per section (empty: the report's own), its columns and their values.
    std::map<QString, std::pair<QStringList, std::vector<QVariant>>> m_rows;
    std::map<QString, QString> m_sectionOfQuery;  // a subreport's query -> its name
};

// Where a page holds nothing but what closes (group footers other than a
// summary line standing for hidden lines, the report footer, and headings
// come again) while a line of the report stands on a page before it: one
// line each, "page N: its texts", where a page holds what closes with a
// line under the headings that come again on it. The rest of a band run on
// from the page before is no such page.
QStringList closingAlonePages(const platform::report::Document& doc, const platform::report::ReportDefinition& def);

// Where printed matter stands on other printed matter on a page: two texts
// whose ink meets, or a level rule through a text. One line each.
QStringList overprinted(const platform::report::Document& doc, int page);

// The PDF readers of the test kit.
using testkit::pdfPageImage;
using testkit::pdfText;
using testkit::pdfTitle;
using testkit::PdfWord;
using testkit::pdfWords;

} // namespace reporttest
