// The gym alert procedure on the benchmark hospital: what the alert list reads,
// and the most the main window's gym poll at site "DOV" (every 200 ms) could
// ask of the database. Its budget is a fortieth of that tick (5 ms); the
// program prints the measured time against it. The poll itself only asks
// whether one sheet is due (polling_bench). ./dev bench sets
// REHABMED_BENCH_DATABASE.
#include "his/db/procedures/clinical_area/Polling.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr double kTickMs = 200.0;
constexpr double kBudgetMs = kTickMs / 40.0;
int g_rows = 0;

void BM_GymAlertPoll(benchmark::State& state)
{
    his::db::Connection& conn = ::bench::BenchDatabase();
    for (auto _ : state) {
        const platform::RowSet rows = his::db::clinical_area::spPT_AlertGym(conn);
        g_rows = rows.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(g_rows);
}
BENCHMARK(BM_GymAlertPoll)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ::bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ms = reporter.time("BM_GymAlertPoll");
    if (ms > 0)
        std::printf("gym alert poll: %.3f ms per call, %d rows; budget %.1f ms (1/40 of the %.0f ms tick): %s\n", ms, g_rows,
                    kBudgetMs, kTickMs, ms < kBudgetMs ? "within" : "OVER");
    benchmark::Shutdown();
    return 0;
}
