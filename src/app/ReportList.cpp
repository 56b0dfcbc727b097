#include "admin/ReportHandlers.h"
#include "app/ReportHandlers.h"
#include "shared/report/ReportHandlers.h"

// Every subsystem that prints from the Report menu registers its handlers.

namespace app {

void RegisterReportHandlers(shared::ReportHandlers& handlers)
{
    admin::RegisterReportHandlers(handlers);
}

} // namespace app
