// Searching the patient list as the user types, on a large demo hospital:
// one keystroke in the last-name box of frmSearch until the list is rebound
// and coloured, against the bare sp_Get_RehabMeds call for the same text.
// ./dev bench sets REHABMED_BENCH_DATABASE to a 100,000-patient hospital;
// the ratios are printed at the end.
#include "app/frmSearch.h"
#include "his/db/Connection.h"
#include "his/db/Schema.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

#include <QApplication>
#include <QLineEdit>
#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

using namespace his::db;

namespace {

Connection& bench() { return ::bench::BenchDatabase(); }

// What the user has typed: the first letter (thousands of matches, the
// list's row limit reached), a common name, a full name, a name with an
// apostrophe.
const char* const kTyped[] = {"S", "SAN", "SANTOS", "O'NEILL"};

std::map<std::string, double> g_bare, g_keystroke;
std::map<std::string, int> g_rows;

void BM_BareRehabMeds(benchmark::State& state)
{
    const QString typed = QString::fromLatin1(kTyped[state.range(0)]);
    int rows = 0;
    for (auto _ : state) {
        platform::RowSet rs = clinical_area::sp_Get_RehabMeds(bench(), QStringLiteral("A"), typed, {}, {});
        rows = rs.rowCount();
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = rows;
    state.SetLabel(kTyped[state.range(0)]);
}
BENCHMARK(BM_BareRehabMeds)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The window as the user has it: loaded with the current in-patients. It
// lives inside main(), within the application's lifetime.
std::unique_ptr<app::frmSearch> g_window;

app::frmSearch& window()
{
    if (!g_window) {
        shared::Values().cnSQL = &bench();
        g_window = std::make_unique<app::frmSearch>();
        g_window->resize(1200, 700);
        g_window->Form_Load();
    }
    return *g_window;
}

void BM_KeystrokeToList(benchmark::State& state)
{
    const QString typed = QString::fromLatin1(kTyped[state.range(0)]);
    app::frmSearch& w = window();
    QLineEdit* box = w.txtSearch[0];
    for (auto _ : state) {
        state.PauseTiming();
        box->clear();  // an empty box reloads nothing
        state.ResumeTiming();
        box->setText(typed);  // the change runs the search and rebinds the list
        benchmark::DoNotOptimize(w.MSHFlexList->Rows());
    }
    state.counters["rows"] = w.MSHFlexList->Rows() - 1;
    state.SetLabel(kTyped[state.range(0)]);
}
BENCHMARK(BM_KeystrokeToList)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Opening the list: the current in-patients, no text typed.
void BM_WindowLoad(benchmark::State& state)
{
    app::frmSearch& w = window();
    for (auto _ : state) {
        state.PauseTiming();
        for (QLineEdit* box : w.txtSearch)
            box->clear();
        state.ResumeTiming();
        w.Load_PatientList();
    }
    state.counters["rows"] = w.MSHFlexList->Rows() - 1;
}
BENCHMARK(BM_WindowLoad)->Unit(benchmark::kMillisecond)->MinTime(1.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            const double ms = r.GetAdjustedRealTime();
            if (name.rfind("BM_BareRehabMeds", 0) == 0)
                g_bare[r.report_label] = ms;
            if (name.rfind("BM_KeystrokeToList", 0) == 0) {
                g_keystroke[r.report_label] = ms;
                const auto it = r.counters.find("rows");
                g_rows[r.report_label] = it == r.counters.end() ? 0 : int(it->second.value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The connection, the schema upgrade and the window's first load happen
    // before any timing.
    window();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_window.reset();
    for (const auto& [typed, ms] : g_keystroke) {
        const auto bare = g_bare.find(typed);
        if (bare != g_bare.end() && bare->second > 0)
            std::printf("\"%s\": keystroke to list %.2f ms, bare query %.2f ms, ratio %.2fx (%d rows)\n", typed.c_str(),
                        ms, bare->second, ms / bare->second, g_rows[typed]);
    }
    benchmark::Shutdown();
    return 0;
}
