#include "results/Windows.h"
#include "shared/windows/WindowRegistry.h"

namespace results {

void RegisterWindows(shared::WindowRegistry& r)
{
    r.addUnavailable(QStringLiteral("frmBuildPTNotes"), QStringLiteral("Build Interpretation"));
    r.addUnavailable(QStringLiteral("frmClearPatient"), QStringLiteral("Clear Patient"));
    r.addUnavailable(QStringLiteral("frmDischargeNotice"), QStringLiteral("Discharge Notice"));
    r.addUnavailable(QStringLiteral("frmGym"), QStringLiteral("frmGym"));
    r.addUnavailable(QStringLiteral("frmGym_Inquiry"), QStringLiteral("frmGym_Inquiry"));
    r.addUnavailable(QStringLiteral("frmListAlertGym"), QStringLiteral("Alert Gym Due Date"));
    r.addUnavailable(QStringLiteral("frmMedCert"), QStringLiteral("Medical Certificate"));
    r.addUnavailable(QStringLiteral("frmPTList"), QStringLiteral("Patient List"));
    r.addUnavailable(QStringLiteral("frmPTModalities"), QStringLiteral("frmPTModalities"));
    r.addUnavailable(QStringLiteral("frmPTModalities_Inquiry"), QStringLiteral("frmPTModalities_Inquiry"));
    r.addUnavailable(QStringLiteral("frmRehabNotes"), QStringLiteral("frmRehabNotes"));
    r.addUnavailable(QStringLiteral("frmRehabNotes_Qorin"), QStringLiteral("frmRehabNotes_Qorin"));
    r.addUnavailable(QStringLiteral("frmResultEntry"), QStringLiteral("Patient List"));
    r.addUnavailable(QStringLiteral("frmResultInquiry"), QStringLiteral("Result Inquiry"));
    r.addUnavailable(QStringLiteral("frmSearchPatient"), QStringLiteral("frmSearchPatient"));
    r.addUnavailable(QStringLiteral("frmSoftGoods"), QStringLiteral("frmSoftGoods"));
    r.addUnavailable(QStringLiteral("frmSoftGoods_Inquiry"), QStringLiteral("frmSoftGoods_Inquiry"));
    r.addUnavailable(QStringLiteral("frmTreatmentByModalities"), QStringLiteral("frmTreatmentByModalities"));
    r.addUnavailable(QStringLiteral("frmTreatmentOption"), QStringLiteral("frmTreatmentOption"));
    r.addUnavailable(QStringLiteral("frmTreatmentSheet"), QStringLiteral("Patient Treatment Sheet Entry"));
    r.addUnavailable(QStringLiteral("frmViewDischargeNotice"), QStringLiteral("Discharges For The Day"));
}

} // namespace results
