#include "charging/chart/Windows.h"
#include "charging/chart/PatientChartContext.h"
#include "charging/chart/frmFinal.h"
#include "charging/chart/frmPrecautions.h"
#include "charging/chart/lists/ChargeListContext.h"
#include "charging/chart/lists/frmListCharges.h"
#include "charging/chart/lists/frmRePrintChargeSlip.h"
#include "charging/chart/lists/frmReprint.h"
#include "shared/windows/WindowRegistry.h"

namespace charging::chart {

void RegisterWindows(shared::WindowRegistry& r)
{
    r.add(QStringLiteral("frmFinal"), QStringLiteral("Clinical Procedures"),
          [](QWidget* p) { return new frmFinal(PatientChartContext::FromValues(), p); });
    r.add(QStringLiteral("frmPrecautions"), QStringLiteral("Precautions Entry"), [](QWidget* p) { return new frmPrecautions(p); });
    // The chart window's lists work on the patient of the chart that opens them.
    auto chartContext = [](QWidget* p) {
        for (QWidget* w = p; w; w = w->parentWidget())
            if (auto* chart = qobject_cast<frmFinal*>(w))
                return ChargeListContext::ForChart(*chart);
        return ChargeListContext::FromProgramValues();
    };
    r.add(QStringLiteral("frmListCharges"), QStringLiteral("List of Charges Entered"),
          [chartContext](QWidget* p) { return new frmListCharges(chartContext(p), p); });
    r.add(QStringLiteral("frmReprint"), QStringLiteral("Reprint Charge_Slip"),
          [chartContext](QWidget* p) { return new frmReprint(chartContext(p), p); });
    // Its opener hands it the patient (HospNum, IdNum) before showing it.
    r.add(QStringLiteral("frmReprintLateCharges"), QStringLiteral("RePrinting of Late Charges"), [](QWidget* p) {
        return new frmReprint(ChargeListContext::FromProgramValues(), p, frmReprint::Kind::LateCharges);
    });
    r.add(QStringLiteral("frmRePrintChargeSlip"), QStringLiteral("frmRePrintChargeSlip"), [](QWidget* p) {
        return new frmRePrintChargeSlip(ChargeListContext::FromProgramValues(), p);
    });
    r.addUnavailable(QStringLiteral("frmListOfPackage"), QStringLiteral("Package Charges"));
    r.addUnavailable(QStringLiteral("frmListReferral"), QStringLiteral("Pending Referrals"));
    r.addUnavailable(QStringLiteral("frmListRequest"), QStringLiteral("Pending Requests"));
    r.addUnavailable(QStringLiteral("frmNurseManualRequest"), QStringLiteral("List Of Requests"));
    r.addUnavailable(QStringLiteral("frmViewReferral"), QStringLiteral("View Referrals"));
}

} // namespace charging::chart
