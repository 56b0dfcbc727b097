/*
 * Checks a typed user ID and access code against spPT_CheckUserAccess and keeps the accepted
 * user's full name in the program values.
 */
#include "shared/validation/ValidateUser.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/UserAccess.h"
#include "shared/ProgramValues.h"
#include "shared/validation/Encrypt_Decrypt.h"

namespace shared {

bool ValidateUser(const QString& userId, const QString& accessCode, QString* storedId)
{
    his::db::Connection* conn = Values().cnSQL;
    if (!conn)
        throw his::db::DbError(QStringLiteral("The program is not logged in to the database."));
    const QString id = userId.trimmed();
    // The procedure receives the enciphered code, never the typed one; blanks are dropped around
    // both the typed code and its cipher.
    const QString enciphered = Encrypt_Decrypt(QStringLiteral("E"), AccessCodeKey(), accessCode.trimmed()).trimmed();
    const auto rs = his::db::clinical_area::spPT_CheckUserAccess(*conn, id, enciphered);
    if (rs.isEmpty()) {
        // A refusal also clears any name left by an earlier acceptance.
        Values().strValidatedUserName.clear();
        return false;
    }
    // E.g. "Cruz", "Ana", "B" give "Cruz, Ana B".
    Values().strValidatedUserName = rs.text(0, QStringLiteral("LastName")) + QStringLiteral(", ")
                                    + rs.text(0, QStringLiteral("FirstName")) + u' '
                                    + rs.text(0, QStringLiteral("MiddleName"));
    if (storedId)
        *storedId = rs.text(0, QStringLiteral("EmployeeID"));
    return true;
}

} // namespace shared
