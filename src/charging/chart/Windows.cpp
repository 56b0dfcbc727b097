#include "charging/chart/Windows.h"
#include "charging/chart/PatientChartContext.h"
#include "charging/chart/frmFinal.h"
#include "charging/chart/frmPrecautions.h"
#include "charging/chart/lists/ChargeListContext.h"
#include "charging/chart/lists/frmListCharges.h"
#include "charging/chart/lists/frmRePrintChargeSlip.h"
#include "charging/chart/lists/frmReprint.h"
#include "charging/chart/requests/frmListOfPackage.h"
#include "charging/chart/requests/frmListReferral.h"
#include "charging/chart/requests/frmListRequest.h"
#include "charging/chart/requests/frmNurseManualRequest.h"
#include "charging/chart/requests/frmViewReferral.h"
#include "charging/chart/older/frmList.h"
#include "charging/chart/older/frmPostCharges.h"
#include "charging/chart/older/frmValidate.h"
#include "shared/ProgramConnection.h"
#include "shared/ProgramValues.h"
#include "shared/rights/RightGuard.h"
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
    r.add(QStringLiteral("frmRePrintChargeSlip"), QString(), [](QWidget* p) {
        return new frmRePrintChargeSlip(ChargeListContext::FromProgramValues(), p);
    });
    // The ward's requests: each list works for the logged-in user on the program's connection.
    r.add(QStringLiteral("frmListOfPackage"), QStringLiteral("Package Charges"),
          [](QWidget* p) { return new frmListOfPackage(WardRequestContext::FromProgramValues(), p); });
    r.add(QStringLiteral("frmListReferral"), QStringLiteral("Pending Referrals"),
          [](QWidget* p) { return new frmListReferral(WardRequestContext::FromProgramValues(), p); });
    r.add(QStringLiteral("frmListRequest"), QStringLiteral("Pending Requests"),
          [](QWidget* p) { return new frmListRequest(WardRequestContext::FromProgramValues(), p); });
    r.add(QStringLiteral("frmNurseManualRequest"), QStringLiteral("List Of Requests"),
          [](QWidget* p) { return new frmNurseManualRequest(WardRequestContext::FromProgramValues(), p); });
    r.add(QStringLiteral("frmViewReferral"), QStringLiteral("View Referrals"),
          [](QWidget* p) { return new frmViewReferral(WardRequestContext::FromProgramValues(), p); });
    // The older posting window, in the mode of the program-wide patient type
    // (PostCharges_InPatient and PostCharges_OutPatient set it), its patient
    // list and its quantity and price dialog.
    r.add(QStringLiteral("frmPostCharges"), QString(), [](QWidget* p) {
        return new frmPostCharges(
            PostChargesContext::FromValues(shared::Values().strCurrentPatientType != QLatin1String("O")), p);
    });
    r.add(QStringLiteral("frmList"), QStringLiteral("Patient List"),
          [](QWidget* p) { return new frmList(shared::ProgramConnection(), p); });
    r.add(QStringLiteral("frmValidate"), QString(), [](QWidget* p) { return new frmValidate(p); });

    // The older posting window opens only for a user who may charge.
    r.setGate(QStringLiteral("frmPostCharges"), shared::RightGate(shared::Right::Charging));
}

} // namespace charging::chart
