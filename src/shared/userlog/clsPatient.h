#pragma once
// clsPatient: the user log (Update_LogFile) and the account of the chosen
// out-patient visit (PatientsAccount). Two process-wide instances:
// objPatient() for the account, objPatientLog() for every log remark.
#include <QString>

namespace his::db { class Connection; }

namespace shared {

class clsPatient {
public:
    // Looks up the account of the visit strCurrentIdNum on the login
    // connection; sets strPatientsAccount ("" when the visit has none).
    // strAdmission is the ID its caller has just made current.
    void PatientsAccount(const QString& strAdmission);
    const QString& strPatientsAccount() const { return m_strPatientsAccount; }
    void setStrPatientsAccount(const QString& value) { m_strPatientsAccount = value; }

    // Appends StrRemarks (one LogRemark) to the Remarks of the employee's
    // open login record, on cnLog. The read and the write are one short
    // transaction, so two sessions of one employee lose nothing. With no
    // open record the remark goes unrecorded. Database errors pass to the
    // caller.
    void Update_LogFile(const QString& strEmployeeCode, const QString& StrRemarks);
    // The same on a given connection.
    static void Update_LogFile(his::db::Connection& cnLog, const QString& strEmployeeCode, const QString& StrRemarks);

private:
    QString m_strPatientsAccount;
};

clsPatient& objPatient();
clsPatient& objPatientLog();

// Ends the user's login record: appends "Exit program;" and closes the open
// row (the last thing the program writes to the user log).
void LogOut_UserLogFile(his::db::Connection& cnLog, const QString& strEmployeeCode);

} // namespace shared
