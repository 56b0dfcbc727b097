#pragma once
// Timing a piece of the program against its bare side, honestly: the two
// run in turn (program, bare, bare, program, …) so a busy moment of the
// machine falls on both, each after a few untimed runs, until both have run
// long enough; the medians of wall time and of this process's CPU time are
// reported side by side with their ratio and the target.
#include <functional>
#include <optional>
#include <string>

namespace bench {

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;  // this process only (a server's own work is not in it)
};

struct Target {
    double maxRatio = 0;  // program / bare; 0: none
    double maxMs = 0;     // program's wall time; 0: none
};

struct CompareOptions {
    int warmup = 3;
    int minRounds = 7;
    int maxRounds = 2000;
    double minSeconds = 1.0;  // each side's timed total
};

struct Figure {
    std::string name;
    Timing program;
    std::optional<Timing> bare;
    int rounds = 0;
};

// Times program() against bare(); either may be called with preparation
// done by prepare() before it, outside the timing.
Figure Compare(const std::string& name, const std::function<void()>& program, const std::function<void()>& bare,
               const CompareOptions& options = {}, const std::function<void()>& prepare = {});
// Times work() alone.
Figure Measure(const std::string& name, const std::function<void()>& work, const CompareOptions& options = {},
               const std::function<void()>& prepare = {});

// Prints one line: the figure, its bare side, the ratio and whether the
// target is met; `detail` (rows, statements) is added in brackets.
void Print(const Figure& f, const Target& target = {}, const std::string& detail = {});

// The engine and size the run is on, from REHABMED_BENCH_LABEL.
std::string RunLabel();

} // namespace bench
