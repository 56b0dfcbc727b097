// The income report of the last thirty days of the benchmark hospital's
// ledger written to PDF, against its query run bare through the engine's own
// client reading the same rows. A listing of every charge of those days
// (hundreds of pages) is timed too, to show what painting costs where there
// is much of it.
#include "BenchSupport.h"
#include "SourceDir.h"

#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "shared/report/ReportService.h"
#include "shared/report/frmReportViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace bench;
using platform::report::Document;
using platform::report::PdfExporter;
using platform::report::Report;

namespace {

QDate g_from, g_to;

// As the report service's loaders do: over the program's connection.
void attach(Report& r) { r.setQueryRunner(shared::ConnectionRunner(&BenchDatabase())); }

std::unique_ptr<Report> incomeReport()
{
    auto r = Report::open(QStringLiteral(REHABMED_SOURCE_DIR "/reports/PTIncomeReport.RPT"));
    r->setParameterValues({g_from, g_to, QStringLiteral("123 Calle Real, Iloilo City"),
                           QStringLiteral("ST. JUDE REHABILITATION HOSPITAL")});
    attach(*r);
    return r;
}

// Every charge on its own line, grouped by day.
std::unique_ptr<Report> chargeListing()
{
    auto r = Report::fromText(R"({"format": "rehabmed-report/1", "title": "Charge Listing",
        "parameters": [{"name": "StartDate", "type": "date"}, {"name": "EndDate", "type": "date"}],
        "tables": [{"alias": "Ledger", "location": "billing.tbBillCharges"}],
        "query": "SELECT TransDate, ChargeSlip, IdNum, ItemID, Description, Quantity, Amount FROM {Ledger} WHERE PostingDept = 'PT' AND TransDate >= {?StartDate} AND TransDate < {?EndDate+1}",
        "groups": [{"key": "TransDate", "by": "day",
            "header": {"height": 6, "elements": [{"type": "field", "column": "TransDate", "format": "MMMM d, yyyy", "width": 60, "font": {"bold": true}}]},
            "footer": {"height": 6, "elements": [{"type": "total", "column": "Amount", "format": "#,##0.00", "x": 150, "width": 35, "align": "right", "font": {"bold": true}}]}}],
        "bands": {
            "pageHeader": {"height": 10, "elements": [{"type": "text", "text": "CHARGE LISTING", "width": 100, "font": {"size": 12, "bold": true}}]},
            "detail": {"height": 4.5, "elements": [
                {"type": "field", "column": "TransDate", "format": "hh:mm AP", "width": 18},
                {"type": "field", "column": "ChargeSlip", "x": 20, "width": 22},
                {"type": "field", "column": "IdNum", "x": 44, "width": 22},
                {"type": "field", "column": "Description", "x": 68, "width": 60},
                {"type": "field", "column": "Quantity", "format": "#,##0", "x": 130, "width": 12, "align": "right"},
                {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 150, "width": 35, "align": "right"}]},
            "pageFooter": {"height": 6, "elements": [{"type": "text", "text": "Page {PageNumber} of {PageCount}", "width": 185, "align": "right"}]}}})",
                              QStringLiteral("ChargeListing.RPT"));
    r->setParameterValues({g_from, g_to});
    attach(*r);
    return r;
}

void toPdf(const char* what, Report& r, const QString& pdf, double maxRatio, const CompareOptions& options)
{
    const Report::BoundQuery q = r.boundQuery();
    long long rows = 0;
    int pages = 0;
    const Figure f = Compare(
        what,
        [&] {
            Document d = r.run();
            pages = d.pageCount();
            PdfExporter::write(d, pdf);
        },
        [&] { rows = Bare().run(q.sql, q.params); }, options);
    Print(f, {maxRatio, 0}, std::to_string(rows) + " rows, " + std::to_string(pages) + " pages");
}

// The listing opened in the viewer: how long until its pages show, and the
// longest the window went without answering meanwhile (its events are
// watched by a timer that ticks every 5 ms).
void inTheViewer(Report& r)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    shared::frmReportViewer viewer;
    viewer.show();
    tick.start(5);
    last = clock.elapsed();
    viewer.setReport(r);
    const qint64 fetched = clock.elapsed();
    longest = std::max(longest, fetched - last);
    last = fetched;
    while (viewer.isPreparing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const qint64 shown = clock.elapsed();
    std::printf("[%s] charge listing (30 days) in the viewer: setReport returned after %lld ms, pages shown after %lld ms "
                "(%d pages), longest pause of the window %lld ms (setReport included)\n",
                RunLabel().c_str(), fetched, shown, viewer.document() ? viewer.document()->pageCount() : 0, longest);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_to = BenchDatabase().serverNow().date();
    g_from = g_to.addDays(-29);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    auto income = incomeReport();
    toPdf("income report (30 days) to PDF", *income, pdf, 3, {1, 5, 5, 0});
    auto listing = chargeListing();
    toPdf("charge listing (30 days) to PDF", *listing, pdf, 0, {0, 1, 1, 0});
    inTheViewer(*listing);
    return 0;
}
