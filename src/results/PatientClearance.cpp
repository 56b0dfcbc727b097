/*
 * Wraps the discharge-clearance steps on the program's shared connection. The pending-request
 * lookup reports whether any row came back, ClearanceAuditText builds the audit text, and the
 * clearance runs the clearing procedure and the audit-log write inside one transaction call.
 */
#include "results/PatientClearance.h"
#include "results/ResultsSupport.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/DischargeNotices.h"
#include "his/db/procedures/radiology/PendingRequests.h"
#include "shared/userlog/clsGlobal.h"

namespace results {

QString PendingRequestsMessage()
{
    return QStringLiteral("The patient still have pending requests. "
                          "Please process the requests before clearing the patient for discharge.");
}

bool HasPendingRequests(const QString& idNum, const QString& deptCode)
{
    // Any returned row counts as pending.
    return !his::db::radiology::spRadio_PendingRequestPatient(shared::ProgramConnection(), idNum, deptCode).isEmpty();
}

QString ClearanceAuditText(const QString& lastName, const QString& firstName)
{
    return QStringLiteral("Clear Patient for Discharge : ") + lastName + QStringLiteral(", ") + firstName;
}

void ClearPatientForDischarge(const Clearance& c)
{
    his::db::Connection& conn = shared::ProgramConnection();
    // Both steps run inside one transaction callback. An exception from either one leaves the
    // callback and passes on to the caller.
    conn.transaction([&] {
        his::db::clinical_area::spPT_ClearPatientForDischarge(conn, c.IdNum, c.EmployeeCode, c.Remarks);
        shared::objGlobal().SaveAuditTrail_UserLogFile(QStringLiteral("PT"), c.AuditEmployee, c.AuditText);
    });
}

} // namespace results
