#include "charging/chart/Windows.h"
#include "charging/chart/PatientChartContext.h"
#include "charging/chart/frmFinal.h"
#include "charging/chart/frmPrecautions.h"
#include "shared/windows/WindowRegistry.h"

namespace charging::chart {

void RegisterWindows(shared::WindowRegistry& r)
{
    r.add(QStringLiteral("frmFinal"), QStringLiteral("Clinical Procedures"),
          [](QWidget* p) { return new frmFinal(PatientChartContext::FromValues(), p); });
    r.add(QStringLiteral("frmPrecautions"), QStringLiteral("Precautions Entry"), [](QWidget* p) { return new frmPrecautions(p); });
    r.addUnavailable(QStringLiteral("frmListOfPackage"), QStringLiteral("Package Charges"));
    r.addUnavailable(QStringLiteral("frmListReferral"), QStringLiteral("Pending Referrals"));
    r.addUnavailable(QStringLiteral("frmListRequest"), QStringLiteral("Pending Requests"));
    r.addUnavailable(QStringLiteral("frmNurseManualRequest"), QStringLiteral("List Of Requests"));
    r.addUnavailable(QStringLiteral("frmViewReferral"), QStringLiteral("View Referrals"));
}

} // namespace charging::chart
