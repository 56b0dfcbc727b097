#include "results/Windows.h"
#include "results/frmClearPatient.h"
#include "results/frmDischargeNotice.h"
#include "results/frmMedCert.h"
#include "results/frmSearchPatient.h"
#include "results/frmViewDischargeNotice.h"
#include "results/notes/frmBuildPTNotes.h"
#include "results/notes/frmPTList.h"
#include "results/notes/frmRehabNotes.h"
#include "results/notes/frmRehabNotes_Qorin.h"
#include "results/notes/frmResultEntry.h"
#include "results/notes/frmResultInquiry.h"
#include "shared/windows/WindowRegistry.h"

namespace results {

void RegisterWindows(shared::WindowRegistry& r)
{
    r.add(QStringLiteral("frmBuildPTNotes"), QStringLiteral("Build Interpretation"),
          [](QWidget* parent) { return new frmBuildPTNotes(parent); });
    r.add(QStringLiteral("frmClearPatient"), QStringLiteral("Clear Patient"), [](QWidget* parent) { return new frmClearPatient(parent); });
    r.add(QStringLiteral("frmDischargeNotice"), QStringLiteral("Discharge Notice"), [](QWidget* parent) { return new frmDischargeNotice(parent); });
    r.addUnavailable(QStringLiteral("frmGym"), QStringLiteral("frmGym"));
    r.addUnavailable(QStringLiteral("frmGym_Inquiry"), QStringLiteral("frmGym_Inquiry"));
    r.addUnavailable(QStringLiteral("frmListAlertGym"), QStringLiteral("Alert Gym Due Date"));
    r.add(QStringLiteral("frmMedCert"), QStringLiteral("Medical Certificate"), [](QWidget* parent) { return new frmMedCert(parent); });
    r.add(QStringLiteral("frmPTList"), QStringLiteral("Patient List"), [](QWidget* parent) { return new frmPTList(parent); });
    r.addUnavailable(QStringLiteral("frmPTModalities"), QStringLiteral("frmPTModalities"));
    r.addUnavailable(QStringLiteral("frmPTModalities_Inquiry"), QStringLiteral("frmPTModalities_Inquiry"));
    r.add(QStringLiteral("frmRehabNotes"), QStringLiteral("Rehab. Notes Entry"),
          [](QWidget* parent) { return new frmRehabNotes(parent); });
    r.add(QStringLiteral("frmRehabNotes_Qorin"), QStringLiteral("frmRehabNotes_Qorin"),
          [](QWidget* parent) { return new frmRehabNotes_Qorin(parent); });
    r.add(QStringLiteral("frmResultEntry"), QStringLiteral("Patient List"),
          [](QWidget* parent) { return new frmResultEntry(parent); });
    r.add(QStringLiteral("frmResultInquiry"), QStringLiteral("Result Inquiry"),
          [](QWidget* parent) { return new frmResultInquiry(parent); });
    r.add(QStringLiteral("frmSearchPatient"), QStringLiteral("frmSearchPatient"), [](QWidget* parent) { return new frmSearchPatient(parent); });
    r.addUnavailable(QStringLiteral("frmSoftGoods"), QStringLiteral("frmSoftGoods"));
    r.addUnavailable(QStringLiteral("frmSoftGoods_Inquiry"), QStringLiteral("frmSoftGoods_Inquiry"));
    r.addUnavailable(QStringLiteral("frmTreatmentByModalities"), QStringLiteral("frmTreatmentByModalities"));
    r.addUnavailable(QStringLiteral("frmTreatmentOption"), QStringLiteral("frmTreatmentOption"));
    r.addUnavailable(QStringLiteral("frmTreatmentSheet"), QStringLiteral("Patient Treatment Sheet Entry"));
    r.add(QStringLiteral("frmViewDischargeNotice"), QStringLiteral("Discharges For The Day"), [](QWidget* parent) { return new frmViewDischargeNotice(parent); });
}

} // namespace results
