#pragma once
// CLINICAL_AREA: the discharge notices the nursing stations send
// (station.tbNurseDischargeNotice) and the department's clearance of a
// patient for discharge. An admission may have several notices; its newest
// (latest noticedate, then highest NoticeID) is the one that counts, for
// the list, the clearance and the patient list's "already cleared" check.
#include "his/db/Connection.h"

namespace his::db::clinical_area {

// The newest notice of each admission not yet discharged, cleared or not,
// oldest notice first. Columns PatientName ("LAST, FIRST MIDDLE"), RoomID,
// IdNum, DischargeNurse, noticedate, ClearDate (the department's clearance
// date; Null while not cleared).
RowSet spPT_LoadDischargeNotice(Connection& conn);

// The newest notice of one admission with its patient and clearance; no row
// when the admission has no notice. Columns LastName, FirstName,
// MiddleName, HospNum, IdNum, AdmDate, Doctor (the notice's, else the
// attending doctor "DR. FIRST LAST"), RoomID, noticedate, OrderedDate,
// DischargeNurse, Remarks, UserID (who cleared), ClearDate, ClearRemarks.
RowSet spPT_LoadDischargeNoticePatient(Connection& conn, const QString& IdNum);

// Why a clearance was refused; nothing was written.
class ClearanceRefused : public DbError {
public:
    enum class Reason {
        NoAdmission,     // the admission number is empty
        NoNotice,        // the admission has no discharge notice
        AlreadyCleared,  // its newest notice was cleared before
        PendingRequests  // a request to the department is still pending
    };
    ClearanceRefused(Reason reason, const QString& message) : DbError(message), m_reason(reason) {}
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// Clears the admission for discharge: its newest notice gets PTClearDate
// (the server's time), PTClearBy and PTClearRemarks (stored as given). In
// one transaction, joining the caller's (so the caller's audit entry lands
// with it). Refused with ClearanceRefused when the number is empty, the
// admission has no notice, the notice is already cleared, or
// radiology.spRadio_PendingRequestPatient finds a request of the admission
// to the department "PT" pending at this moment; refused with
// his::db::SaveRefused (his/db/SaveChecks.h) when the admission is no
// longer on the list of notices, discharged or removed at another
// workstation since the window read it.
void spPT_ClearPatientForDischarge(Connection& conn, const QString& IdNum, const QString& EmployeeID,
                                   const QString& ClearRemarks);

// The notices sent today (by the server's date), newest notice of each
// admission, cleared or not, oldest first; the columns of
// spPT_LoadDischargeNotice.
RowSet spPTComDisplayDischarges(Connection& conn);

namespace detail {
// The condition that the notice under `alias` is the newest of its admission.
QString NewestNotice(const QString& alias);
} // namespace detail

} // namespace his::db::clinical_area
