#include "receivables/Windows.h"
#include "shared/windows/WindowRegistry.h"

namespace receivables {

void RegisterWindows(shared::WindowRegistry& r)
{
    r.addUnavailable(QStringLiteral("frmList"), QStringLiteral("Patient List"));
    r.addUnavailable(QStringLiteral("frmPostCharges"), QStringLiteral("frmPostCharges"));
    r.addUnavailable(QStringLiteral("frmReceivableCharges"), QStringLiteral("Receivable List of Charges"));
    r.addUnavailable(QStringLiteral("frmReceivableEntry"), QStringLiteral("Receivable Entry"));
    r.addUnavailable(QStringLiteral("frmReceivableReprint"), QStringLiteral("Receivable Re-print"));
    r.addUnavailable(QStringLiteral("frmReceivableSearch"), QStringLiteral("frmReceivableSearch"));
    r.addUnavailable(QStringLiteral("frmValidate"), QStringLiteral("frmValidate"));
}

} // namespace receivables
