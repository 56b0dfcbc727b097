#pragma once
// The values that windows hand to each other through the process: the
// login and its components, the hospital settings, the chosen patient,
// dialog results and what the charging windows share. One store, each value
// under its name; every text starts "", every switch false, every number 0.
#include <QDateTime>
#include <QString>
#include <memory>

namespace his::db { class Connection; }
namespace his::components {
class CurrentUser;
class PatientSearch;
class CodeSearch;
class ICDCodeSearch;
class Drug;
class ListDrugs;
class KeyPress;
class Confinement;
class ConfinementResults;
class NurseRequest;
class NurseResults;
class LabResultViewer;
}
namespace platform::report { class Report; }

namespace shared {

class FileSystemObject;

struct ProgramValues {
    // Login and components (set once at start-up)
    his::components::CurrentUser* objCurrentUser = nullptr;
    his::db::Connection* cnSQL = nullptr;
    his::db::Connection* cnLog = nullptr;
    QString strCurrentEmployeeCode;
    QString strDeptCode;
    QString strDepartmentID;
    QString strDeptName;
    QString strLoginDateTime;
    QString strLoginRemarks;
    QString strMTSServer;
    his::components::KeyPress* objKeyPress = nullptr;
    his::components::PatientSearch* objPatientSearch = nullptr;
    his::components::Drug* objDrug = nullptr;
    his::components::CodeSearch* objCodeSearch = nullptr;
    his::components::CodeSearch* objCodeSearch2 = nullptr;
    his::components::ICDCodeSearch* objICDCodeSearch = nullptr;  // F10 of the chart window
    his::components::ListDrugs* objListDrugsSupplies = nullptr;
    his::components::Drug* objDrugSupplies = nullptr;
    his::components::ConfinementResults* objConfinementResults = nullptr;
    his::components::Confinement* objConfinement = nullptr;
    his::components::LabResultViewer* objLabResultViewer = nullptr;
    his::components::NurseResults* objNurseResults = nullptr;
    his::components::NurseRequest* objNurseRequest = nullptr;  // the request lists of the chart window
    FileSystemObject* objFileSystem = nullptr;  // builds the report exports' file names

    // Hospital settings (HospitalInfo)
    QString strCompanyName;
    QString strCompanyAddress;
    QString strPhoneNum;
    QString strClientName;
    bool blnAllowWalkInEntry = false;
    bool blnIsAllowValidate = false;
    bool blnIsAllowBonzi = false;
    bool blnIsAllowDiagnosis = false;
    bool blnIsDirectPrint = false;
    bool blnIsOPDInpatientRate = false;
    bool blnIsAllowHMORate = false;
    bool blnAllowHMOSocializedPricing = false;
    bool blnIsAllowERRate = false;
    bool blnIsAllowICURate = false;
    bool blnIsAllowAssessmentRateG = false;
    bool blnAllowHospitalASocializedPricing = false;
    bool blnAllowToProcessFreeTypingRequest = false;
    bool blnIsAllowedPTSheet = false;
    bool blnIsAllowPTResultEntryNew = false;
    bool blnActivatePNF = false;
    bool blnAllowZeroOnHand = false;
    bool blnIsForBIR = false;

    // Patient context (set by a patient list before a window opens)
    QString strCurrentHospNum;
    QString strCurrentIdNum;
    QString strCurrentPatientType;
    QString strRoomClass;
    QString strRoomID;
    QString strAdmissionDate;
    QString strDischargeDate;
    QString strDoctorCode;
    qint16 intPrevRow = 0;
    bool blnLoadUltraResults = false;
    bool blnLoadLabResults = false;
    bool blnLoadHeartResults = false;
    bool blnLoadNuclearResults = false;
    bool blnLoadPulmoResults = false;
    QString strSearchPatientName;
    QString strCashReference;  // the cash communication chosen in its list (untrimmed)
    QString strPatientAddress;
    QString strAccountCompany;  // the admission account's company
    QString strAttendingDoctorCode;
    double dblHospitalBillTotal = 0;  // a display total only; amounts are Money

    // Request mode
    bool blnRequestMode = false;
    bool blnOpenedFromRequestList = false;

    // Charge slips, stock card, pricing
    QString strChargeSlipFormat;
    QString strChargeSlipPatientType;
    bool blnReprintChargeSlip = false;
    bool blnChargeSlipAllocated = false;
    QString strSectionCode;
    // The headings of the last radiology print
    QString strRadiologistCaption;
    QString strSectionCaption;
    QString strResultTitle;
    QString strStockCardRevenueCS;
    QString strStockCardRevenuePH;
    QString strOnHand;
    QDateTime dtmServerDate;
    QString strQuantity;
    QString strUnitPrice;

    // Validation (ValidatedUser)
    QString strValidatedUserID;
    QString strValidatedUserName;
    QString strCancelReason;
    qint16 intValidationMode = 0;

    // Reports
    QString strReportDateFrom;
    QString strReportDateTo;
    platform::report::Report* objReport = nullptr;

    // Orders
    QString strUltraSearchText;
    QString strUltraExamName;
    QString strUltraExamID;
    QString strOrderStat;
    QString strOrderTransplant;
    QString strOrderDialysis;
    QString strOrderRemarks;
};

// The one store of the running program.
ProgramValues& Values();
// Back to the values of a new process (tests).
void ResetValues();

} // namespace shared
