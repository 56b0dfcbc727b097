#include "chart/orders/Windows.h"
#include "shared/windows/WindowRegistry.h"

namespace chart::orders {

void RegisterWindows(shared::WindowRegistry& r)
{
    r.addUnavailable(QStringLiteral("frmAudio"), QStringLiteral("frmAudio"));
    r.addUnavailable(QStringLiteral("frmCTfile"), QStringLiteral("frmCTfile"));
    r.addUnavailable(QStringLiteral("frmHeart"), QStringLiteral("frmHeart"));
    r.addUnavailable(QStringLiteral("frmNuclear"), QStringLiteral("frmNuclear"));
    r.addUnavailable(QStringLiteral("frmPTFile"), QStringLiteral("frmPTFile"));
    r.addUnavailable(QStringLiteral("frmRTfile"), QStringLiteral("frmRTfile"));
    r.addUnavailable(QStringLiteral("frmRemarks"), QStringLiteral("frmRemarks"));
    r.addUnavailable(QStringLiteral("frmRequest"), QStringLiteral("frmRequest"));
    r.addUnavailable(QStringLiteral("frmSearcher"), QStringLiteral("frmSearcher"));
}

} // namespace chart::orders
