#pragma once
// Clearing a patient for discharge, without widgets: the pending-request
// check the notice list makes at Select, and the clearance the clearance
// window saves. Both run on the program's connection (cnSQL).
#include <QString>

namespace results {

// The message of a patient who still has pending requests (information
// icon, no title of its own).
QString PendingRequestsMessage();

// Whether a request of the admission to the department is still pending.
// Database errors pass to the caller.
bool HasPendingRequests(const QString& idNum, const QString& deptCode);

// The audit text of a clearance: "Clear Patient for Discharge : " + the
// last name + ", " + the first name, as the window's boxes hold them.
QString ClearanceAuditText(const QString& lastName, const QString& firstName);

struct Clearance {
    QString IdNum;          // the admission to clear
    QString EmployeeCode;   // who clears it
    QString Remarks;        // stored as typed
    QString AuditEmployee;  // who the audit entry names
    QString AuditText;
};

// Clears the admission and writes its audit entry in one transaction: both
// land or neither does. The pending requests are checked again inside it,
// so a request that arrived since the notice was selected refuses the
// clearance. Refusals raise his::db::clinical_area::ClearanceRefused,
// failures his::db::DbError; nothing is written then.
void ClearPatientForDischarge(const Clearance& clearance);

} // namespace results
