/*
 * Fills the shared window registry with the windows of the results area, so a window can be built
 * by its name without its header being included. Each entry pairs an object name with a caption
 * and a factory lambda that constructs a new window under the parent it is handed. Nothing is
 * built while registering; a window exists only once its factory is called. The 21 entries are
 * added in alphabetical order of name.
 */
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
#include "results/notes/frmBuildPTNotes.h"
#include "results/notes/frmPTList.h"
#include "results/notes/frmRehabNotes.h"
#include "results/notes/frmRehabNotes_Qorin.h"
#include "results/notes/frmResultEntry.h"
#include "results/notes/frmResultInquiry.h"
#include "shared/windows/WindowRegistry.h"

namespace results {

// The first argument is the name a window is found by and the second its caption. No name repeats
// here, but captions do: both Gym entries share "Gym", and frmResultEntry carries "Patient List"
// exactly as frmPTList does.
void RegisterWindows(shared::WindowRegistry& r)
{
    r.add(QStringLiteral("frmBuildPTNotes"), QStringLiteral("Build Interpretation"),
          [](QWidget* parent) { return new frmBuildPTNotes(parent); });
    r.add(QStringLiteral("frmClearPatient"), QStringLiteral("Clear Patient"), [](QWidget* parent) { return new frmClearPatient(parent); });
    r.add(QStringLiteral("frmDischargeNotice"), QStringLiteral("Discharge Notice"), [](QWidget* parent) { return new frmDischargeNotice(parent); });
    r.add(QStringLiteral("frmGym"), QStringLiteral("Gym"), [](QWidget* p) { return new frmGym(p); });
    // The inquiry windows of Gym, PT/OT Modalities and Soft Goods differ from their entry windows
    // only by name, because each pair has the same caption.
    r.add(QStringLiteral("frmGym_Inquiry"), QStringLiteral("Gym"), [](QWidget* p) { return new frmGym_Inquiry(p); });
    r.add(QStringLiteral("frmListAlertGym"), QStringLiteral("Alert Gym Due Date"),
          [](QWidget* p) { return new frmListAlertGym(p); });
    r.add(QStringLiteral("frmMedCert"), QStringLiteral("Medical Certificate"), [](QWidget* parent) { return new frmMedCert(parent); });
    r.add(QStringLiteral("frmPTList"), QStringLiteral("Patient List"), [](QWidget* parent) { return new frmPTList(parent); });
    r.add(QStringLiteral("frmPTModalities"), QStringLiteral("PT/OT Modalities"),
          [](QWidget* p) { return new frmPTModalities(p); });
    r.add(QStringLiteral("frmPTModalities_Inquiry"), QStringLiteral("PT/OT Modalities"),
          [](QWidget* p) { return new frmPTModalities_Inquiry(p); });
    r.add(QStringLiteral("frmRehabNotes"), QStringLiteral("Rehab. Notes Entry"),
          [](QWidget* parent) { return new frmRehabNotes(parent); });
    // This entry, frmSearchPatient and frmTreatmentByModalities register an empty QString() as
    // their caption instead of a text.
    r.add(QStringLiteral("frmRehabNotes_Qorin"), QString(),
          [](QWidget* parent) { return new frmRehabNotes_Qorin(parent); });
    r.add(QStringLiteral("frmResultEntry"), QStringLiteral("Patient List"),
          [](QWidget* parent) { return new frmResultEntry(parent); });
    r.add(QStringLiteral("frmResultInquiry"), QStringLiteral("Result Inquiry"),
          [](QWidget* parent) { return new frmResultInquiry(parent); });
    r.add(QStringLiteral("frmSearchPatient"), QString(), [](QWidget* parent) { return new frmSearchPatient(parent); });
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
