#pragma once
// The fixed cases of the demo hospital: the same keys at every scale and for
// every seed, so that tests and benchmarks can name the patient, user or
// item that shows the case they need. Generated (scale) rows come after them.
namespace his::db::demo::cases {

// ---- employees (password.tbpasswordmain) ----
// The rights catalogue (clinical_area.tbPT_UserSettings) holds codes 1 … 13,
// all active, and code 14, inactive.
inline constexpr const char* InactiveRightCode = "14";
inline constexpr const char* ChiefTherapist = "0001";   // every right
inline constexpr const char* StaffTherapist = "0002";   // |3|4|6|7|12|13
inline constexpr const char* AssessmentClerk = "0003";  // |1|2
inline constexpr const char* ChargeClerk = "0004";      // |3|8|9|10
inline constexpr const char* NoRightsMember = "0005";   // department member, rights ''
inline constexpr const char* InactiveEmployee = "0006"; // Status I
inline constexpr const char* OtherDeptEmployee = "0007"; // active, member of department 12 only
inline constexpr const char* NoSavedRightsMember = "0008"; // department member, no saved-rights row; last name O'NEIL

// ---- doctors (build_file.tbCoDoctor) ----
inline constexpr const char* DefaultPhysiatrist = "295";
inline constexpr const char* SecondPhysiatrist = "296";
inline constexpr const char* Cardiologist = "301";
inline constexpr const char* Radiologist = "302";
inline constexpr const char* Sonologist = "303";
inline constexpr const char* Pathologist = "304";
inline constexpr const char* ApostropheDoctor = "313"; // D'ANGELO

// ---- PT exams (build_file.tbcoPTExam): 1001 … 1025 ----
inline constexpr const char* RestrictedExam = "1016"; // Unrestricted 0
inline constexpr const char* OpenPriceExam = "1017";  // Fixrate N
inline constexpr const char* InactiveExam = "1018";   // Status I
inline constexpr const char* SoftGoodsExam = "1019";  // ResultForm S (also 1020)
inline constexpr const char* ModalitiesExam = "1021"; // ResultForm M (also 1022)
inline constexpr const char* GymExam = "1023";        // ResultForm G (also 1024)

// ---- inventory (inventory.tbInvMaster): MED001 … MED015, SUP001 … SUP015 ----
inline constexpr const char* ZeroOnHandItem = "MED013";   // on-hand 0
inline constexpr const char* HalfOnHandItem = "MED014";   // on-hand 0.5
inline constexpr const char* NegativeOnHandItem = "SUP013"; // on-hand -1
inline constexpr const char* NoOnHandRowItem = "SUP014";  // no tbinvent row
inline constexpr const char* RestrictedItem = "MED015";   // Unrestricted 0
inline constexpr const char* PnfCheckItem = "MED010";     // IsPNF 0 in a covered classification (also MED011, MED012)

// ---- admissions (patient_data.tbPatient); patient n has hospital number n, 7 digits ----
inline constexpr const char* OpenWardA = "100001"; // classes A … G: 100001 … 100007 (hospital numbers 0000001 … 0000007)
inline constexpr const char* OpenWardB = "100002";
inline constexpr const char* OpenWardC = "100003";
inline constexpr const char* OpenWardD = "100004";
inline constexpr const char* OpenWardE = "100005";
inline constexpr const char* OpenWardF = "100006";
inline constexpr const char* OpenWardG = "100007";
inline constexpr const char* ResultsToRecord = OpenWardG; // today: soft goods, modalities ×3, gym, nothing recorded
inline constexpr const char* OpenClassH = "100008"; // priced 0.00 under the demo's switches
inline constexpr const char* OpenClassJ = "100009";
inline constexpr const char* OpenHmo = "100010";
inline constexpr const char* OpenIcu = "100011";
inline constexpr const char* OpenPicu = "100012";
inline constexpr const char* CashBasis = "100013";          // OkeyPT 0
inline constexpr const char* BilledLateCharges = "100014";  // billed, Latecharges 1, one late charge posted
inline constexpr const char* BilledClosed = "100015";       // billed, Latecharges 0
inline constexpr const char* ClearedByPT = "100016";        // newest notice cleared (an older one is not)
inline constexpr const char* UnclearedNotice = "100017";    // notice, nothing pending
inline constexpr const char* NoticeWithPending = "100018";  // notice and a pending PT ward request
inline constexpr const char* NoDiagnosis = "100019";        // PTDiagnosisID Null
inline constexpr const char* DiagnosisOthers = "100020";    // "00" with free text
inline constexpr const char* PhicMember = "100021";
inline constexpr const char* ApostropheName = "100022";     // patient 0000022, last name O'NEILL
inline constexpr const char* NullMiddleName = "100023";     // patient 0000023
inline constexpr const char* Discharged = "100024";         // discharged 40 days ago, Latecharges Null; results
inline constexpr const char* OpenNur = "100025";            // station NUR (an ICU station)

// ---- out-patient visits (patient_data.tbOutPatient); patients 0000026 … 0000040 ----
inline constexpr const char* CompanyVisit = "200001B";
inline constexpr const char* PersonalVisit = "200002B"; // AccountNum = HospNum, Varnesk 0
inline constexpr const char* ErHmoVisit = "200003B";    // ERNum digits, HMO account
inline constexpr const char* BilledVisit = "200004B";
inline constexpr const char* HmoVisit = "200005B";

// ---- earlier confinements of patient 0000001 (OpenWardA), both closed ----
inline constexpr const char* EarlierAdmission = "100026"; // a year ago: medications, x-ray, ultrasound and CT results
inline constexpr const char* EarlierVisit = "200016B";    // half a year ago

// ---- walk-ins (tbmaster.IsWalkIn 1); patients 0000041, 0000042 ----
inline constexpr const char* WalkIn = "W0000001";
inline constexpr const char* SecondWalkIn = "W0000002";

inline constexpr const char* ApostrophePatient = "0000022";
inline constexpr const char* NullMiddlePatient = "0000023";

// ---- documents ----
inline constexpr const char* FirstChargeSlip = "C1001P";      // the first of the demo's own slips
inline constexpr const char* LateChargeSlip = "C01009P";      // receivable form, Source L
inline constexpr const char* TaxRegistrationSlip = "PTI00000001";
inline constexpr int FixedPatients = 42;                      // patients of the test hospital (scale 0)

} // namespace his::db::demo::cases
