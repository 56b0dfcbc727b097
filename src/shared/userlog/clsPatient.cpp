/*
 * Keeps the current visit's account number and appends action remarks to the user's open login
 * record. PatientsAccount reads AccountNum for the current ID into the instance. Update_LogFile
 * reads the open login row's Remarks under a row lock and writes them back, extended, through
 * sp_PT_UpdateLogRemarks. LogOut_UserLogFile appends the exit remark and then closes the row.
 */
#include "shared/userlog/clsPatient.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "shared/ProgramValues.h"
#include "shared/userlog/LogRemark.h"

namespace shared {

namespace {
// Turns a missing connection into a DbError, so each caller can go on with a reference.
his::db::Connection& required(his::db::Connection* conn)
{
    if (!conn)
        throw his::db::DbError(QStringLiteral("The program is not logged in to the database."));
    return *conn;
}
} // namespace

void clsPatient::PatientsAccount(const QString& strAdmission)
{
    // The visit looked up is Values().strCurrentIdNum, trimmed, never the argument.
    Q_UNUSED(strAdmission);  // the caller has made it strCurrentIdNum already
    his::db::Connection& conn = required(Values().cnSQL);
    const auto rs = conn.query(QStringLiteral("SELECT AccountNum FROM patient_data.tbOutPatient WHERE IdNum = ?"),
                               {Values().strCurrentIdNum.trimmed()});
    // A visit with no row empties the account instead of keeping the previous patient's.
    if (!rs.isEmpty())
        m_strPatientsAccount = rs.text(0, QStringLiteral("AccountNum"));
    else
        m_strPatientsAccount.clear();
}

void clsPatient::Update_LogFile(const QString& strEmployeeCode, const QString& StrRemarks)
{
    Update_LogFile(required(Values().cnLog), strEmployeeCode, StrRemarks);
}

void clsPatient::Update_LogFile(his::db::Connection& cnLog, const QString& strEmployeeCode, const QString& StrRemarks)
{
    const QString employee = strEmployeeCode.trimmed();
    cnLog.transaction([&] {
        // Only the newest open row of the employee is read. It is locked, so a concurrent append
        // waits for this one and then reads the extended text.
        const auto rs = cnLog.query(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_UserLogin "
                                                   "WHERE EmployeeID = ? AND LogOutDate IS NULL "
                                                   "ORDER BY logsequence DESC LIMIT 1")
                                        + cnLog.dialect().forUpdate(),
                                    {employee});
        // An open row's remarks gain StrRemarks at the end; e.g. "LogIn:" and "Exit program;" give
        // "LogIn:Exit program;". Without an open row an empty text goes to the procedure.
        const QString remarks = rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("Remarks")) + StrRemarks;
        his::db::clinical_area::sp_PT_UpdateLogRemarks(cnLog, employee, remarks);
    });
}

clsPatient& objPatient()
{
    static clsPatient instance;
    return instance;
}

clsPatient& objPatientLog()
{
    // A second, separate instance, whose account field is independent of objPatient()'s.
    static clsPatient instance;
    return instance;
}

void LogOut_UserLogFile(his::db::Connection& cnLog, const QString& strEmployeeCode)
{
    // Both steps run inside one transaction. The append comes first because its read needs the row
    // still open (LogOutDate Null).
    cnLog.transaction([&] {
        clsPatient::Update_LogFile(cnLog, strEmployeeCode, LogRemark::ExitProgram);
        his::db::clinical_area::SP_PT_UserLogin_Update(cnLog, strEmployeeCode);
    });
}

} // namespace shared
