#pragma once
// What every benchmark program shares: the benchmark hospital named by
// REHABMED_BENCH_DATABASE (./dev bench makes it), and a reporter that keeps
// each benchmark's time so a program can print its ratio at the end.
#include "his/db/Connection.h"
#include "his/db/Schema.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace bench {

// Opened once; a hospital made by an older program gets this program's schema.
inline his::db::Connection& BenchDatabase()
{
    static std::unique_ptr<his::db::Connection> conn = [] {
        const QString setting = qEnvironmentVariable("REHABMED_BENCH_DATABASE");
        if (setting.isEmpty()) {
            std::fprintf(stderr, "REHABMED_BENCH_DATABASE is not set: run ./dev bench\n");
            std::exit(2);
        }
        auto c = his::db::Connection::open(
            his::db::ConnectionSetting::parse(setting, QStringLiteral("REHABMED_BENCH_DATABASE")));
        his::db::upgradeSchema(*c);
        return c;
    }();
    return *conn;
}

// Keeps the real time of each benchmark by name: the median of its
// repetitions when it has them (a busy machine slows single runs), else its
// one run.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (median || (r.run_type == Run::RT_Iteration && r.repetitions <= 1))
                m_times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // 0 when the benchmark did not run.
    double time(const std::string& benchmark) const
    {
        const auto it = m_times.find(benchmark);
        return it == m_times.end() ? 0 : it->second;
    }
    // Prints "<what>: N.NNx" when both ran.
    void printRatio(const char* what, const std::string& measured, const std::string& baseline) const
    {
        if (time(baseline) > 0 && time(measured) > 0)
            std::printf("%s: %.2fx\n", what, time(measured) / time(baseline));
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace bench
