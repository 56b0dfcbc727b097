/*
 * Returns the connection in Values().cnSQL, or else the current user's SQL connection, and throws
 * a DbError when neither exists.
 */
#include "shared/ProgramConnection.h"
#include "shared/ProgramValues.h"

#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/dberror/DbError.h"

namespace shared {

his::db::Connection& ProgramConnection()
{
    auto& v = Values();
    if (v.cnSQL)
        return *v.cnSQL;
    if (v.objCurrentUser && v.objCurrentUser->SQLConnection())
        return *v.objCurrentUser->SQLConnection();
    throw his::db::DbError(QStringLiteral("The program is not connected to the hospital database."));
}

} // namespace shared
