// Binding the patient list of a large demo hospital into a FlexGrid, against
// running the bare query. ./dev bench sets REHABMED_BENCH_DATABASE to a
// 100,000-patient hospital; the ratio is printed at the end.
#include "his/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "BenchSupport.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace his::db;

namespace {

Connection& bench() { return ::bench::BenchDatabase(); }

// Every admission with its patient: the patient list's columns, unfiltered.
const QString kPatientList = QStringLiteral(
    "SELECT p.HospNum AS \"Hospital #\", p.IdNum AS \"Admission #\", "
    "m.LastName || ', ' || m.FirstName || ' ' || COALESCE(m.MiddleName, '') AS \"Patient Name\", "
    "p.AdmDate AS \"admission date\", p.BillingDate AS \"Billing Date\", "
    "CASE WHEN p.BillingDate IS NOT NULL THEN 'BILLED' ELSE 'OKAY' END AS \"Status\", "
    "p.DcrDate AS \"Discharge Date\" "
    "FROM patient_data.tbPatient p JOIN patient_data.tbmaster m ON m.HospNum = p.HospNum "
    "ORDER BY m.LastName, m.FirstName");

size_t g_rows = 0;

void BM_BareQuery(benchmark::State& state)
{
    for (auto _ : state) {
        platform::RowSet rs = bench().query(kPatientList);
        g_rows = size_t(rs.rowCount());
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = double(g_rows);
}
BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_QueryIntoFlexGrid(benchmark::State& state)
{
    platform::ui::FlexGrid grid;
    grid.resize(1000, 600);
    for (auto _ : state) {
        grid.bindRows(bench().query(kPatientList));
        benchmark::DoNotOptimize(grid.Rows());
    }
    state.counters["rows"] = double(grid.Rows() - 1);
}
BENCHMARK(BM_QueryIntoFlexGrid)->Unit(benchmark::kMillisecond)->Iterations(5);


} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ::bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%zu rows\n", g_rows);
    reporter.printRatio("patient list into FlexGrid / bare query", "BM_QueryIntoFlexGrid", "BM_BareQuery");
    benchmark::Shutdown();
    return 0;
}
