// The statistical report over the benchmark hospital's last year, written to
// PDF, against its run with no output (its query and layout; target: within
// 3x), and against its query run bare through the engine's own client
// reading the same rows, to show what the program adds to the query.
#include "BenchSupport.h"
#include "SourceDir.h"

#include "platform/report/Render.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QTemporaryDir>
#include <string>

using namespace bench;
using platform::report::Document;
using platform::report::PdfExporter;
using platform::report::Report;

namespace {

std::unique_ptr<Report> statistics(const QDate& from, const QDate& to)
{
    auto r = Report::open(QStringLiteral(REHABMED_SOURCE_DIR "/reports/Statistics.RPT"));
    r->setParameterValues({from, to, QStringLiteral("1 Demo Avenue, Demo City"), QStringLiteral("DEMO GENERAL HOSPITAL"),
                           QStringLiteral("REHABILITATION STATISTICAL REPORT"), QStringLiteral("JUANA DELA CRUZ ,PTRP")});
    his::db::Connection* c = &BenchDatabase();
    r->setQueryRunner([c](const QString& sql, const QVariantList& params) { return c->query(sql, params); });
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QDate to = BenchDatabase().serverNow().date();
    const QDate from = to.addYears(-1).addDays(1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Statistics.pdf"));
    auto report = statistics(from, to);
    const Report::BoundQuery q = report->boundQuery();
    long long rows = 0;
    int pages = 0;
    const auto bare = [&] { rows = Bare().run(q.sql, q.params); };
    const auto toPdf = [&] {
        Document d = report->run();
        pages = d.pageCount();
        PdfExporter::write(d, pdf);
    };
    const Figure overLayout = Compare("Statistics.RPT (a year) to PDF / its query and layout", toPdf, [&] { report->run(); },
                                      {1, 5, 5, 0});
    const Figure overBare = Compare("Statistics.RPT (a year) to PDF / its query bare", toPdf, bare, {1, 5, 5, 0});
    const std::string detail = std::to_string(rows) + " rows, " + std::to_string(pages) + " page(s)";
    Print(overLayout, {3, 0}, detail);
    Print(overBare, {}, detail);
    return 0;
}
