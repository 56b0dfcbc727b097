#pragma once
// The memory this process holds (resident), read from /proc/self/status,
// and what opening a window adds to it: the figure the list benchmarks give
// beside the time, as the program's own memory (the server's is not in it).
#include <functional>
#include <string>

namespace bench {

// Resident memory now, and its peak since the last ResetPeakResident().
// The resident memory counts the pages of the database files an engine
// maps (SQLite reads through a map); the program's own memory is its
// anonymous resident memory alone (heap and stacks).
long long ResidentBytes();
long long OwnResidentBytes();
long long PeakResidentBytes();
void ResetPeakResident();

struct Opening {
    double wallMs = 0;        // from the start of open() to its return
    long long ownBytes = 0;   // the program's own memory after, less before
    long long heldBytes = 0;  // resident after, less resident before
    long long peakBytes = 0;  // the peak during, less resident before
};

// Runs open() once (a window shown until its list is painted) and measures
// it; the window stays open until close() runs, after the measure.
Opening MeasureOpening(const std::function<void()>& open);

// "12.3 MB".
std::string Megabytes(long long bytes);
// One line: what was opened, its time and memory, and `detail`.
void PrintOpening(const std::string& what, const Opening& o, const std::string& detail = {});

} // namespace bench
