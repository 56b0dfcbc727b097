#pragma once
// CLINICAL_AREA: the department's patient lists and result lists. Texts are
// trimmed; a name, hospital number or admission number filters by prefix
// (letters in either case, "%" and "_" taken literally).
#include "his/db/Connection.h"
#include "his/db/ListPages.h"

namespace his::db::clinical_area {

// The most rows sp_Get_RehabMeds returns; the patient list tells the user
// when a search reaches it.
inline constexpr int RehabMedsRowLimit = 1000;

// The patient list. Kind "A" or "I": admissions; "O": out-patient visits
// (walk-in registrations left out); any other kind is refused. With all
// three texts empty: the current patients (not discharged, or billed in the
// last 30 days by the server's clock); otherwise every admission or visit
// whose patient's last name, hospital number and ID start with the texts
// given. Columns "Hospital #", "Admission #", "Patient Name" ("LAST, FIRST
// MIDDLE"), "admission date", "Billing Date", "Status", "Discharge Date".
// Status: "BILLED" (billing date set), else "CASH BASIS" (an admission whose
// OkeyPT is 0) or "SELF PAY" (a visit on the patient's personal account),
// else "OKAY". By name, newest first within a name; at most
// RehabMedsRowLimit rows.
RowSet sp_Get_RehabMeds(Connection& conn, const QString& kind, const QString& lastName, const QString& hospNum,
                        const QString& idNum);
// The same as its statement (his/db/ListPages.h), for the patient list to
// read as it shows it.
ListStatement PatientListRows(Connection& conn, const QString& kind, const QString& lastName, const QString& hospNum,
                              const QString& idNum);

// The current patients of a kind ("A" admissions, "O" visits), as the
// patient list gives them with empty texts. Columns "HospNum", "IdNum",
// "PatientName", "AdmDate".
RowSet sp_Get_PTPatient(Connection& conn, const QString& type);
// The same list narrowed by one text: `by` "1" the last name, any other the
// hospital number; an empty text gives the current patients.
RowSet sp_Get_PTPatient2(Connection& conn, const QString& type, const QString& by, const QString& text);

// Request rows: one PT request (a posted rehab-note procedure, not
// cancelled) per row, newest first. Columns, in order: "PATIENT NAME",
// "HOSP #", "PROCEDURE", "ADM #", "CODE", "TRANS DATE", "REF #",
// "REQUEST #", "RESULT DATE".

// Each list below whose rows grow with the hospital is also given as its
// statement (his/db/ListPages.h), for a window to read as it shows it.

// Requests still waiting for their note, of patients whose last name starts
// with `search` (all when empty). `mode` "1" is the entry list.
RowSet sp_Get_AllPT_Patient(Connection& conn, const QString& mode, const QString& search);
ListStatement WaitingRequests(const Connection& conn, const QString& search);
// Requests whose note is written, by last-name prefix.
RowSet sp_Search_PTPatientWithResult(Connection& conn, const QString& name, const QString& mode);
ListStatement RequestsWithResult(const Connection& conn, const QString& name);
// The newest request with a written note of each admission or visit, by
// last-name prefix.
RowSet sp_Get_SearchWithResult(Connection& conn, const QString& name);
ListStatement NewestResultOfEachAdmission(const Connection& conn, const QString& name);
// The requests with a written note of one admission or visit.
RowSet sp_Get_AllPTPatientWithResult(Connection& conn, const QString& idNum);

// The patient master by last-name prefix, walk-ins included, by name.
// Columns "HOSP. #", "PATIENT NAME", "BIRTH DATE", "AGE" (whole years at the
// server's date, Null without a birth date), "SEX".
RowSet sp_Get_SearchPTPatient(Connection& conn, const QString& name);
// The same read as a list shows it (his/db/ListPages.h).
std::unique_ptr<platform::RowSource> SearchPTPatientAsShown(Connection& conn, const QString& name);

// Pending cash communications (ward lines marked as cash), newest first.
// Columns "REFERENCE", "PATIENT NAME", "CODE", "PROCEDURE", "AMOUNT".
RowSet sp_Get_PTCashList(Connection& conn);
// The pending cash communications of the patients whose last name starts
// with `search` (or, with a comma, whose whole name does; every typed
// character searches as itself); the columns of sp_Get_PTCashList.
RowSet sp_Get_SearchPTCashList(Connection& conn, const QString& search);
// The pending lines of one cash communication, in the order they were
// requested. Columns "CODE", "EXAMINATION", "QTY" (no trailing zeros),
// "PRICE", "AMOUNT" (both "0.00"), all as text.
RowSet sp_Get_PTCashListInfo(Connection& conn, const QString& reference);
// The patient master of a hospital number: "LastName", "FirstName",
// "MiddleName", "Age" (whole years at the server's date, Null without a birth
// date), "Sex", "civilstatusid" and its text "CivilStatus". No row for an
// unknown number.
RowSet sp_GetPTCashInfo(Connection& conn, const QString& hospNum);

// Patients a cash assessment or a cash communication may be charged to, by
// last-name prefix (a text with a comma, "LAST, FIRST", must begin the whole
// name "LAST, FIRST MIDDLE"). Kind "1"
// open admissions, "2" open out-patient visits, "3" walk-ins not yet
// discharged. Columns, in order: "HOSP. #", "IdNum", "PATIENT NAME",
// "ADM. DATE", "DoctorID", "Doctor" (the attending or visit doctor, else the
// department's physiatrist "295").
RowSet sp_Get_PTCashPatient(Connection& conn, const QString& name, const QString& kind);
ListStatement CashPatients(const Connection& conn, const QString& name, const QString& kind);

} // namespace his::db::clinical_area

namespace his::db::station {

// The charge-memo code of an item's revenue: a PT exam's is that of "PT", a
// doctor's that of "MD", a medicine's "PH", a supply's "CS", an
// other-revenue item's its own revenue's, a revenue code's its own. Column
// "CMcode"; no row for an unknown code.
RowSet sp_GetPt_ArCode(Connection& conn, const QString& itemId);

} // namespace his::db::station
