#include "app/ReportHandlers.h"

// Every report handler of the program, one line each, added as the reports
// are built: handlers.add(QStringLiteral("mnuPTDiagnosisReport"), ...).

namespace app {

void RegisterReportHandlers(ReportHandlers& handlers)
{
    Q_UNUSED(handlers);
}

} // namespace app
