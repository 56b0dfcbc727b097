#pragma once
// Where the report engine's printers come from: the computer's default
// printer, or whatever a test puts in its place (a PDF file, or none).
#include <functional>
#include <memory>

class QPrinter;

namespace platform::report {

using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;

// The default printer set up for high resolution; nullptr when the
// computer has no printer at all.
std::unique_ptr<QPrinter> defaultPrinter();

// Replaces the source of printers while it lives (tests print to a file or
// pretend there is no printer), then puts the previous one back.
class PrinterOverride {
public:
    explicit PrinterOverride(PrinterFactory factory);
    ~PrinterOverride();
    PrinterOverride(const PrinterOverride&) = delete;
    PrinterOverride& operator=(const PrinterOverride&) = delete;

private:
    PrinterFactory m_previous;
};

} // namespace platform::report
