/*
 * Reads resident-memory figures from Linux's /proc/self/status. MeasureOpening() resets the peak,
 * runs the given opening, then reports its wall time and the change in total resident, anonymous
 * resident and peak memory from just before it. PrintOpening() writes those figures as one aligned
 * line.
 */
#include "Memory.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace bench {

namespace {

// A "VmRSS:   1234 kB" line of /proc/self/status, in bytes.
long long statusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0)
            return std::stoll(line.substr(n + 1)) * 1024;
    // A field that is not found yields 0.
    return 0;
}

} // namespace

long long ResidentBytes() { return statusBytes("VmRSS:"); }
long long OwnResidentBytes() { return statusBytes("RssAnon:"); }
long long PeakResidentBytes() { return statusBytes("VmHWM:"); }

void ResetPeakResident()
{
    // Writing 5 resets the peak to the resident size now.
    std::ofstream("/proc/self/clear_refs") << "5";
}

Opening MeasureOpening(const std::function<void()>& open)
{
    // The peak is reset first so that the later peak reading reflects this opening only.
    ResetPeakResident();
    const long long before = ResidentBytes();
    const long long ownBefore = OwnResidentBytes();
    const auto t0 = std::chrono::steady_clock::now();
    open();
    Opening o;
    o.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    o.heldBytes = ResidentBytes() - before;
    o.ownBytes = OwnResidentBytes() - ownBefore;
    // The peak is measured against the resident size before the opening, so it includes memory the
    // opening used and freed again.
    o.peakBytes = PeakResidentBytes() - before;
    return o;
}

std::string Megabytes(long long bytes)
{
    char text[32];
    // One MB here is 2^20 bytes, so 1572864 bytes prints as "1.5 MB".
    std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    return text;
}

void PrintOpening(const std::string& what, const Opening& o, const std::string& detail)
{
    std::printf("%-58s %9.1f ms  own memory %s (resident %s, peak %s)%s%s\n", what.c_str(), o.wallMs,
                Megabytes(o.ownBytes).c_str(), Megabytes(o.heldBytes).c_str(), Megabytes(o.peakBytes).c_str(),
                detail.empty() ? "" : "  ", detail.c_str());
    std::fflush(stdout);
}

} // namespace bench
