#include "results/Windows.h"
#include "results/frmClearPatient.h"
#include "results/frmDischargeNotice.h"
#include "results/frmGym.h"
#include "results/frmListAlertGym.h"
#include "results/frmMedCert.h"
#include "results/frmPTModalities.h"
#include "results/frmSearchPatient.h"
#include "results/frmSoftGoods.h"
#include "results/frmTreatmentByModalities.h"
#include "results/frmTreatmentOption.h"
#include "results/frmTreatmentSheet.h"
#include "results/frmViewDischargeNotice.h"
#include "shared/windows/WindowRegistry.h"

namespace results {

void RegisterWindows(shared::WindowRegistry& r)
{
    r.addUnavailable(QStringLiteral("frmBuildPTNotes"), QStringLiteral("Build Interpretation"));
    r.add(QStringLiteral("frmClearPatient"), QStringLiteral("Clear Patient"), [](QWidget* parent) { return new frmClearPatient(parent); });
    r.add(QStringLiteral("frmDischargeNotice"), QStringLiteral("Discharge Notice"), [](QWidget* parent) { return new frmDischargeNotice(parent); });
    r.add(QStringLiteral("frmGym"), QStringLiteral("Gym"), [](QWidget* p) { return new frmGym(p); });
    r.add(QStringLiteral("frmGym_Inquiry"), QStringLiteral("Gym"), [](QWidget* p) { return new frmGym_Inquiry(p); });
    r.add(QStringLiteral("frmListAlertGym"), QStringLiteral("Alert Gym Due Date"),
          [](QWidget* p) { return new frmListAlertGym(p); });
    r.add(QStringLiteral("frmMedCert"), QStringLiteral("Medical Certificate"), [](QWidget* parent) { return new frmMedCert(parent); });
    r.addUnavailable(QStringLiteral("frmPTList"), QStringLiteral("Patient List"));
    r.add(QStringLiteral("frmPTModalities"), QStringLiteral("PT/OT Modalities"),
          [](QWidget* p) { return new frmPTModalities(p); });
    r.add(QStringLiteral("frmPTModalities_Inquiry"), QStringLiteral("PT/OT Modalities"),
          [](QWidget* p) { return new frmPTModalities_Inquiry(p); });
    r.addUnavailable(QStringLiteral("frmRehabNotes"), QStringLiteral("frmRehabNotes"));
    r.addUnavailable(QStringLiteral("frmRehabNotes_Qorin"), QStringLiteral("frmRehabNotes_Qorin"));
    r.addUnavailable(QStringLiteral("frmResultEntry"), QStringLiteral("Patient List"));
    r.addUnavailable(QStringLiteral("frmResultInquiry"), QStringLiteral("Result Inquiry"));
    r.add(QStringLiteral("frmSearchPatient"), QStringLiteral("frmSearchPatient"), [](QWidget* parent) { return new frmSearchPatient(parent); });
    r.add(QStringLiteral("frmSoftGoods"), QStringLiteral("Soft Goods"), [](QWidget* p) { return new frmSoftGoods(p); });
    r.add(QStringLiteral("frmSoftGoods_Inquiry"), QStringLiteral("Soft Goods"),
          [](QWidget* p) { return new frmSoftGoods_Inquiry(p); });
    r.add(QStringLiteral("frmTreatmentByModalities"), QString(), [](QWidget* p) { return new frmTreatmentByModalities(p); });
    r.add(QStringLiteral("frmTreatmentOption"), QStringLiteral("Treatment Option"),
          [](QWidget* p) { return new frmTreatmentOption(p); });
    r.add(QStringLiteral("frmTreatmentSheet"), QStringLiteral("Patient Treatment Sheet Entry"),
          [](QWidget* p) { return new frmTreatmentSheet(p); });
    r.add(QStringLiteral("frmViewDischargeNotice"), QStringLiteral("Discharges For The Day"), [](QWidget* parent) { return new frmViewDischargeNotice(parent); });
}

} // namespace results
