// The statistical report over a year of the benchmark hospital, written to
// PDF, against running its query and laying out the same pages with no
// output. ./dev bench sets REHABMED_BENCH_DATABASE; the ratio (target: within
// 3x) is printed at the end.
#include "BenchSupport.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using platform::report::Document;
using platform::report::PdfExporter;
using platform::report::Report;

namespace {

int g_pages = 0;
long long g_lines = 0;

std::unique_ptr<Report> statistics()
{
    auto r = Report::open(QStringLiteral(REHABMED_SOURCE_DIR "/reports/Statistics.RPT"));
    r->setParameterValues({QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("1 Demo Avenue, Demo City"),
                           QStringLiteral("DEMO GENERAL HOSPITAL"), QStringLiteral("REHABILITATION STATISTICAL REPORT"),
                           QStringLiteral("JUANA DELA CRUZ ,PTRP")});
    his::db::Connection* c = &::bench::BenchDatabase();
    r->setQueryRunner([c](const QString& sql, const QVariantList& params) { return c->query(sql, params); });
    return r;
}

void BM_Statistics_QueryAndLayout(benchmark::State& state)
{
    auto r = statistics();
    for (auto _ : state) {
        Document d = r->run();
        g_pages = d.pageCount();
        benchmark::DoNotOptimize(d);
    }
    state.counters["pages"] = g_pages;
}
BENCHMARK(BM_Statistics_QueryAndLayout)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_Statistics_ToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    auto r = statistics();
    for (auto _ : state)
        PdfExporter::write(r->run(), dir.filePath(QStringLiteral("Statistics.pdf")));
}
BENCHMARK(BM_Statistics_ToPdf)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_lines = ::bench::BenchDatabase()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE PostingDept = 'PT' AND RevenueID = 'PT' "
                                         "AND TransDate >= ? AND TransDate < ?"),
                          {QDate(2026, 1, 1), QDate(2027, 1, 1)})
                  .toLongLong();
    ::bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Statistics.RPT, a year of %lld charge lines, %d page(s)\n", g_lines, g_pages);
    reporter.printRatio("to PDF / query and layout (medians)", "BM_Statistics_ToPdf", "BM_Statistics_QueryAndLayout");
    benchmark::Shutdown();
    return 0;
}
