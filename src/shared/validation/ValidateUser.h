#pragma once
// The check of the access-code dialog: a user ID and an access code, as
// typed, against Clinical_area..spPT_CheckUserAccess.
#include <QString>

namespace shared {

// Trims both texts, enciphers the code (Encrypt_Decrypt "E" with the
// installation's key) and asks spPT_CheckUserAccess on the login
// connection. Accepted: strValidatedUserName becomes LastName + ", " +
// FirstName + " " + MiddleName (a Null part empty), `storedId` (when
// given) the user's ID as stored, which may differ from the typed one in
// case (his/db/procedures/password/UserIds.h), and the answer is true.
// Refused: strValidatedUserName becomes "" and the answer is false.
// Database errors pass to the caller.
bool ValidateUser(const QString& userId, const QString& accessCode, QString* storedId = nullptr);

} // namespace shared
