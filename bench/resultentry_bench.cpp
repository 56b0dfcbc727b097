// Opening Rehab Notes > Result Entry on the benchmark hospital (every
// request awaiting its note listed, nothing typed), against running the
// bare list procedure with an empty search text. ./dev bench sets
// REHABMED_BENCH_DATABASE; the ratio is printed at the end.
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "platform/ui/FlexGrid.h"
#include "results/notes/frmResultEntry.h"
#include "shared/ProgramValues.h"
#include "BenchSupport.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

his::db::Connection& bench() { return ::bench::BenchDatabase(); }

size_t g_rows = 0;

void BM_BareAllPTPatient(benchmark::State& state)
{
    for (auto _ : state) {
        platform::RowSet rs = his::db::clinical_area::sp_Get_AllPT_Patient(bench(), QStringLiteral("1"), QString());
        g_rows = size_t(rs.rowCount());
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = double(g_rows);
}
BENCHMARK(BM_BareAllPTPatient)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_OpenResultEntry(benchmark::State& state)
{
    shared::Values().cnSQL = &bench();
    int rows = 0;
    for (auto _ : state) {
        // Made, shown (its load reads and binds the list), painted, closed.
        results::frmResultEntry window;
        window.show();
        QApplication::processEvents();
        rows = window.MSHFlexPTList->Rows() - 1;
        window.close();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_OpenResultEntry)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ::bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%zu requests awaiting a note\n", g_rows);
    reporter.printRatio("Result Entry opened / bare sp_Get_AllPT_Patient", "BM_OpenResultEntry", "BM_BareAllPTPatient");
    benchmark::Shutdown();
    return 0;
}
