#include "platform/report/PrinterSource.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace platform::report {

namespace {
PrinterFactory& current()
{
    static PrinterFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<QPrinter> defaultPrinter()
{
    if (current())
        return current()();
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (all.isEmpty())
            return nullptr;
        info = all.first();
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

PrinterOverride::PrinterOverride(PrinterFactory factory) : m_previous(std::move(current()))
{
    current() = std::move(factory);
}

PrinterOverride::~PrinterOverride() { current() = std::move(m_previous); }

} // namespace platform::report
