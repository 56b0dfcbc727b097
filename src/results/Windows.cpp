#include "results/Windows.h"
#include "results/frmClearPatient.h"
#include "results/frmDischargeNotice.h"
#include "results/frmMedCert.h"
#include "results/frmSearchPatient.h"
#include "results/frmViewDischargeNotice.h"
#include "shared/windows/WindowRegistry.h"

namespace results {

void RegisterWindows(shared::WindowRegistry& r)
{
    r.addUnavailable(QStringLiteral("frmBuildPTNotes"), QStringLiteral("Build Interpretation"));
    r.add(QStringLiteral("frmClearPatient"), QStringLiteral("Clear Patient"), [](QWidget* parent) { return new frmClearPatient(parent); });
    r.add(QStringLiteral("frmDischargeNotice"), QStringLiteral("Discharge Notice"), [](QWidget* parent) { return new frmDischargeNotice(parent); });
    r.addUnavailable(QStringLiteral("frmGym"), QStringLiteral("frmGym"));
    r.addUnavailable(QStringLiteral("frmGym_Inquiry"), QStringLiteral("frmGym_Inquiry"));
    r.addUnavailable(QStringLiteral("frmListAlertGym"), QStringLiteral("Alert Gym Due Date"));
    r.add(QStringLiteral("frmMedCert"), QStringLiteral("Medical Certificate"), [](QWidget* parent) { return new frmMedCert(parent); });
    r.addUnavailable(QStringLiteral("frmPTList"), QStringLiteral("Patient List"));
    r.addUnavailable(QStringLiteral("frmPTModalities"), QStringLiteral("frmPTModalities"));
    r.addUnavailable(QStringLiteral("frmPTModalities_Inquiry"), QStringLiteral("frmPTModalities_Inquiry"));
    r.addUnavailable(QStringLiteral("frmRehabNotes"), QStringLiteral("frmRehabNotes"));
    r.addUnavailable(QStringLiteral("frmRehabNotes_Qorin"), QStringLiteral("frmRehabNotes_Qorin"));
    r.addUnavailable(QStringLiteral("frmResultEntry"), QStringLiteral("Patient List"));
    r.addUnavailable(QStringLiteral("frmResultInquiry"), QStringLiteral("Result Inquiry"));
    r.add(QStringLiteral("frmSearchPatient"), QStringLiteral("frmSearchPatient"), [](QWidget* parent) { return new frmSearchPatient(parent); });
    r.addUnavailable(QStringLiteral("frmSoftGoods"), QStringLiteral("frmSoftGoods"));
    r.addUnavailable(QStringLiteral("frmSoftGoods_Inquiry"), QStringLiteral("frmSoftGoods_Inquiry"));
    r.addUnavailable(QStringLiteral("frmTreatmentByModalities"), QStringLiteral("frmTreatmentByModalities"));
    r.addUnavailable(QStringLiteral("frmTreatmentOption"), QStringLiteral("frmTreatmentOption"));
    r.addUnavailable(QStringLiteral("frmTreatmentSheet"), QStringLiteral("Patient Treatment Sheet Entry"));
    r.add(QStringLiteral("frmViewDischargeNotice"), QStringLiteral("Discharges For The Day"), [](QWidget* parent) { return new frmViewDischargeNotice(parent); });
}

} // namespace results
