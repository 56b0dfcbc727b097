#include "cash/Windows.h"
#include "shared/windows/WindowRegistry.h"

namespace cash {

void RegisterWindows(shared::WindowRegistry& r)
{
    r.addUnavailable(QStringLiteral("frmAssessStatus"), QStringLiteral("Assessment Status"));
    r.addUnavailable(QStringLiteral("frmAssessment"), QStringLiteral("Cash Assessment Entry"));
    r.addUnavailable(QStringLiteral("frmCash"), QStringLiteral("Cash Patient"));
    r.addUnavailable(QStringLiteral("frmCashCom"), QStringLiteral("CASH COMMUNICATION"));
    r.addUnavailable(QStringLiteral("frmCashList"), QStringLiteral("frmCashList"));
    r.addUnavailable(QStringLiteral("frmCashPatient"), QStringLiteral("frmCashPatient"));
    r.addUnavailable(QStringLiteral("frmCashWalkIn"), QStringLiteral("frmCashWalkIn"));
    r.addUnavailable(QStringLiteral("frmCashWalkInPatient"), QStringLiteral("Register Cash Patient"));
}

} // namespace cash
