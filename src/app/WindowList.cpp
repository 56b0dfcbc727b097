#include "app/WindowRegistry.h"
#include "app/frmPTMenu.h"
#include "app/frmSearch.h"
#include "charging/chart/PatientChartContext.h"
#include "charging/chart/frmFinal.h"
#include "charging/chart/frmPrecautions.h"
#include "shared/codes/frmPTDiagnosis.h"
#include "shared/codes/frmRevenue.h"
#include "shared/history/frmPtHistory.h"
#include "shared/report/frmReport.h"
#include "shared/report/frmReportViewer.h"
#include "shared/validation/frmAccess.h"
#include "shared/validation/frmPassEntry.h"
#include "shared/validation/frmTransaction_UserValidation.h"

// Every window of the program, one line each. A window that is built
// registers its factory with add(); the rest stay unavailable.

namespace app {

void RegisterWindows(WindowRegistry& r)
{
    r.add(QStringLiteral("frmAccess"), QStringLiteral("ENTER PASSWORD:"), [](QWidget* p) { return new shared::frmAccess(p); });
    r.addUnavailable(QStringLiteral("frmAssessStatus"), QStringLiteral("Assessment Status"));
    r.addUnavailable(QStringLiteral("frmAssessment"), QStringLiteral("Cash Assessment Entry"));
    r.addUnavailable(QStringLiteral("frmAudio"), QStringLiteral("frmAudio"));
    r.addUnavailable(QStringLiteral("frmBuildPTNotes"), QStringLiteral("Build Interpretation"));
    r.addUnavailable(QStringLiteral("frmCTfile"), QStringLiteral("frmCTfile"));
    r.addUnavailable(QStringLiteral("frmCash"), QStringLiteral("Cash Patient"));
    r.addUnavailable(QStringLiteral("frmCashCom"), QStringLiteral("CASH COMMUNICATION"));
    r.addUnavailable(QStringLiteral("frmCashList"), QStringLiteral("frmCashList"));
    r.addUnavailable(QStringLiteral("frmCashPatient"), QStringLiteral("frmCashPatient"));
    r.addUnavailable(QStringLiteral("frmCashWalkIn"), QStringLiteral("frmCashWalkIn"));
    r.addUnavailable(QStringLiteral("frmCashWalkInPatient"), QStringLiteral("Register Cash Patient"));
    r.addUnavailable(QStringLiteral("frmClearPatient"), QStringLiteral("Clear Patient"));
    r.addUnavailable(QStringLiteral("frmDiagnosisSettings"), QStringLiteral("PT Diagnosis Build-file"));
    r.addUnavailable(QStringLiteral("frmDischargeNotice"), QStringLiteral("Discharge Notice"));
    r.add(QStringLiteral("frmFinal"), QStringLiteral("Clinical Procedures"), [](QWidget* p) {
        return new charging::chart::frmFinal(charging::chart::PatientChartContext::FromValues(), p);
    });
    r.addUnavailable(QStringLiteral("frmGym"), QStringLiteral("frmGym"));
    r.addUnavailable(QStringLiteral("frmGym_Inquiry"), QStringLiteral("frmGym_Inquiry"));
    r.addUnavailable(QStringLiteral("frmHeart"), QStringLiteral("frmHeart"));
    r.addUnavailable(QStringLiteral("frmList"), QStringLiteral("Patient List"));
    r.addUnavailable(QStringLiteral("frmListAlertGym"), QStringLiteral("Alert Gym Due Date"));
    r.addUnavailable(QStringLiteral("frmListCharges"), QStringLiteral("List of Charges Entered"));
    r.addUnavailable(QStringLiteral("frmListOfPackage"), QStringLiteral("Package Charges"));
    r.addUnavailable(QStringLiteral("frmListReferral"), QStringLiteral("Pending Referrals"));
    r.addUnavailable(QStringLiteral("frmListRequest"), QStringLiteral("Pending Requests"));
    r.addUnavailable(QStringLiteral("frmMedCert"), QStringLiteral("Medical Certificate"));
    r.addUnavailable(QStringLiteral("frmNotify"), QStringLiteral("frmNotify"));
    r.addUnavailable(QStringLiteral("frmNuclear"), QStringLiteral("frmNuclear"));
    r.addUnavailable(QStringLiteral("frmNurseManualRequest"), QStringLiteral("List Of Requests"));
    r.add(QStringLiteral("frmPTDiagnosis"), QStringLiteral("PT Diagnosis Codes"), [](QWidget* p) { return new shared::frmPTDiagnosis(p); });
    r.addUnavailable(QStringLiteral("frmPTExam"), QStringLiteral("Physical Therapy Procedures"));
    r.addUnavailable(QStringLiteral("frmPTFile"), QStringLiteral("frmPTFile"));
    r.addUnavailable(QStringLiteral("frmPTList"), QStringLiteral("Patient List"));
    r.add(QStringLiteral("frmPTMenu"), QStringLiteral("Rehabilitation Medicine"), [](QWidget*) { return new frmPTMenu(); });
    r.addUnavailable(QStringLiteral("frmPTModalities"), QStringLiteral("frmPTModalities"));
    r.addUnavailable(QStringLiteral("frmPTModalities_Inquiry"), QStringLiteral("frmPTModalities_Inquiry"));
    r.add(QStringLiteral("frmPassEntry"), QStringLiteral("Password Entry"), [](QWidget* p) { return new shared::frmPassEntry(p); });
    r.addUnavailable(QStringLiteral("frmPostCharges"), QStringLiteral("frmPostCharges"));
    r.add(QStringLiteral("frmPrecautions"), QStringLiteral("Precautions Entry"),
          [](QWidget* p) { return new charging::chart::frmPrecautions(p); });
    r.addUnavailable(QStringLiteral("frmProgSettings"), QStringLiteral("PT: Access Settings"));
    r.add(QStringLiteral("frmPtHistory"), QStringLiteral("Patient's Rehabilition History"), [](QWidget* parent) { return new shared::frmPtHistory(parent); });
    r.addUnavailable(QStringLiteral("frmRTfile"), QStringLiteral("frmRTfile"));
    r.addUnavailable(QStringLiteral("frmRePrintChargeSlip"), QStringLiteral("frmRePrintChargeSlip"));
    r.addUnavailable(QStringLiteral("frmReceivableCharges"), QStringLiteral("Receivable List of Charges"));
    r.addUnavailable(QStringLiteral("frmReceivableEntry"), QStringLiteral("Receivable Entry"));
    r.addUnavailable(QStringLiteral("frmReceivableReprint"), QStringLiteral("Receivable Re-print"));
    r.addUnavailable(QStringLiteral("frmReceivableSearch"), QStringLiteral("frmReceivableSearch"));
    r.addUnavailable(QStringLiteral("frmRehabNotes"), QStringLiteral("frmRehabNotes"));
    r.addUnavailable(QStringLiteral("frmRehabNotes_Qorin"), QStringLiteral("frmRehabNotes_Qorin"));
    r.addUnavailable(QStringLiteral("frmRemarks"), QStringLiteral("frmRemarks"));
    r.add(QStringLiteral("frmReport"), QStringLiteral("Report Date"), [](QWidget* p) { return new shared::frmReport(p); });
    r.add(QStringLiteral("frmReportViewer"), QString(), [](QWidget* p) { return new shared::frmReportViewer(p); });
    r.addUnavailable(QStringLiteral("frmReprint"), QStringLiteral("Reprint Charge_Slip"));
    r.addUnavailable(QStringLiteral("frmReprintLateCharges"), QStringLiteral("RePrinting of Late Charges"));
    r.addUnavailable(QStringLiteral("frmRequest"), QStringLiteral("frmRequest"));
    r.addUnavailable(QStringLiteral("frmResultEntry"), QStringLiteral("Patient List"));
    r.addUnavailable(QStringLiteral("frmResultInquiry"), QStringLiteral("Result Inquiry"));
    r.add(QStringLiteral("frmRevenue"), QStringLiteral("Revenue Codes"), [](QWidget* p) { return new shared::frmRevenue(p); });
    r.add(QStringLiteral("frmSearch"), QStringLiteral("Patient List"), [](QWidget* p) { return new frmSearch(p); });
    r.addUnavailable(QStringLiteral("frmSearchPatient"), QStringLiteral("frmSearchPatient"));
    r.addUnavailable(QStringLiteral("frmSearcher"), QStringLiteral("frmSearcher"));
    r.addUnavailable(QStringLiteral("frmSoftGoods"), QStringLiteral("frmSoftGoods"));
    r.addUnavailable(QStringLiteral("frmSoftGoods_Inquiry"), QStringLiteral("frmSoftGoods_Inquiry"));
    r.addUnavailable(QStringLiteral("frmTechnicianSettings"), QStringLiteral("Physical Therapist Build-file"));
    r.addUnavailable(QStringLiteral("frmTrails"), QStringLiteral("User Audit Trails"));
    r.add(QStringLiteral("frmTransaction_UserValidation"), QStringLiteral("Access Code Entry"),
          [](QWidget* p) { return new shared::frmTransaction_UserValidation(p); });
    r.addUnavailable(QStringLiteral("frmTreatmentByModalities"), QStringLiteral("frmTreatmentByModalities"));
    r.addUnavailable(QStringLiteral("frmTreatmentOption"), QStringLiteral("frmTreatmentOption"));
    r.addUnavailable(QStringLiteral("frmTreatmentSheet"), QStringLiteral("Patient Treatment Sheet Entry"));
    r.addUnavailable(QStringLiteral("frmUserLogs"), QStringLiteral("frmUserLogs"));
    r.addUnavailable(QStringLiteral("frmUserRights"), QStringLiteral("User Rights"));
    r.addUnavailable(QStringLiteral("frmValidate"), QStringLiteral("frmValidate"));
    r.addUnavailable(QStringLiteral("frmViewDischargeNotice"), QStringLiteral("Discharges For The Day"));
    r.addUnavailable(QStringLiteral("frmViewReferral"), QStringLiteral("View Referrals"));
}

} // namespace app
