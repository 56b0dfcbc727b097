/*
 * Writes audit-trail rows through spSaveUserLogs on the login connection, using the single
 * function-local instance that objGlobal() returns.
 */
#include "shared/userlog/clsGlobal.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "shared/ProgramValues.h"

namespace shared {

void clsGlobal::SaveAuditTrail_UserLogFile(const QString& strDeptID, const QString& strEmployeeCode,
                                           const QString& StrRemarks)
{
    his::db::Connection* conn = Values().cnSQL;
    // Without a login connection the write fails with a DbError instead of being skipped.
    if (!conn)
        throw his::db::DbError(QStringLiteral("The program is not logged in to the database."));
    his::db::clinical_area::spSaveUserLogs(*conn, strDeptID, strEmployeeCode, StrRemarks);
}

clsGlobal& objGlobal()
{
    static clsGlobal instance;
    return instance;
}

} // namespace shared
