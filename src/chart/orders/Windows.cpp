#include "chart/orders/Windows.h"
#include "chart/orders/frmExamPickList.h"
#include "chart/orders/frmRemarks.h"
#include "chart/orders/frmRequest.h"
#include "chart/orders/frmSearcher.h"
#include "shared/windows/WindowRegistry.h"

namespace chart::orders {

void RegisterWindows(shared::WindowRegistry& r)
{
    // The pick lists belong to a chart window's orders page, which fills
    // them; one opened by name is an empty list of its department.
    for (const PickListKind& kind : PickListKinds())
        r.add(kind.Form, kind.Caption, [&kind](QWidget* parent) { return new frmExamPickList(kind, parent); });
    r.add(QStringLiteral("frmRemarks"), QStringLiteral("Remarks Entry"), [](QWidget* parent) { return new frmRemarks(parent); });
    // The order entry needs its opener's patient and orders grid (setOrders in showModal's prepare).
    r.add(QStringLiteral("frmRequest"), QString(), [](QWidget* parent) { return new frmRequest(parent); });
    r.add(QStringLiteral("frmSearcher"), QStringLiteral("Search Ultra Exam"), [](QWidget* parent) { return new frmSearcher(parent); });
}

} // namespace chart::orders
