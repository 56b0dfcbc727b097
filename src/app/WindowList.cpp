#include "admin/Windows.h"
#include "app/frmPTMenu.h"
#include "app/frmSearch.h"
#include "cash/Windows.h"
#include "charging/chart/Windows.h"
#include "chart/orders/Windows.h"
#include "receivables/Windows.h"
#include "results/Windows.h"
#include "shared/Windows.h"
#include "app/WindowList.h"
#include "shared/windows/WindowRegistry.h"

// The shell registers its own windows and has every subsystem register its
// own: a subsystem opens another's window by name through the registry.

namespace app {

void RegisterWindows(shared::WindowRegistry& r)
{
    r.add(QStringLiteral("frmPTMenu"), QStringLiteral("Rehabilitation Medicine"), [](QWidget*) { return new frmPTMenu(); });
    r.add(QStringLiteral("frmSearch"), QStringLiteral("Patient List"), [](QWidget* p) { return new frmSearch(p); });
    shared::RegisterWindows(r);
    charging::chart::RegisterWindows(r);
    results::RegisterWindows(r);
    cash::RegisterWindows(r);
    receivables::RegisterWindows(r);
    chart::orders::RegisterWindows(r);
    admin::RegisterWindows(r);
}

} // namespace app
