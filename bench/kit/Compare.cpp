/*
 * Times benchmark work. timed() runs the optional preparation untimed, then measures wall time on
 * steady_clock and this process's CPU time around the work. Compare() runs warmup pairs, then
 * alternates which side goes first each round until both sides pass the minimum rounds and minimum
 * total wall time, or the round cap is reached. It then takes medians. Measure() does the same for
 * a single function, and Print() formats the result with its ratio and target verdict.
 */
#include "Compare.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace bench {

namespace {

double cpuNowMs()
{
    timespec t{};
    // CLOCK_PROCESS_CPUTIME_ID sums all threads of this process; time spent in a separate database
    // server process is not included.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double wallNowMs()
{
    // steady_clock's epoch is arbitrary, so only differences between two readings mean anything.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Timing timed(const std::function<void()>& work, const std::function<void()>& prepare)
{
    if (prepare)
        prepare();
    const double c0 = cpuNowMs();
    const double w0 = wallNowMs();
    work();
    return {wallNowMs() - w0, cpuNowMs() - c0};
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // For an even count the two middle values are averaged: {4,1,3,2} gives 2.5, and {5,1,3} gives
    // 3.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Timing medianOf(const std::vector<Timing>& samples)
{
    std::vector<double> wall, cpu;
    for (const Timing& t : samples) {
        wall.push_back(t.wallMs);
        cpu.push_back(t.cpuMs);
    }
    // Wall and CPU medians are taken separately, so the pair may come from different rounds.
    return {median(wall), median(cpu)};
}

} // namespace

Figure Compare(const std::string& name, const std::function<void()>& program, const std::function<void()>& bare,
               const CompareOptions& o, const std::function<void()>& prepare)
{
    for (int i = 0; i < o.warmup; ++i) {
        timed(program, prepare);
        timed(bare, prepare);
    }
    std::vector<Timing> p, b;
    double pTotal = 0, bTotal = 0;
    int round = 0;
    // With the defaults, if program runs take 300 ms and bare runs 100 ms, bare reaches 1000 ms
    // only after 10 rounds, so the loop runs 10 rounds even though 7 is the minimum.
    while (round < o.maxRounds && (round < o.minRounds || pTotal < o.minSeconds * 1e3 || bTotal < o.minSeconds * 1e3)) {
        // Program first in even rounds, bare first in odd ones.
        if (round % 2 == 0) {
            p.push_back(timed(program, prepare));
            b.push_back(timed(bare, prepare));
        } else {
            b.push_back(timed(bare, prepare));
            p.push_back(timed(program, prepare));
        }
        pTotal += p.back().wallMs;
        bTotal += b.back().wallMs;
        ++round;
    }
    // rounds counts timed pairs; warmup runs are not included.
    return {name, medianOf(p), medianOf(b), round};
}

Figure Measure(const std::string& name, const std::function<void()>& work, const CompareOptions& o,
               const std::function<void()>& prepare)
{
    for (int i = 0; i < o.warmup; ++i)
        timed(work, prepare);
    std::vector<Timing> p;
    double total = 0;
    int round = 0;
    while (round < o.maxRounds && (round < o.minRounds || total < o.minSeconds * 1e3)) {
        p.push_back(timed(work, prepare));
        total += p.back().wallMs;
        ++round;
    }
    return {name, medianOf(p), std::nullopt, round};
}

std::string RunLabel()
{
    const char* label = std::getenv("REHABMED_BENCH_LABEL");
    // An unset or empty variable falls back to the default label.
    return label && *label ? label : "benchmark database";
}

namespace {
std::string ms(double v)
{
    char buf[32];
    // Precision shrinks as the value grows: 0.0421 prints "0.042 ms", 12.345 prints "12.35 ms" and
    // 512.4 prints "512 ms".
    std::snprintf(buf, sizeof buf, v < 1 ? "%.3f ms" : v < 100 ? "%.2f ms" : "%.0f ms", v);
    return buf;
}
} // namespace

void Print(const Figure& f, const Target& target, const std::string& detail)
{
    std::string line = "[" + RunLabel() + "] " + f.name + ": " + ms(f.program.wallMs) + " (cpu " + ms(f.program.cpuMs) + ")";
    double ratio = 0;
    if (f.bare) {
        ratio = f.bare->wallMs > 0 ? f.program.wallMs / f.bare->wallMs : 0;
        char buf[96];
        std::snprintf(buf, sizeof buf, ", bare %s (cpu %s), ratio %.2fx", ms(f.bare->wallMs).c_str(),
                      ms(f.bare->cpuMs).c_str(), ratio);
        line += buf;
    }
    // A target field of 0 is skipped. A ratio target requires a bare side, so a figure from
    // Measure() with a ratio target reports MISSED. For example, a 600 ms program against a {0,
    // 500} target prints "target < 500 ms: MISSED".
    if (target.maxRatio > 0 || target.maxMs > 0) {
        bool met = true;
        std::string t;
        if (target.maxRatio > 0) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "<= %.1fx bare", target.maxRatio);
            t += buf;
            met = met && f.bare && ratio <= target.maxRatio;
        }
        if (target.maxMs > 0) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%s< %s", t.empty() ? "" : " and ", ms(target.maxMs).c_str());
            t += buf;
            met = met && f.program.wallMs < target.maxMs;
        }
        line += "; target " + t + ": " + (met ? "met" : "MISSED");
    }
    char rounds[32];
    std::snprintf(rounds, sizeof rounds, "%d rounds", f.rounds);
    line += " [" + (detail.empty() ? std::string() : detail + ", ") + rounds + "]";
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace bench
