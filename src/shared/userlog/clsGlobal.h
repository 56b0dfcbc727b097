#pragma once
// clsGlobal: the audit trail writer. One process-wide instance, objGlobal().
#include <QString>

namespace his::db { class Connection; }

namespace shared {

// One audit row: department (always "PT" from this program), employee (the
// validated user where the action passed the access-code dialog, else the
// logged-in user), and what was done with its patient or document.
struct AuditTrailEntry {
    QString department;
    QString employee;
    QString remarks;
};

class clsGlobal {
public:
    // Writes one AuditTrailEntry on cnSQL; joins a transaction the caller
    // has open on it. Remarks reach the database exactly as given.
    void SaveAuditTrail_UserLogFile(const QString& strDeptID, const QString& strEmployeeCode,
                                    const QString& StrRemarks);
    void SaveAuditTrail_UserLogFile(const AuditTrailEntry& entry)
    {
        SaveAuditTrail_UserLogFile(entry.department, entry.employee, entry.remarks);
    }
};

clsGlobal& objGlobal();

} // namespace shared
