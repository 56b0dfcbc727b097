// The demo hospital: the test hospital holds every case the windows and the
// procedures are tested on, its postings look as the posting procedures
// leave them, its counters lie past every key it wrote, a seed gives one
// database, a scale adds its patients and activity, and the demo's secrets
// are stored only as hashes.
#include "his/db/Decimal.h"
#include "his/db/PasswordHash.h"
#include "his/db/Schema.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/demo/DemoHospital.h"
#include "testkit/TestDatabase.h"

#include <QRegularExpression>
#include <algorithm>

using namespace his::db;
namespace cases = his::db::demo::cases;

namespace {

// Runs a one-value query with its parameters bound in order and reads the value as a long long. A
// NULL result, which MAX can give, reads as 0.
long long number(Connection& c, const QString& sql, const QVariantList& params = {})
{
    return c.scalar(sql, params).toLongLong();
}

// The reference date of the demo build, taken from the test database's options. Facts with dates,
// such as gym sheets, logins and audit rows, are measured from it. optionsOf starts from the same
// options, so the builds made in DemoBuild share the day.
QDate today() { return testkit::TestDatabase::demoOptions().today; }

// One fact of the test hospital: a query counting the rows that show it.
struct Fact {
    // Label printed beside a failing count.
    const char* what;
    // A query yielding one number, with ? placeholders filled from params.
    const char* sql;
    QVariantList params;
    // The number the query must return. Some queries pack two counts into one number; see
    // testHospitalFacts.
    long long expected;
};

// Lists every fact of the fixture's hospital, built on each call because several parameters depend
// on the reference date. Where two counts are checked at once, the query multiplies the first by
// ten and adds the second. So "ten towns in three provinces" expects 10 × 10 + 3 = 103, and "four
// cash-communication lines under three references" expects 43. This packing reads back only while
// the second count stays below ten. The inventory fact weighs a medicine (ItemType 'D') as 100 and
// any other item as 1, so fifteen of each give 1515.
std::vector<Fact> testHospitalFacts()
{
    // Read once, so that every date parameter refers to the same day. The login window runs from
    // the day before up to t, excluding t. The audit window covers the three days t-2, t-1 and t.
    const QDate t = today();
    // The patient count equals cases::FixedPatients, so these facts describe a build with no
    // generated patients. The scaled build in DemoBuild checks its own totals instead.
    return {
        // ---- people ----
        {"0001 holds every right", "SELECT COUNT(*) FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ? AND EmployeeRights = ?",
         {cases::ChiefTherapist, "|1|2|3|4|6|7|8|9|10|11|12|13"}, 1},
        {"0002 is a therapist", "SELECT COUNT(*) FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ? AND EmployeeRights = ?",
         {cases::StaffTherapist, "|3|4|6|7|12|13"}, 1},
        {"0003 assesses", "SELECT COUNT(*) FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ? AND EmployeeRights = ?",
         {cases::AssessmentClerk, "|1|2"}, 1},
        {"0004 charges", "SELECT COUNT(*) FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ? AND EmployeeRights = ?",
         {cases::ChargeClerk, "|3|8|9|10"}, 1},
        {"0005 has no right", "SELECT COUNT(*) FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ? AND EmployeeRights = ''",
         {cases::NoRightsMember}, 1},
        {"0001 is the chief therapist", "SELECT COUNT(*) FROM password.tbpasswordmain WHERE employeeid = ? AND Position = ?",
         {cases::ChiefTherapist, "CHIEF THERAPIST"}, 1},
        {"0006 is inactive", "SELECT COUNT(*) FROM password.tbpasswordmain WHERE employeeid = ? AND Status = 'I'",
         {cases::InactiveEmployee}, 1},
        {"0007 is active but not of the department",
         "SELECT COUNT(*) FROM password.tbpasswordmain m WHERE m.employeeid = ? AND m.Status = 'A' AND NOT EXISTS "
         "(SELECT 1 FROM password.tbPasswordDept d WHERE d.employeeid = m.employeeid AND d.DeptCode = '24')",
         {cases::OtherDeptEmployee}, 1},
        {"0008 has never had rights saved", "SELECT COUNT(*) FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ?",
         {cases::NoSavedRightsMember}, 0},
        {"0008 is an active member of the department",
         "SELECT COUNT(*) FROM password.tbpasswordmain m JOIN password.tbPasswordDept d ON d.employeeid = m.employeeid "
         "WHERE m.employeeid = ? AND m.Status = 'A' AND d.DeptCode = '24'",
         {cases::NoSavedRightsMember}, 1},
        {"the department has seven members", "SELECT COUNT(*) FROM password.tbPasswordDept WHERE DeptCode = '24'", {}, 7},
        {"rights 1 to 13 are offered", "SELECT COUNT(*) FROM clinical_area.tbPT_UserSettings WHERE Status = 'A'", {}, 13},
        {"right 14 is retired", "SELECT COUNT(*) FROM clinical_area.tbPT_UserSettings WHERE ItemID = '14' AND Status = 'I'",
         {}, 1},
        {"six active therapists", "SELECT COUNT(*) FROM clinical_area.tbcoPTTechnician WHERE Status = 'A'", {}, 6},
        {"one inactive therapist", "SELECT COUNT(*) FROM clinical_area.tbcoPTTechnician WHERE Status = 'I'", {}, 1},
        {"a therapist without middle name", "SELECT COUNT(*) FROM clinical_area.tbcoPTTechnician WHERE MiddleName IS NULL",
         {}, 1},
        {"a therapist without title", "SELECT COUNT(*) FROM clinical_area.tbcoPTTechnician WHERE Title = ''", {}, 1},
        {"twelve doctors", "SELECT COUNT(*) FROM build_file.tbCoDoctor", {}, 12},
        {"295 is the department's physiatrist", "SELECT COUNT(*) FROM build_file.tbCoDoctor WHERE DoctorID = ? AND DoctorType = ?",
         {cases::DefaultPhysiatrist, "PHYSIATRIST"}, 1},
        {"two physiatrists", "SELECT COUNT(*) FROM build_file.tbCoDoctor WHERE DoctorType = 'PHYSIATRIST'", {}, 2},
        {"the readers of other departments",
         "SELECT COUNT(DISTINCT DoctorType) FROM build_file.tbCoDoctor WHERE DoctorType IN "
         "('CARDIOLOGIST', 'RADIOLOGIST', 'SONOLOGIST', 'PATHOLOGIST')",
         {}, 4},
        {"a doctor's surname with an apostrophe", "SELECT COUNT(*) FROM build_file.tbCoDoctor WHERE LastName = ?",
         {"D'ANGELO"}, 1},

        // ---- build files ----
        {"00 is OTHERS", "SELECT COUNT(*) FROM clinical_area.tbcoPTDiagnosis WHERE Code = '00' AND Diagnosis = 'OTHERS'", {}, 1},
        {"fifteen more active diagnoses",
         "SELECT COUNT(*) FROM clinical_area.tbcoPTDiagnosis WHERE Code <> '00' AND Status = 'A'", {}, 15},
        {"one inactive diagnosis", "SELECT COUNT(*) FROM clinical_area.tbcoPTDiagnosis WHERE Status = 'I'", {}, 1},
        {"more than ten management codes", "SELECT COUNT(*) FROM clinical_area.tbcoPTManagement WHERE Status = 'A'", {}, 12},
        {"four active note templates", "SELECT COUNT(*) FROM clinical_area.tbPTNotes WHERE Status = 'Active'", {}, 4},
        {"one inactive note template", "SELECT COUNT(*) FROM clinical_area.tbPTNotes WHERE Status = 'InActive'", {}, 1},
        {"25 PT exams", "SELECT COUNT(*) FROM build_file.tbcoPTExam", {}, 25},
        {"one restricted exam", "SELECT COUNT(*) FROM build_file.tbcoPTExam WHERE Unrestricted = 0 AND PTExamID = ?",
         {cases::RestrictedExam}, 1},
        {"one open-price exam", "SELECT COUNT(*) FROM build_file.tbcoPTExam WHERE Fixrate = 'N' AND PTExamID = ?",
         {cases::OpenPriceExam}, 1},
        {"one inactive exam", "SELECT COUNT(*) FROM build_file.tbcoPTExam WHERE Status = 'I' AND PTExamID = ?",
         {cases::InactiveExam}, 1},
        {"two soft-goods exams", "SELECT COUNT(*) FROM build_file.tbcoPTExam WHERE ResultForm = 'S'", {}, 2},
        {"two modalities exams", "SELECT COUNT(*) FROM build_file.tbcoPTExam WHERE ResultForm = 'M'", {}, 2},
        {"two gym exams", "SELECT COUNT(*) FROM build_file.tbcoPTExam WHERE ResultForm = 'G'", {}, 2},
        {"the nursing catalogue mirrors the PT exams",
         "SELECT COUNT(*) FROM station.PTExams p JOIN build_file.tbcoPTExam e ON e.PTExamID = p.Code "
         "AND e.PTExam = p.Description AND e.Status = p.Status",
         {}, 25},
        {"eight revenue codes", "SELECT COUNT(*) FROM build_file.tbCoRevenueCode", {}, 8},
        {"five offered in the charge grid", "SELECT COUNT(*) FROM build_file.tbCoRevenueCode WHERE PTactive = 'Y'", {}, 5},
        {"XR and LB not offered",
         "SELECT COUNT(*) FROM build_file.tbCoRevenueCode WHERE PTactive = 'N' AND RevenueID IN ('XR', 'LB')", {}, 2},
        {"central supply from CSR",
         "SELECT COUNT(*) FROM build_file.tbCoRevenueCode WHERE RevenueID = 'CS' AND StockCardRevenueID = 'CS' "
         "AND LocationID = 'CSR'",
         {}, 1},
        {"pharmacy from PHA",
         "SELECT COUNT(*) FROM build_file.tbCoRevenueCode WHERE RevenueID = 'PH' AND StockCardRevenueID = 'PH' "
         "AND LocationID = 'PHA'",
         {}, 1},
        {"every revenue code has a receivable code",
         "SELECT COUNT(*) FROM build_file.tbCoRevenueCode WHERE CMcode IS NULL OR CMcode = ''", {}, 0},
        {"five other-revenue items", "SELECT COUNT(*) FROM build_file.tbCoRevenueItem WHERE RevenueID = 'MS'", {}, 5},
        {"thirty rooms", "SELECT COUNT(*) FROM build_file.TbCoRoom", {}, 30},
        {"seven stations", "SELECT COUNT(*) FROM build_file.tbCoStation", {}, 7},
        {"every room class A to J has a room", "SELECT COUNT(DISTINCT RoomClassID) FROM build_file.TbCoRoom", {}, 10},
        {"rooms of the three ICU stations",
         "SELECT COUNT(DISTINCT StationID) FROM build_file.TbCoRoom WHERE StationID IN ('ICU', 'PICU', 'NUR')", {}, 3},
        {"three HMOs", "SELECT COUNT(*) FROM build_file.tbCoCompany WHERE IsHMO = 'Y'", {}, 3},
        {"one international account", "SELECT COUNT(*) FROM build_file.tbCoCompany WHERE InterNational = 'Y'", {}, 1},
        {"six civil statuses", "SELECT COUNT(*) FROM build_file.tbCoCivilStatus", {}, 6},
        {"ten towns in three provinces", "SELECT COUNT(*) * 10 + COUNT(DISTINCT Province) FROM build_file.tbCoTown", {}, 103},
        {"five diets", "SELECT COUNT(*) FROM build_file.tbCoDiet", {}, 5},
        {"three ways admitted", "SELECT COUNT(*) FROM build_file.tbCoHowAdmitted", {}, 3},
        {"two packages", "SELECT COUNT(*) FROM build_file.tbCoPackage", {}, 2},
        {"three laboratory sections", "SELECT COUNT(*) FROM laboratory.tbLabSection", {}, 3},
        {"twelve common laboratory exams in three sections",
         "SELECT COUNT(*) * 10 + COUNT(DISTINCT sectioncode) FROM station.LaboratoryExams WHERE Status = 'A' AND Common = 'Y'",
         {}, 123},
        {"a laboratory exam without description", "SELECT COUNT(*) FROM station.LaboratoryExams WHERE Description IS NULL",
         {}, 1},
        {"six common x-ray exams", "SELECT COUNT(*) FROM station.XrayExams WHERE Status = 'A' AND Common = 'Y'", {}, 6},
        {"five common ultrasound exams", "SELECT COUNT(*) FROM station.UltraExams WHERE Status = 'A' AND Common = 'Y'", {}, 5},
        {"an inactive exam in each of the nine catalogues",
         "SELECT (SELECT COUNT(*) FROM station.LaboratoryExams WHERE Status = 'I') + (SELECT COUNT(*) FROM station.XrayExams "
         "WHERE Status = 'I') + (SELECT COUNT(*) FROM station.UltraExams WHERE Status = 'I') + (SELECT COUNT(*) FROM "
         "station.CTExams WHERE Status = 'I') + (SELECT COUNT(*) FROM station.RTSExams WHERE Status = 'I') + (SELECT COUNT(*) "
         "FROM station.AudioExams WHERE Status = 'I') + (SELECT COUNT(*) FROM station.HSExams WHERE Status = 'I') + (SELECT "
         "COUNT(*) FROM station.NuclearExams WHERE Status = 'I') + (SELECT COUNT(*) FROM station.PTExams WHERE Status = 'I')",
         {}, 9},
        {"four heart-station exams", "SELECT COUNT(*) FROM station.HSExams WHERE Status = 'A' AND Description <> ''", {}, 4},
        {"every other department's exam has its prices",
         "SELECT COUNT(*) FROM station.XrayExams x WHERE NOT EXISTS (SELECT 1 FROM station.tbNurseExamRate r "
         "WHERE r.DeptCode = 'XR' AND r.Code = x.Code)",
         {}, 0},
        {"six exams typed for other departments", "SELECT COUNT(*) FROM station.OtherExams", {}, 6},
        {"eight ultrasound exams of the build file", "SELECT COUNT(*) FROM build_file.tbcoultraexam", {}, 8},

        // ---- inventory ----
        {"fifteen medicines and fifteen supplies",
         "SELECT SUM(CASE WHEN ItemType = 'D' THEN 100 ELSE 1 END) FROM inventory.tbInvMaster", {}, 1515},
        {"two locations", "SELECT COUNT(*) FROM inventory.tbInvLocation", {}, 2},
        {"an item with nothing on hand", "SELECT COUNT(*) FROM inventory.tbinvent WHERE ItemID = ? AND OnHand = 0",
         {cases::ZeroOnHandItem}, 1},
        {"an item with half a unit on hand", "SELECT COUNT(*) FROM inventory.tbinvent WHERE ItemID = ? AND OnHand = 0.5",
         {cases::HalfOnHandItem}, 1},
        {"an item below zero", "SELECT COUNT(*) FROM inventory.tbinvent WHERE ItemID = ? AND OnHand = -1",
         {cases::NegativeOnHandItem}, 1},
        {"an item without on-hand row", "SELECT COUNT(*) FROM inventory.tbinvent WHERE ItemID = ?", {cases::NoOnHandRowItem}, 0},
        {"one restricted item", "SELECT COUNT(*) FROM inventory.tbInvMaster WHERE Unrestricted = 0 AND ItemID = ?",
         {cases::RestrictedItem}, 1},
        {"three items off the PNF list in a covered classification",
         "SELECT COUNT(*) FROM inventory.tbInvMaster i JOIN hemodialysis.tbHemoClassification c "
         "ON c.ClassificationID = i.ClassificationID WHERE i.IsPNF = 0 AND c.CoveredByPNF = 1",
         {}, 3},
        {"prices in and out differ", "SELECT COUNT(*) FROM inventory.tbInvMaster WHERE SellingPriceIn = SellingPriceOut", {}, 0},

        // ---- patients and accounts ----
        {"42 patients", "SELECT COUNT(*) FROM patient_data.tbmaster", {}, cases::FixedPatients},
        {"26 admissions", "SELECT COUNT(*) FROM patient_data.tbPatient", {}, 26},
        {"16 visits", "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE IdNum LIKE '%B'", {}, 16},
        {"two walk-ins, W and seven digits",
         "SELECT COUNT(*) FROM patient_data.tbOutPatient o JOIN patient_data.tbmaster m ON m.HospNum = o.HospNum "
         "WHERE m.IsWalkIn = 1 AND o.IdNum LIKE 'W_______' AND LENGTH(o.IdNum) = 8 AND o.AccountNum = o.HospNum",
         {}, 2},
        {"open non-HMO ward admissions in classes A to G",
         "SELECT COUNT(DISTINCT r.RoomClassID) FROM patient_data.tbPatient p JOIN build_file.TbCoRoom r ON r.RoomID = p.RoomID "
         "JOIN patient_data.tbPatient2 f ON f.Idnum = p.IdNum LEFT JOIN build_file.tbCoCompany c ON c.AccountNum = p.AccountNum1 "
         "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND f.OkeyPT = 1 AND COALESCE(c.IsHMO, 'N') = 'N' "
         "AND r.StationID NOT IN ('ICU', 'PICU', 'NUR') AND r.RoomClassID IN ('A', 'B', 'C', 'D', 'E', 'F', 'G')",
         {}, 7},
        {"open admissions in classes H and J",
         "SELECT COUNT(DISTINCT r.RoomClassID) FROM patient_data.tbPatient p JOIN build_file.TbCoRoom r ON r.RoomID = p.RoomID "
         "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND r.RoomClassID IN ('H', 'J')",
         {}, 2},
        {"an open HMO admission",
         "SELECT COUNT(*) FROM patient_data.tbPatient p JOIN build_file.tbCoCompany c ON c.AccountNum = p.AccountNum1 "
         "WHERE c.IsHMO = 'Y' AND p.BillingDate IS NULL AND p.IdNum = ?",
         {cases::OpenHmo}, 1},
        {"open admissions in ICU and in PICU",
         "SELECT COUNT(DISTINCT r.StationID) FROM patient_data.tbPatient p JOIN build_file.TbCoRoom r ON r.RoomID = p.RoomID "
         "WHERE p.DcrDate IS NULL AND r.StationID IN ('ICU', 'PICU')",
         {}, 2},
        {"an open admission on cash basis",
         "SELECT COUNT(*) FROM patient_data.tbPatient p JOIN patient_data.tbPatient2 f ON f.Idnum = p.IdNum "
         "WHERE f.OkeyPT = 0 AND p.BillingDate IS NULL",
         {}, 1},
        {"a billed admission taking late charges",
         "SELECT COUNT(*) FROM patient_data.tbPatient WHERE BillingDate IS NOT NULL AND Latecharges = 1 AND IdNum = ?",
         {cases::BilledLateCharges}, 1},
        {"a billed admission closed to late charges",
         "SELECT COUNT(*) FROM patient_data.tbPatient WHERE BillingDate IS NOT NULL AND Latecharges = 0 AND IdNum = ?",
         {cases::BilledClosed}, 1},
        {"an admission whose newest notice is cleared",
         "SELECT COUNT(*) FROM station.tbNurseDischargeNotice n WHERE n.PTClearDate IS NOT NULL AND n.noticedate = "
         "(SELECT MAX(x.noticedate) FROM station.tbNurseDischargeNotice x WHERE x.IdNum = n.IdNum) AND n.IdNum = ?",
         {cases::ClearedByPT}, 1},
        {"an uncleared notice, nothing pending",
         "SELECT COUNT(*) FROM station.tbNurseDischargeNotice n WHERE n.PTClearDate IS NULL AND n.IdNum = ? AND NOT EXISTS "
         "(SELECT 1 FROM station.tbNurseCommunicationFile c WHERE c.IdNum = n.IdNum AND c.RecordStatus = '') AND NOT EXISTS "
         "(SELECT 1 FROM station.tbNursePTRequestLink f WHERE f.IDNum = n.IdNum AND f.Status = 'P')",
         {cases::UnclearedNotice}, 1},
        {"an uncleared notice with a pending PT request",
         "SELECT COUNT(*) FROM station.tbNurseDischargeNotice n WHERE n.PTClearDate IS NULL AND n.IdNum = ? AND EXISTS "
         "(SELECT 1 FROM station.tbNurseCommunicationFile c WHERE c.IdNum = n.IdNum AND c.RecordStatus = '' "
         "AND c.IsCash = 0 AND c.RequestNum LIKE 'PT%')",
         {cases::NoticeWithPending}, 1},
        {"an admission without PT diagnosis", "SELECT COUNT(*) FROM patient_data.tbPatient WHERE PTDiagnosisID IS NULL", {}, 1},
        {"an admission diagnosed OTHERS with its text",
         "SELECT COUNT(*) FROM patient_data.tbPatient WHERE PTDiagnosisID = '00' AND PTDiagnosisOthers <> '' AND IdNum = ?",
         {cases::DiagnosisOthers}, 1},
        {"a PHIC member", "SELECT COUNT(*) FROM patient_data.tbPatient WHERE PHICMember = 'Y' AND IdNum = ?",
         {cases::PhicMember}, 1},
        {"a surname with an apostrophe", "SELECT COUNT(*) FROM patient_data.tbmaster WHERE LastName = ? AND HospNum = ?",
         {"O'NEILL", cases::ApostrophePatient}, 1},
        {"a Null middle name", "SELECT COUNT(*) FROM patient_data.tbmaster WHERE MiddleName IS NULL AND HospNum = ?",
         {cases::NullMiddlePatient}, 1},
        {"an open visit on a company account",
         "SELECT COUNT(*) FROM patient_data.tbOutPatient o JOIN build_file.tbCoCompany c ON c.AccountNum = o.AccountNum "
         "WHERE c.IsHMO = 'N' AND o.DcrDate IS NULL AND o.IdNum = ?",
         {cases::CompanyVisit}, 1},
        {"an open visit on a personal account",
         "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE AccountNum = HospNum AND Varnesk = 0 AND DcrDate IS NULL "
         "AND IdNum = ?",
         {cases::PersonalVisit}, 1},
        {"an ER visit of an HMO patient",
         "SELECT COUNT(*) FROM patient_data.tbOutPatient o JOIN build_file.tbCoCompany c ON c.AccountNum = o.AccountNum "
         "WHERE c.IsHMO = 'Y' AND o.ERNum IS NOT NULL AND o.IdNum = ?",
         {cases::ErHmoVisit}, 1},
        {"a billed visit", "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE BillingDate IS NOT NULL AND IdNum = ?",
         {cases::BilledVisit}, 1},
        {"three histories with precautions",
         "SELECT (SELECT COUNT(*) FROM patient_data.tbPatientHistory WHERE Precautions IS NOT NULL) + "
         "(SELECT COUNT(*) FROM patient_data.tbOutPatientHistory WHERE Precautions IS NOT NULL)",
         {}, 3},
        {"precautions with an apostrophe", "SELECT COUNT(*) FROM patient_data.tbPatientHistory WHERE Precautions LIKE ?",
         {"%'%"}, 1},

        // ---- postings ----
        {"fourteen slips", "SELECT COUNT(DISTINCT refnum) FROM clinical_area.tbptlogbook", {}, 14},
        {"37 lines", "SELECT COUNT(*) FROM clinical_area.tbptlogbook", {}, 37},
        {"three slips in request mode", "SELECT COUNT(DISTINCT refnum) FROM clinical_area.tbptlogbook WHERE Source = 'R'", {}, 3},
        {"request-mode lines wait as X",
         "SELECT COUNT(*) FROM clinical_area.tbptlogbook WHERE Source = 'R' AND ResultStatus NOT IN ('X', 'W')", {}, 0},
        {"three professional-fee lines", "SELECT COUNT(*) FROM clinical_area.tbptlogbook WHERE RevenueID = 'MD'", {}, 3},
        {"stock lines of both stock departments", "SELECT COUNT(DISTINCT RevenueID) FROM clinical_area.tbptlogbook "
         "WHERE RevenueID IN ('CS', 'PH')", {}, 2},
        {"one cancelled line", "SELECT COUNT(*) FROM clinical_area.tbptlogbook WHERE ResultStatus = 'R'", {}, 1},
        {"its reversal cancels it exactly",
         "SELECT COUNT(*) FROM billing.tbBillCharges r JOIN billing.tbBillCharges c ON c.ChargeID = r.ReversalOf "
         "WHERE r.TransType = 'C' AND c.TransType = 'D' AND r.Amount = -c.Amount AND r.Quantity = -c.Quantity "
         "AND r.ChargeSlip = c.ChargeSlip AND r.ItemID = c.ItemID AND r.ARCode = 'AR-PT'",
         {}, 1},
        {"late charges after billing, on the receivable slip",
         "SELECT COUNT(*) FROM clinical_area.tbptlogbook l JOIN patient_data.tbPatient p ON p.IdNum = l.IdNum "
         "WHERE l.Source = 'L' AND l.refnum = ? AND p.BillingDate < l.TransDate AND p.Latecharges = 1",
         {cases::LateChargeSlip}, 2},
        {"the late charges' receivable summary",
         "SELECT COUNT(*) FROM billing.tbReceivableOtherInfo WHERE IdNum = ? AND LateChargeCount = 2", {cases::BilledLateCharges},
         1},
        {"one tax-registration slip", "SELECT COUNT(DISTINCT refnum) FROM clinical_area.tbptlogbook WHERE refnum LIKE 'PTI%'",
         {}, 1},
        {"the first slip of the chart window", "SELECT COUNT(*) FROM clinical_area.tbptlogbook WHERE refnum = ? AND "
         "requestnum = 'PT5001'", {cases::FirstChargeSlip}, 1},

        // ---- therapy results ----
        {"six rehab notes", "SELECT COUNT(*) FROM clinical_area.tbPTRehabNotes", {}, 6},
        {"every note has management codes",
         "SELECT COUNT(*) FROM clinical_area.tbPTRehabNotes n WHERE NOT EXISTS "
         "(SELECT 1 FROM clinical_area.tbPTRehabNoteMgmt m WHERE m.RequestNum = n.RequestNum)",
         {}, 0},
        {"a note with all ten codes",
         "SELECT COUNT(*) FROM (SELECT RequestNum FROM clinical_area.tbPTRehabNoteMgmt GROUP BY RequestNum "
         "HAVING COUNT(*) = 10) x",
         {}, 1},
        {"a note marks its request W",
         "SELECT COUNT(*) FROM clinical_area.tbPTRehabNotes n JOIN clinical_area.tbptlogbook l ON l.requestnum = n.RequestNum "
         "AND l.refnum = n.RefNum AND l.ptexamid = n.ItemID WHERE l.ResultStatus = 'W' AND l.ResultDate IS NOT NULL",
         {}, 6},
        {"requests still waiting for their note",
         "SELECT COUNT(*) FROM clinical_area.tbptlogbook l JOIN build_file.tbcoPTExam e ON e.PTExamID = l.ptexamid "
         "WHERE e.ResultForm = '' AND l.ResultStatus IN ('', 'X')",
         {}, 12},
        {"eight progress entries", "SELECT COUNT(*) FROM clinical_area.tbPTProgress", {}, 8},
        {"two soft-goods results", "SELECT COUNT(*) FROM clinical_area.tbPT_SoftGoods", {}, 2},
        {"three treatments ordered, two stored",
         "SELECT COUNT(*) FROM clinical_area.tbptlogbook l WHERE l.Quantity = 3 AND l.result = '' AND "
         "(SELECT COUNT(*) FROM clinical_area.tbPT_Modalities m WHERE m.RequestNum = l.requestnum AND m.ResultID <> '') = 2",
         {}, 1},
        {"one treatment ordered and stored",
         "SELECT COUNT(*) FROM clinical_area.tbptlogbook l WHERE l.Quantity = 1 AND l.result = 'W' AND "
         "(SELECT COUNT(*) FROM clinical_area.tbPT_Modalities m WHERE m.RequestNum = l.requestnum AND m.ResultID = '') = 1",
         {}, 1},
        {"two gym sheets due today",
         "SELECT COUNT(*) FROM clinical_area.tbPT_Gym WHERE AlertDate <= ? AND DueDate >= ?", {t, t}, 2},
        {"one gym sheet past due", "SELECT COUNT(*) FROM clinical_area.tbPT_Gym WHERE DueDate < ?", {t}, 1},
        {"four treatment-sheet dates",
         "SELECT (SELECT COUNT(*) FROM clinical_area.tbPTTreatment) + (SELECT COUNT(*) FROM clinical_area.tbPTTreatmentByMod)",
         {}, 4},
        {"the physiatrist of the modalities sheet", "SELECT COUNT(*) FROM clinical_area.tbPTByModDetails", {}, 1},
        {"two medical certificates", "SELECT COUNT(*) FROM clinical_area.tbPTMedCert", {}, 2},

        // ---- cash assessments ----
        {"five assessments", "SELECT COUNT(DISTINCT AssessmentNum) FROM billing.tbcashassessment", {}, 5},
        {"each of at least two lines",
         "SELECT COUNT(*) FROM (SELECT AssessmentNum FROM billing.tbcashassessment GROUP BY AssessmentNum "
         "HAVING COUNT(*) < 2) x",
         {}, 0},
        {"two paid", "SELECT COUNT(DISTINCT AssessmentNum) FROM billing.tbcashassessment WHERE ORNumber IS NOT NULL", {}, 2},
        {"one paid by a walk-in",
         "SELECT COUNT(DISTINCT AssessmentNum) FROM billing.tbcashassessment WHERE ORNumber IS NOT NULL AND IdNum = ?",
         {cases::SecondWalkIn}, 1},
        {"one revoked", "SELECT COUNT(DISTINCT AssessmentNum) FROM billing.tbcashassessment WHERE RevokedAt IS NOT NULL", {}, 1},
        {"one of a walk-in", "SELECT COUNT(DISTINCT AssessmentNum) FROM billing.tbcashassessment WHERE IdNum = ?",
         {cases::WalkIn}, 1},
        {"two still open",
         "SELECT COUNT(DISTINCT AssessmentNum) FROM billing.tbcashassessment WHERE ORNumber IS NULL AND RevokedAt IS NULL",
         {}, 2},

        // ---- requests of the wards ----
        {"six pending ward requests",
         "SELECT COUNT(DISTINCT RequestNum) FROM station.tbNurseCommunicationFile WHERE RecordStatus = '' AND IsCash = 0 "
         "AND HospNum <> '' AND RequestNum LIKE 'PT%'",
         {}, 6},
        {"two of them STAT",
         "SELECT COUNT(DISTINCT RequestNum) FROM station.tbNurseCommunicationFile WHERE RecordStatus = '' AND IsCash = 0 "
         "AND Priority = 'STAT'",
         {}, 2},
        {"one with a stock line",
         "SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE RecordStatus = '' AND IsCash = 0 "
         "AND RevenueID IN ('CS', 'PH') AND SearchInventory = 1 AND LocationID IS NOT NULL",
         {}, 1},
        {"one with a professional fee",
         "SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE RecordStatus = '' AND IsCash = 0 AND RevenueID = 'MD'",
         {}, 1},
        {"three charged requests",
         "SELECT COUNT(DISTINCT RequestNum) FROM station.tbNurseCommunicationFile WHERE RecordStatus = 'X'", {}, 3},
        {"one revoked request",
         "SELECT COUNT(DISTINCT RequestNum) FROM station.tbNurseCommunicationFile WHERE RecordStatus = 'R'", {}, 1},
        {"one accepted referral",
         "SELECT COUNT(*) FROM station.tbNurseCommunicationFile c JOIN clinical_area.tbPTReferral r "
         "ON r.RequestNum = c.RequestNum AND r.IdNum = c.IdNum WHERE c.RecordStatus = 'A'",
         {}, 1},
        {"four cash-communication lines under three references",
         "SELECT COUNT(*) * 10 + COUNT(DISTINCT RequestNum) FROM station.tbNurseCommunicationFile WHERE IsCash = 1", {}, 43},
        {"three pending free-typed requests", "SELECT COUNT(*) FROM station.tbNursePTRequestLink WHERE Status = 'P'", {}, 3},
        {"one of them for a visit",
         "SELECT COUNT(*) FROM station.tbNursePTRequestLink WHERE Status = 'P' AND IDNum LIKE '%B'", {}, 1},
        {"two processed free-typed requests", "SELECT COUNT(*) FROM station.tbNursePTRequestLink WHERE Status = 'X'", {}, 2},
        {"one revoked free-typed request",
         "SELECT COUNT(*) FROM station.tbNursePTRequestLink WHERE Status = 'R' AND RevokeReason IS NOT NULL", {}, 1},

        // ---- nursing and other departments ----
        {"pending orders to LB, XR, US and CT",
         "SELECT COUNT(DISTINCT RevenueID) FROM station.tbNurseLogBook WHERE RecordStatus = '' "
         "AND RevenueID IN ('LB', 'XR', 'US', 'CT')",
         {}, 4},
        {"four processed orders",
         "SELECT COUNT(*) FROM station.tbNurseLogBook WHERE RecordStatus = 'X' AND RevenueID <> 'PT'", {}, 4},
        {"two unprinted package lines",
         "SELECT COUNT(*) FROM station.tbNurseLogBook WHERE RevenueID = 'PT' AND Packageid IS NOT NULL "
         "AND RecordStatus = 'X' AND RequestPrintDate IS NULL",
         {}, 2},
        {"one printed package line",
         "SELECT COUNT(*) FROM station.tbNurseLogBook WHERE RevenueID = 'PT' AND Packageid IS NOT NULL "
         "AND RequestPrintDate IS NOT NULL",
         {}, 1},
        {"package lines carry their charged slip",
         "SELECT COUNT(*) FROM station.tbNurseLogBook n JOIN clinical_area.tbptlogbook l ON l.refnum = n.RefNum "
         "AND l.ptexamid = n.ItemID WHERE l.Source = 'P'",
         {}, 3},
        {"radiology results of five sections, two or more each",
         "SELECT COUNT(*) FROM (SELECT SectionCode FROM radiology.tbRadioResult GROUP BY SectionCode HAVING COUNT(*) >= 2) x",
         {}, 5},
        {"radiology results of four admissions", "SELECT COUNT(DISTINCT IdNum) FROM radiology.tbRadioResult", {}, 4},
        {"laboratory results of several requests", "SELECT COUNT(DISTINCT RequestNum) FROM laboratory.tbLabResult", {}, 4},
        {"heart-station results of every form", "SELECT COUNT(DISTINCT FormCode) FROM station.tbHeartStationResult", {}, 4},
        {"eight medications", "SELECT COUNT(*) FROM station.tbNurseMedication", {}, 8},
        {"three vital-sign sets of each of five admissions",
         "SELECT COUNT(*) FROM (SELECT IdNum FROM station.tbNurseVitalSigns GROUP BY IdNum HAVING COUNT(*) = 3) x", {}, 5},
        {"five nursing profiles", "SELECT COUNT(*) FROM station.tbNurseProfile", {}, 5},
        {"four discharge notices", "SELECT COUNT(*) FROM station.tbNurseDischargeNotice", {}, 4},

        // ---- logins and audit trail ----
        {"five users logged in and out yesterday",
         "SELECT COUNT(DISTINCT EmployeeID) FROM clinical_area.tbPT_UserLogin WHERE LogOutDate IS NOT NULL "
         "AND LoginDate >= ? AND LoginDate < ?",
         {t.addDays(-1), t}, 5},
        {"0001 is logged in now", "SELECT COUNT(*) FROM clinical_area.tbPT_UserLogin WHERE LogOutDate IS NULL AND EmployeeID = ?",
         {cases::ChiefTherapist}, 1},
        {"nobody else is", "SELECT COUNT(*) FROM clinical_area.tbPT_UserLogin WHERE LogOutDate IS NULL", {}, 1},
        {"logins on four days",
         "SELECT COUNT(DISTINCT SUBSTR(CAST(LoginDate AS VARCHAR(30)), 1, 10)) FROM clinical_area.tbPT_UserLogin", {}, 4},
        {"27 audit rows of the last three days",
         "SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail WHERE DeptCode = 'PT' AND TRANSDATE >= ? AND TRANSDATE < ?",
         {t.addDays(-2), t.addDays(1)}, 27},
        {"the audit trail holds nothing else", "SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail", {}, 27},
    };
}

// A counter and the keys it numbers. Next: the row holds the next value
// (one above the highest key); last given: the highest key itself.
struct CounterCheck {
    // Name shown by SCOPED_TRACE when this counter fails.
    const char* what;
    // Query reading the counter's stored value.
    const char* counter;
    // Query reading the highest key written. Where keys are text, it cuts the number from its
    // prefix or suffix and casts it.
    const char* highestKey;
    // True when the counter holds the next value to hand out (highest key + 1). False when it
    // holds the highest value already given.
    bool next;
};

// Each counter of the demo, beside the key column it numbers. Text keys are reduced to their
// number before MAX: a visit number drops its trailing B, a walk-in its leading W, a charge slip
// both its leading C and trailing P, and request numbers their two-letter prefix. The COMM counter
// appears twice, so the highest line id and the highest request number must both sit one below it.
// LOGBOOK is checked against the union of four tables because one series numbers them all. Only
// the assessment-row and medical-certificate counters hold the last value given.
const CounterCheck kCounters[] = {
    {"login", "SELECT NextValue FROM clinical_area.tbCounter WHERE CounterName = 'LOGIN'",
     "SELECT MAX(logsequence) FROM clinical_area.tbPT_UserLogin", true},
    {"audit", "SELECT NextValue FROM clinical_area.tbCounter WHERE CounterName = 'AUDIT'",
     "SELECT MAX(AuditID) FROM clinical_area.tbPT_AuditTrail", true},
    {"therapist", "SELECT NextValue FROM clinical_area.tbCounter WHERE CounterName = 'TECHNICIAN'",
     "SELECT MAX(CAST(Code AS INTEGER)) FROM clinical_area.tbcoPTTechnician", true},
    {"diagnosis", "SELECT NextValue FROM clinical_area.tbCounter WHERE CounterName = 'DIAGNOSIS'",
     "SELECT MAX(CAST(Code AS INTEGER)) FROM clinical_area.tbcoPTDiagnosis", true},
    {"note template", "SELECT NextValue FROM clinical_area.tbCounter WHERE CounterName = 'PTNOTES'",
     "SELECT MAX(CAST(Code AS INTEGER)) FROM clinical_area.tbPTNotes", true},
    {"progress", "SELECT NextValue FROM clinical_area.tbCounter WHERE CounterName = 'PROGRESS'",
     "SELECT MAX(ProgressID) FROM clinical_area.tbPTProgress", true},
    {"modality treatment", "SELECT NextValue FROM clinical_area.tbCounter WHERE CounterName = 'MODTREATMENT'",
     "SELECT MAX(TreatmentID) FROM clinical_area.tbPT_Modalities", true},
    {"hospital number", "SELECT NextValue FROM patient_data.tbCounter WHERE CounterName = 'HOSPNUM'",
     "SELECT MAX(CAST(HospNum AS BIGINT)) FROM patient_data.tbmaster", true},
    {"admission", "SELECT NextValue FROM patient_data.tbCounter WHERE CounterName = 'ADMISSION'",
     "SELECT MAX(CAST(IdNum AS BIGINT)) FROM patient_data.tbPatient", true},
    {"visit", "SELECT NextValue FROM patient_data.tbCounter WHERE CounterName = 'VISIT'",
     "SELECT MAX(CAST(SUBSTR(IdNum, 1, LENGTH(IdNum) - 1) AS BIGINT)) FROM patient_data.tbOutPatient WHERE IdNum LIKE '%B'",
     true},
    {"walk-in", "SELECT NextValue FROM patient_data.tbCounter WHERE CounterName = 'WALKIN'",
     "SELECT MAX(CAST(SUBSTR(IdNum, 2) AS BIGINT)) FROM patient_data.tbOutPatient WHERE IdNum LIKE 'W%'", true},
    {"build-file log", "SELECT NextValue FROM build_file.tbCounter WHERE CounterName = 'BUILDLOG'",
     "SELECT MAX(LogID) FROM build_file.tbBuildUpdateLog", true},
    {"ledger row", "SELECT NextValue FROM billing.tbCounter WHERE CounterName = 'CHARGE'",
     "SELECT MAX(ChargeID) FROM billing.tbBillCharges", true},
    {"ward request line", "SELECT NextValue FROM station.tbCounter WHERE CounterName = 'COMM'",
     "SELECT MAX(CommID) FROM station.tbNurseCommunicationFile", true},
    {"ward request number", "SELECT NextValue FROM station.tbCounter WHERE CounterName = 'COMM'",
     "SELECT MAX(CAST(SUBSTR(RequestNum, 4) AS BIGINT)) FROM station.tbNurseCommunicationFile", true},
    // One series numbers the orders and the results of the other departments (department code + n).
    {"order and result", "SELECT NextValue FROM station.tbCounter WHERE CounterName = 'LOGBOOK'",
     "SELECT MAX(n) FROM (SELECT CAST(SUBSTR(RequestNum, 3) AS BIGINT) AS n FROM station.tbNurseLogBook UNION ALL "
     "SELECT CAST(SUBSTR(TransNum, 3) AS BIGINT) FROM radiology.tbRadioResult WHERE TransNum <> '' UNION ALL "
     "SELECT CAST(SUBSTR(RequestNum, 3) AS BIGINT) FROM laboratory.tbLabResult UNION ALL "
     "SELECT CAST(SUBSTR(RequestNum, 3) AS BIGINT) FROM station.tbHeartStationResult) x",
     true},
    {"discharge notice", "SELECT NextValue FROM station.tbCounter WHERE CounterName = 'NOTICE'",
     "SELECT MAX(NoticeID) FROM station.tbNurseDischargeNotice", true},
    {"vital signs", "SELECT NextValue FROM station.tbCounter WHERE CounterName = 'VITAL'",
     "SELECT MAX(VitalID) FROM station.tbNurseVitalSigns", true},
    {"medication", "SELECT NextValue FROM station.tbCounter WHERE CounterName = 'MED'",
     "SELECT MAX(MedID) FROM station.tbNurseMedication", true},
    {"free-typed request", "SELECT NextValue FROM station.tbCounter WHERE CounterName = 'MANUALREQ'",
     "SELECT MAX(CAST(SUBSTR(RequestNum, 3) AS BIGINT)) FROM station.tbNursePTRequestLink", true},
    {"stock movement", "SELECT NextValue FROM inventory.tbCounter WHERE CounterName = 'STOCKCARD'",
     "SELECT MAX(MovementID) FROM inventory.tbStockCard", true},
    {"charge slip", "SELECT ChargeSlip FROM clinical_area.tbPTChargeSlip WHERE RowNo = 1",
     "SELECT MAX(CAST(SUBSTR(refnum, 2, LENGTH(refnum) - 2) AS BIGINT)) FROM clinical_area.tbptlogbook "
     "WHERE refnum LIKE 'C%P'",
     true},
    {"PT request", "SELECT Labnum FROM clinical_area.tbPTChargeSlip WHERE RowNo = 1",
     "SELECT MAX(CAST(SUBSTR(requestnum, 3) AS BIGINT)) FROM clinical_area.tbptlogbook", true},
    {"tax-registration slip, admitted", "SELECT IPDSlip FROM clinical_area.tbChargeSlipSetUp WHERE DepartmentCode = 'PT'",
     "SELECT MAX(CAST(SUBSTR(refnum, 4) AS BIGINT)) FROM clinical_area.tbptlogbook WHERE refnum LIKE 'PTI%'", true},
    {"assessment", "SELECT AssessmentNum FROM billing.tbAssessmentNum WHERE RowNo = 1",
     "SELECT MAX(CAST(SUBSTR(AssessmentNum, 3) AS BIGINT)) FROM billing.tbcashassessment", true},
    {"assessment row", "SELECT REQUESTNUM FROM billing.tbAssessmentNum WHERE RowNo = 1",
     "SELECT MAX(CAST(SUBSTR(assessnum, 3) AS BIGINT)) FROM billing.tbcashassessment", false},
    {"medical certificate", "SELECT REQUESTNUM FROM clinical_area.tbPTrequestnum WHERE RowNo = 1",
     "SELECT MAX(CAST(SUBSTR(requestnum, 3) AS BIGINT)) FROM clinical_area.tbPTMedCert", false},
    {"treatment number", "SELECT ResultID FROM clinical_area.tbpt_ResultID WHERE RowNo = 1",
     "SELECT MAX(CAST(ResultID AS BIGINT)) FROM clinical_area.tbPT_Modalities WHERE ResultID <> ''", true},
};

// Checks every counter in kCounters against its keys, then the total number of counter rows across
// the six schemas, 20 in all. A series the demo never drew from must still have its row.
void expectCountersPastTheirKeys(Connection& c)
{
    // Both queries run without parameters. Values are kept as variants first so that a missing row
    // can be told apart from a zero.
    for (const CounterCheck& k : kCounters) {
        SCOPED_TRACE(k.what);
        const QVariant counter = c.scalar(QString::fromLatin1(k.counter));
        const QVariant highest = c.scalar(QString::fromLatin1(k.highestKey));
        // ASSERT leaves this helper at the first missing row or key, so later counters go
        // unchecked until that one is fixed. Without it, toLongLong on a NULL would read 0 and
        // hide the gap.
        ASSERT_FALSE(counter.isNull()) << "no counter row";
        ASSERT_FALSE(highest.isNull()) << "no key written";
        // Example: a next-value counter whose highest key is 41 must read 42, while an
        // assessment-row or medical-certificate counter must read 41.
        EXPECT_EQ(counter.toLongLong(), highest.toLongLong() + (k.next ? 1 : 0));
    }
    // Every series of every schema has its row, also one the demo never drew from.
    EXPECT_EQ(number(c, QStringLiteral("SELECT (SELECT COUNT(*) FROM clinical_area.tbCounter) + (SELECT COUNT(*) FROM "
                                       "patient_data.tbCounter) + (SELECT COUNT(*) FROM build_file.tbCounter) + (SELECT "
                                       "COUNT(*) FROM billing.tbCounter) + (SELECT COUNT(*) FROM station.tbCounter) + "
                                       "(SELECT COUNT(*) FROM inventory.tbCounter)")),
              7 + 4 + 1 + 1 + 6 + 1);
}

// The postings as the posting procedures leave them.
void expectPostingsConsistent(Connection& c)
{
    // Each query counts rows that break one rule the posting procedures keep, so every count must
    // be zero. Each logbook line has exactly one debit ledger row agreeing on slip, item, revenue,
    // quantity, amount, date, source and patient, and each debit has its line. A line is cancelled
    // ('R') exactly when a credit exists, and that credit negates its debit no earlier than it. CS
    // and PH lines move stock out of CSR or PHA, and back when reversed. Amounts and quantities
    // are positive. A slip belongs to one admission and charges a PT exam once.
    const struct {
        const char* what;
        const char* sql;
    } broken[] = {
        {"a request without exactly one ledger charge",
         "SELECT COUNT(*) FROM clinical_area.tbptlogbook l WHERE (SELECT COUNT(*) FROM billing.tbBillCharges b "
         "WHERE b.RequestNum = l.requestnum AND b.TransType = 'D' AND b.ChargeSlip = l.refnum AND b.ItemID = l.ptexamid "
         "AND b.RevenueID = l.RevenueID AND b.Quantity = l.Quantity AND b.Amount = l.Amount AND b.TransDate = l.TransDate "
         "AND b.Source = l.Source AND b.HospNum = l.HospNum AND b.IdNum = l.IdNum AND b.PostingDept = 'PT' "
         "AND b.DoctorName IS NOT NULL AND b.ReversalOf IS NULL) <> 1"},
        {"a ledger charge without its request",
         "SELECT COUNT(*) FROM billing.tbBillCharges b WHERE b.TransType = 'D' AND NOT EXISTS "
         "(SELECT 1 FROM clinical_area.tbptlogbook l WHERE l.requestnum = b.RequestNum)"},
        {"a fee row not charged to its doctor",
         "SELECT COUNT(*) FROM billing.tbBillCharges WHERE RevenueID = 'MD' AND DoctorID <> ItemID"},
        {"a cancelled request without its reversal, or a reversal of a request not cancelled",
         "SELECT COUNT(*) FROM clinical_area.tbptlogbook l WHERE (l.ResultStatus = 'R') <> EXISTS "
         "(SELECT 1 FROM billing.tbBillCharges b WHERE b.RequestNum = l.requestnum AND b.TransType = 'C')"},
        {"a reversal that does not cancel its charge",
         "SELECT COUNT(*) FROM billing.tbBillCharges r LEFT JOIN billing.tbBillCharges c ON c.ChargeID = r.ReversalOf "
         "WHERE r.TransType = 'C' AND (c.ChargeID IS NULL OR r.Amount <> -c.Amount OR r.Quantity <> -c.Quantity "
         "OR r.TransDate < c.TransDate)"},
        {"a stock line without its movement out",
         "SELECT COUNT(*) FROM clinical_area.tbptlogbook l WHERE l.RevenueID IN ('CS', 'PH') AND NOT EXISTS "
         "(SELECT 1 FROM inventory.tbStockCard s WHERE s.RefNum = l.refnum AND s.ItemID = l.ptexamid "
         "AND s.Quantity = l.Quantity AND s.MoveKind = 'O' AND s.LocationID = (CASE l.RevenueID WHEN 'CS' THEN 'CSR' "
         "ELSE 'PHA' END))"},
        {"a movement of something that is not a stock line",
         "SELECT COUNT(*) FROM inventory.tbStockCard s WHERE NOT EXISTS (SELECT 1 FROM clinical_area.tbptlogbook l "
         "WHERE l.refnum = s.RefNum AND l.ptexamid = s.ItemID AND l.RevenueID IN ('CS', 'PH'))"},
        {"a reversed stock line without its movement back",
         "SELECT COUNT(*) FROM clinical_area.tbptlogbook l WHERE l.RevenueID IN ('CS', 'PH') AND l.ResultStatus = 'R' "
         "AND NOT EXISTS (SELECT 1 FROM inventory.tbStockCard s WHERE s.RefNum = l.refnum AND s.ItemID = l.ptexamid "
         "AND s.Quantity = -l.Quantity)"},
        {"a charge of an unknown admission or visit",
         "SELECT COUNT(*) FROM clinical_area.tbptlogbook l WHERE NOT EXISTS (SELECT 1 FROM patient_data.tbPatient p "
         "WHERE p.IdNum = l.IdNum AND p.HospNum = l.HospNum AND l.PatientType = 'I') AND NOT EXISTS (SELECT 1 FROM "
         "patient_data.tbOutPatient o WHERE o.IdNum = l.IdNum AND o.HospNum = l.HospNum AND l.PatientType = 'O')"},
        {"a charge of nothing", "SELECT COUNT(*) FROM clinical_area.tbptlogbook WHERE Amount <= 0 OR Quantity <= 0"},
        {"a charge before the stay or after billing, not posted as a late charge",
         "SELECT COUNT(*) FROM clinical_area.tbptlogbook l JOIN patient_data.tbPatient p ON p.IdNum = l.IdNum "
         "WHERE l.TransDate < p.AdmDate OR (l.Source <> 'L' AND p.BillingDate IS NOT NULL AND l.TransDate > p.BillingDate)"},
        {"a slip of two admissions",
         "SELECT COUNT(*) FROM (SELECT refnum FROM clinical_area.tbptlogbook GROUP BY refnum "
         "HAVING COUNT(DISTINCT IdNum) > 1) x"},
        {"an exam charged twice on one slip",
         "SELECT COUNT(*) FROM (SELECT refnum, ptexamid FROM clinical_area.tbptlogbook WHERE RevenueID = 'PT' "
         "GROUP BY refnum, ptexamid HAVING COUNT(*) > 1) x"},
    };
    // EXPECT rather than ASSERT, so every broken rule is reported with its label in one run.
    for (const auto& b : broken)
        EXPECT_EQ(number(c, QString::fromLatin1(b.sql)), 0) << b.what;
}

// Tests of the fixture's hospital, reached through conn(). They only read.
class TestHospital : public testkit::DbTest {
};

TEST_F(TestHospital, HoldsEveryCaseTheWindowsAreTestedOn)
{
    // One expectation per fact, so a failing run lists every count that moved, each with its
    // label.
    for (const Fact& f : testHospitalFacts())
        EXPECT_EQ(number(conn(), QString::fromLatin1(f.sql), f.params), f.expected) << f.what;
}

// Each PT exam row carries twenty-two prices: the ten room classes A to J as Rate and HMORate
// pairs, then the ICU rate and its HMO rate.
TEST_F(TestHospital, PTExamRatesDifferSoThatEveryRateRuleStepShows)
{
    QStringList columns;
    // Builds RateA, HMORateA, RateB, HMORateB and so on to HMORateJ. Once PTExamID is skipped, the
    // Rate of the n-th class sits at the even index 2n.
    for (char l = 'A'; l <= 'J'; ++l)
        columns << QStringLiteral("Rate") + QLatin1Char(l) << QStringLiteral("HMORate") + QLatin1Char(l);
    columns << QStringLiteral("IcuRate") << QStringLiteral("HMOICURATE");
    // The column list is spliced into the SELECT text. The names are fixed here, and none come
    // from the data.
    const auto rows = conn().query(QStringLiteral("SELECT PTExamID, %1 FROM build_file.tbcoPTExam").arg(columns.join(u',')));
    // All 25 exams of the build file are checked.
    ASSERT_EQ(rows.rowCount(), 25);
    for (int r = 0; r < rows.rowCount(); ++r) {
        std::vector<Money> rates;
        // Column 0 is PTExamID, so rates[0] is RateA and rates[21] is HMOICURATE.
        for (int c = 1; c < rows.columnCount(); ++c)
            rates.push_back(Money::fromVariant(rows.value(r, c)));
        // k runs from 0 to 8 and compares indices 2k and 2k+2: RateA < RateB up to RateI < RateJ,
        // nine steps in all. HMO rates are not ordered here.
        for (size_t k = 0; k + 1 < 10; ++k)
            EXPECT_LT(rates[2 * k], rates[2 * (k + 1)]) << rows.text(r, 0).toStdString() << ": rates rise from A to J";
        // After sorting, adjacent_find finds no equal neighbours only if all twenty-two prices of
        // the row differ. A rate picked by one rule step then never equals the rate of another.
        std::sort(rates.begin(), rates.end());
        EXPECT_EQ(std::adjacent_find(rates.begin(), rates.end()), rates.end()) << rows.text(r, 0).toStdString();
    }
}

TEST_F(TestHospital, PostingsLookAsThePostingProceduresLeaveThem)
{
    // The same rules that the scaled build is checked against, here on the fixture.
    expectPostingsConsistent(conn());
}

TEST_F(TestHospital, CountersLiePastEveryKeyWritten)
{
    // Besides the counters, the lowest keys show where each series starts.
    expectCountersPastTheirKeys(conn());
    // The starting points of the series, advanced past the demo's own documents.
    EXPECT_EQ(number(conn(), QStringLiteral("SELECT MIN(CAST(SUBSTR(requestnum, 3) AS BIGINT)) FROM clinical_area.tbptlogbook")),
              5001);
    // The outpatient tax-registration series reads 1, unlike the admitted one checked in
    // kCounters.
    EXPECT_EQ(number(conn(), QStringLiteral("SELECT OPDSlip FROM clinical_area.tbChargeSlipSetUp")), 1);
    // Assessment rows start at 1001, medical certificates at 41 and treatment numbers at 500. The
    // two-letter prefix is cut first where there is one.
    EXPECT_EQ(number(conn(), QStringLiteral("SELECT MIN(CAST(SUBSTR(assessnum, 3) AS BIGINT)) FROM billing.tbcashassessment")),
              1001);
    EXPECT_EQ(number(conn(), QStringLiteral("SELECT MIN(CAST(SUBSTR(requestnum, 3) AS BIGINT)) FROM clinical_area.tbPTMedCert")),
              41);
    EXPECT_EQ(number(conn(), QStringLiteral("SELECT MIN(CAST(ResultID AS BIGINT)) FROM clinical_area.tbPT_Modalities "
                                            "WHERE ResultID <> ''")),
              500);
}

// The switches the department runs with: eleven flags must read 1 and eight must read 0, and each
// failure names its column.
TEST_F(TestHospital, SwitchesAreThoseTheDepartmentRunsWith)
{
    // Flags that must be on, read from the single clinical_area hospital row.
    const auto on = conn().query(QStringLiteral(
        "SELECT IsAllowValidate, IsAllowBonzi, IsAllowDiagnosis, isAllowERRate, isAllowICURate, IsAllowHMORate, "
        "AllowToProcessFreeTypingRequest, isAllowedPTSheet, isAllowPTResultEntryNew, ActivatePNF, AllowZeroOnHand "
        "FROM clinical_area.tbHospitalInfo"));
    // Flags that must be off, read from the same row.
    const auto off = conn().query(QStringLiteral(
        "SELECT IsDirectPrint, IsOPDInpatientRate, IsInterNationalRate, IsAllowAssessmentRateG, AllowHMOSocializedPricing, "
        "IsAllowHMOPriceToAllPatients, isForBIR, AllowHospitalASocializedPricing FROM clinical_area.tbHospitalInfo"));
    // Only the "on" query is checked for exactly one row; the "off" query reads the same table.
    ASSERT_EQ(on.rowCount(), 1);
    for (int c = 0; c < on.columnCount(); ++c)
        EXPECT_EQ(on.integer(0, on.columns()[c]), 1) << on.columns()[c].toStdString();
    for (int c = 0; c < off.columnCount(); ++c)
        EXPECT_EQ(off.integer(0, off.columns()[c]), 0) << off.columns()[c].toStdString();
    // Department code 24 is the DeptCode that the people facts use for department membership.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT PasswordDeptCode FROM clinical_area.tbHospitalInfo")).toString(),
              QStringLiteral("24"));
    EXPECT_EQ(number(conn(), QStringLiteral("SELECT KeyValue FROM inventory.tbInvSwitch WHERE IDKey = '89'")), 1);
    // The patient-side hospital row: its company name, the walk-in entry flag stored as "1", and
    // the client name.
    const auto hospital = conn().query(QStringLiteral(
        "SELECT Company, Address1, TinNo, isallowwalkinentry, ClientName, PhoneNum FROM patient_data.tbHospitalInfo"));
    ASSERT_EQ(hospital.rowCount(), 1);
    EXPECT_EQ(hospital.text(0, QStringLiteral("Company")), QStringLiteral("Demo General Hospital"));
    EXPECT_EQ(hospital.text(0, QStringLiteral("isallowwalkinentry")), QStringLiteral("1"));
    // ClientName must be an empty text, not NULL. The two checks together tell the empty text
    // apart from a NULL.
    EXPECT_FALSE(hospital.isNull(0, QStringLiteral("ClientName")));
    EXPECT_EQ(hospital.text(0, QStringLiteral("ClientName")), QString());
}

// ---- builds beside the fixture's ----

demo::DemoOptions optionsOf(int scale)
{
    // Starts from the fixture's options, so the seed and reference date match the fixture build,
    // and changes only the scale.
    demo::DemoOptions o = testkit::TestDatabase::demoOptions();
    o.scale = scale;
    return o;
}

// Every row of every table, as sorted text lines; hashes of secrets left
// out unless asked for (their salt is random by design).
QStringList contents(Connection& c, bool withHashes = false)
{
    // One line per row: the table name, then the cells joined by |, so equal rows of different
    // tables stay apart.
    QStringList lines;
    for (const QString& table : existingTables(c)) {
        // Tables whose name ends in tbschemaversion are left out of the comparison.
        if (table.endsWith(QLatin1String("tbschemaversion")))
            continue;
        // No ORDER BY: row order does not matter, because all lines are sorted at the end.
        const auto rows = c.query(QStringLiteral("SELECT * FROM ") + table);
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList cells{table};
            // Columns whose name ends in hash, in any case, are dropped unless withHashes is set.
            // A NULL is written as <null> so that it differs from an empty text.
            for (int k = 0; k < rows.columnCount(); ++k)
                if (withHashes || !rows.columns()[k].endsWith(QLatin1String("hash"), Qt::CaseInsensitive))
                    cells << (rows.row(r)[size_t(k)].isNull() ? QStringLiteral("<null>") : rows.text(r, k));
            lines << cells.join(u'|');
        }
    }
    // After sorting, two builds compare equal whenever they hold the same rows, whatever order the
    // rows were written or read in.
    lines.sort();
    return lines;
}

TEST(DemoBuild, OneSeedGivesOneDatabase)
{
    // Three databases built here. The two with the same seed must match line for line. The third,
    // with the seed plus one, must differ only in its generated patients.
    testkit::TestDatabase first(false), second(false), other(false);
    demo::BuildDemoHospital(first.conn(), optionsOf(1));
    demo::BuildDemoHospital(second.conn(), optionsOf(1));
    demo::DemoOptions reseeded = optionsOf(1);
    // Only the seed changes for the third build.
    reseeded.seed += 1;
    demo::BuildDemoHospital(other.conn(), reseeded);

    // Contents without hash columns, whose salts differ between builds.
    const QStringList a = contents(first.conn());
    const QStringList b = contents(second.conn());
    // Sizes first, then the first differing line by index. ASSERT stops there, so only one
    // difference is printed.
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i].toStdString(), b[i].toStdString()) << "first difference at line " << i;
    // Another seed makes other patients, with the same fixed cases.
    const QString names = QStringLiteral("SELECT LastName || ', ' || FirstName FROM patient_data.tbmaster ORDER BY HospNum");
    // Patient names in hospital-number order. The fixed cases come first, so the first
    // FixedPatients names must agree under both seeds and the rest must not.
    auto column = [&](Connection& c) {
        QStringList out;
        const auto rows = c.query(names);
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, 0);
        return out;
    };
    const QStringList mine = column(first.conn()), theirs = column(other.conn());
    ASSERT_EQ(mine.size(), theirs.size());
    EXPECT_EQ(mine.mid(0, cases::FixedPatients), theirs.mid(0, cases::FixedPatients));
    // Any difference among the generated names passes, because the whole tail is compared as one
    // list.
    EXPECT_NE(mine.mid(cases::FixedPatients), theirs.mid(cases::FixedPatients));
}

// At scale 1, each exact count is the test hospital's fixed rows plus the rows one scale unit
// adds. For patients that is cases::FixedPatients + 1000, split into 550 admissions, 350 visits
// and 100 walk-ins.
TEST(DemoBuild, AScaleUnitAddsAThousandPatientsAndTheirActivity)
{
    testkit::TestDatabase db(false);
    Connection& c = db.conn();
    // A scale-1 build of its own, separate from the fixture database.
    demo::BuildDemoHospital(c, optionsOf(1));
    // Reference date for the date-span checks below.
    const QDate t = today();

    const struct {
        const char* what;
        const char* sql;
        // Rows of the test hospital, and rows added by one scale unit.
        long long fixed, perUnit;
    } exact[] = {
        {"patients", "SELECT COUNT(*) FROM patient_data.tbmaster", cases::FixedPatients, 1000},
        {"admissions (55 %)", "SELECT COUNT(*) FROM patient_data.tbPatient", 26, 550},
        {"visits (35 %)", "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE IdNum LIKE '%B'", 16, 350},
        {"walk-ins (10 %)", "SELECT COUNT(*) FROM patient_data.tbmaster WHERE IsWalkIn = 1", 2, 100},
        {"rehab notes", "SELECT COUNT(*) FROM clinical_area.tbPTRehabNotes", 6, 750},
        {"progress rows", "SELECT COUNT(*) FROM clinical_area.tbPTProgress", 8, 1000},
        {"soft goods", "SELECT COUNT(*) FROM clinical_area.tbPT_SoftGoods", 2, 100},
        {"modalities requests", "SELECT COUNT(DISTINCT RequestNum) FROM clinical_area.tbPT_Modalities", 2, 100},
        {"gym sheets", "SELECT COUNT(*) FROM clinical_area.tbPT_Gym", 3, 100},
        {"treatment-sheet dates",
         "SELECT (SELECT COUNT(*) FROM clinical_area.tbPTTreatment) + (SELECT COUNT(*) FROM clinical_area.tbPTTreatmentByMod)",
         4, 200},
        {"medical certificates", "SELECT COUNT(*) FROM clinical_area.tbPTMedCert", 2, 50},
        {"vital-sign sets", "SELECT COUNT(*) FROM station.tbNurseVitalSigns", 15, 500},
        {"discharge notices", "SELECT COUNT(*) FROM station.tbNurseDischargeNotice", 4, 30},
        {"logins", "SELECT COUNT(*) FROM clinical_area.tbPT_UserLogin", 11, 200},
        {"results of other departments",
         "SELECT (SELECT COUNT(*) FROM radiology.tbRadioResult) + (SELECT COUNT(DISTINCT RequestNum) FROM "
         "laboratory.tbLabResult) + (SELECT COUNT(*) FROM station.tbHeartStationResult)",
         24, 400},
        {"orders", "SELECT COUNT(*) FROM station.tbNurseLogBook WHERE Packageid IS NULL", 8, 200},
        {"free-typed requests", "SELECT COUNT(*) FROM station.tbNursePTRequestLink", 6, 20},
    };
    // Scale 1 makes each expected total fixed + perUnit; for example, rehab notes are 6 + 750 =
    // 756.
    for (const auto& e : exact)
        EXPECT_EQ(number(c, QString::fromLatin1(e.sql)), e.fixed + e.perUnit) << e.what;

    // Totals that the test only bounds from below: the fixed rows plus at least the per-unit
    // share.
    const struct {
        const char* what;
        const char* sql;
        long long atLeast;
    } minimum[] = {
        {"PT lines", "SELECT COUNT(*) FROM clinical_area.tbptlogbook", 37 + 3000},
        {"assessment lines", "SELECT COUNT(*) FROM billing.tbcashassessment", 10 + 300},
        {"audit rows", "SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail", 27 + 2000},
        {"ward-request lines", "SELECT COUNT(*) FROM station.tbNurseCommunicationFile", 20 + 50},
    };
    for (const auto& m : minimum)
        EXPECT_GE(number(c, QString::fromLatin1(m.sql)), m.atLeast) << m.what;
    // PT lines are also capped at 3,040, at most three above the 3,037 floor.
    EXPECT_LE(number(c, QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbptlogbook")), 37 + 3000 + 3);

    // About one patient in twenty is still in the hospital at the reference date.
    const long long open = number(c, QStringLiteral("SELECT (SELECT COUNT(*) FROM patient_data.tbPatient WHERE DcrDate IS NULL "
                                                    "AND BillingDate IS NULL) + (SELECT COUNT(*) FROM patient_data.tbOutPatient "
                                                    "WHERE DcrDate IS NULL)"));
    // Open stays are admissions neither discharged nor billed, plus visits not discharged. The
    // count must lie strictly between 50 and 120.
    EXPECT_GT(open, 30 + 20);
    EXPECT_LT(open, 30 + 90);
    // Stays spread over the two years before the reference date, and none after it.
    const auto span = c.query(QStringLiteral("SELECT MIN(AdmDate), MAX(AdmDate) FROM patient_data.tbPatient"));
    // The earliest admission falls between 731 and 600 days before t, so stays start about two
    // years back. The latest admission is not after t.
    EXPECT_GE(span.dateTime(0, span.columns()[0]).date(), t.addDays(-731));
    EXPECT_LE(span.dateTime(0, span.columns()[0]).date(), t.addDays(-600));
    EXPECT_LE(span.dateTime(0, span.columns()[1]).date(), t);
    // No PT line is dated later than the day after t.
    EXPECT_EQ(number(c, QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbptlogbook WHERE TransDate > ?"), {t.addDays(1)}),
              0);
    // The month of the reference date has its share of PT charges.
    EXPECT_GT(number(c, QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE RevenueID = 'PT' AND TransDate >= ?"),
                     {QDate(t.year(), t.month(), 1)}),
              30);

    // The posting rules and counters must hold for generated activity too, not only for the fixed
    // cases.
    expectPostingsConsistent(c);
    expectCountersPastTheirKeys(c);
}

// The builder sorts its plans in batches: the data does not depend on how
// many rows a batch holds, from three (every sort merges hundreds of runs) to
// all of them at once.
TEST(DemoBuild, TinyBatchesGiveTheDataOfOneBatch)
{
    // Two scale-1 builds that differ only in batchRows: 3 rows per batch against one billion, so
    // that one batch takes every row.
    testkit::TestDatabase tiny(false), whole(false);
    demo::DemoOptions small = optionsOf(1), one = optionsOf(1);
    small.batchRows = 3;
    one.batchRows = 1'000'000'000;
    demo::BuildDemoHospital(tiny.conn(), small);
    demo::BuildDemoHospital(whole.conn(), one);
    // Compared without hash columns, line for line, stopping at the first difference.
    const QStringList a = contents(tiny.conn());
    const QStringList b = contents(whole.conn());
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i].toStdString(), b[i].toStdString()) << "first difference at line " << i;
}

// The build tells how it goes: each part as it begins, in the order they
// run, then counts within the long ones, then "done".
TEST(DemoBuild, ProgressNamesEachPartAndCountsWithinThem)
{
    testkit::TestDatabase db(false);
    demo::DemoOptions o = optionsOf(2);
    // With progressSeconds set to 0, the callback collects the lines the build reports.
    o.progressSeconds = 0;
    QStringList lines;
    // The callback appends each line it is given, in the order given.
    o.progress = [&](const QString& line) { lines << line; };
    demo::BuildDemoHospital(db.conn(), o);

    // A line is "[ n s] part", optionally followed by ": done of total (p%)" with comma-grouped
    // counts. Part names hold only lowercase letters, spaces and apostrophes.
    const QRegularExpression shape(QStringLiteral(R"(^\[ *\d+ s\] ([a-z' ]+)(: ([\d,]+) of ([\d,]+) \((\d+)%\))?$)"));
    QStringList parts;
    for (const QString& line : lines) {
        const auto m = shape.match(line);
        // Every line must have this shape; one that does not fails at once and prints its text.
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        // Group 2 is the whole count suffix. A line without it announces a part, and those lines
        // are collected in order.
        if (m.captured(2).isEmpty())
            parts << m.captured(1);
    }
    // The parts in the order they run, ending with "done". At scale 2, the count lines below come
    // from the first stored batch of patients and from the per-unit parts.
    EXPECT_EQ(parts, (QStringList{QStringLiteral("settings"), QStringLiteral("people"), QStringLiteral("code tables"),
                                  QStringLiteral("price lists"), QStringLiteral("exam catalogues"),
                                  QStringLiteral("inventory"), QStringLiteral("patients"), QStringLiteral("charge slips"),
                                  QStringLiteral("ward requests"), QStringLiteral("therapy results"),
                                  QStringLiteral("postings"), QStringLiteral("cash assessments"), QStringLiteral("nursing"),
                                  QStringLiteral("other departments' results"), QStringLiteral("logs"),
                                  QStringLiteral("counters"), QStringLiteral("done")}));
    // 2,000 generated patients, stored 1,024 at a time; the two scale units of a per-unit part.
    for (const char* count : {"] patients: 1,024 of 2,000 (51%)", "] nursing: 1 of 2 (50%)",
                              "] ward requests: 1 of 2 (50%)"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(QLatin1String(count)); }))
            << count << "\n" << lines.join(u'\n').toStdString();
}

// With no patient count, the scale is used as given. Otherwise the scale is the number of patients
// beyond cases::FixedPatients in whole thousands, rounded up. FixedPatients + 1 and + 1000 both
// give 1, + 1001 gives 2, and 100000 gives 100 whatever scale was set. A count at or below the
// fixed patients gives 0.
TEST(DemoBuild, PatientsOptionChoosesTheScale)
{
    const struct {
        // The scale set, the patient count set, and the scale that EffectiveScale must choose.
        int scale, patients, expected;
    } table[] = {
        {3, 0, 3},        // no patient count: the scale as given
        {0, 1, 0},        // fewer than the test hospital holds
        {0, cases::FixedPatients, 0},
        {0, cases::FixedPatients + 1, 1},
        {0, cases::FixedPatients + 1000, 1},
        {0, cases::FixedPatients + 1001, 2},
        {7, 100000, 100}, // the patient count wins over the scale
    };
    for (const auto& k : table) {
        // Default options with only the scale and patient count set.
        demo::DemoOptions o;
        o.scale = k.scale;
        o.patients = k.patients;
        // Failures print the scale and patient count of the row.
        EXPECT_EQ(demo::EffectiveScale(o), k.expected) << k.scale << " / " << k.patients;
    }
}

// Sets a distinct login password, access code and gate password. Each stored hash is then checked
// against its own secret and against the others, so a hash stored in the wrong column, or made
// from the wrong secret, fails.
TEST(DemoBuild, SecretsAreStoredOnlyAsTheirHashes)
{
    testkit::TestDatabase db(false);
    Connection& c = db.conn();
    // The fixture's options, with the three secrets and the client name replaced.
    demo::DemoOptions o = testkit::TestDatabase::demoOptions();
    o.loginPassword = QStringLiteral("Kx7-login-demo");
    o.accessCode = QStringLiteral("AC-80417");
    o.gatePassword = QStringLiteral("gate-Qw3");
    o.clientName = QStringLiteral("DOV");
    demo::BuildDemoHospital(c, o);

    // Both secrets of every employee, as stored hashes.
    const auto employees = c.query(QStringLiteral("SELECT employeeid, PasswordHash, AccessCodeHash FROM password.tbpasswordmain"));
    // Eight employee rows, each hashed from the same demo login password and access code.
    ASSERT_EQ(employees.rowCount(), 8);
    for (int r = 0; r < employees.rowCount(); ++r) {
        // Failures name the employee whose hashes are checked.
        SCOPED_TRACE(employees.text(r, 0).toStdString());
        const QString password = employees.text(r, 1), access = employees.text(r, 2);
        EXPECT_TRUE(VerifySecret(password, o.loginPassword));
        EXPECT_FALSE(VerifySecret(password, o.accessCode));
        EXPECT_TRUE(VerifySecret(access, o.accessCode));
        EXPECT_FALSE(VerifySecret(access, o.loginPassword));
    }
    // The gate password's hash sits beside the client name on the patient-side hospital row.
    const auto hospital = c.query(QStringLiteral("SELECT ClientName, OPDPasswordHash FROM patient_data.tbHospitalInfo"));
    // The client name is stored as given, in clear.
    EXPECT_EQ(hospital.text(0, 0), QStringLiteral("DOV"));
    // The gate's hash is of the password alone (frmAccess checks the site name in front).
    EXPECT_TRUE(VerifySecret(hospital.text(0, 1), o.gatePassword));
    // A hash of the site name joined to the password must not verify.
    EXPECT_FALSE(VerifySecret(hospital.text(0, 1), QStringLiteral("DOV") + o.gatePassword));

    // No cell of any table, hashes included, holds a secret in clear.
    for (const QString& line : contents(c, true))
        for (const QString& secret : {o.loginPassword, o.accessCode, o.gatePassword})
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}

} // namespace
