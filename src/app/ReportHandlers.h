#pragma once
// The shell has every subsystem that prints reports register their handlers
// (ReportList.cpp), as it has them register their windows (WindowList.cpp).
namespace shared { class ReportHandlers; }

namespace app {

void RegisterReportHandlers(shared::ReportHandlers& handlers);

} // namespace app
