#pragma once
// The check of the access-code dialog: a user ID and an access code, as
// typed, against Clinical_area..spPT_CheckUserAccess.
#include <QString>

namespace shared {

// Trims both texts, enciphers the code (Encrypt_Decrypt "E" with the
// installation's key) and asks spPT_CheckUserAccess on the login
// connection. Accepted: strValidatedUserName becomes LastName + ", " +
// FirstName + " " + MiddleName (a Null part empty) and the answer is true.
// Refused: strValidatedUserName becomes "" and the answer is false.
// Database errors pass to the caller.
bool ValidateUser(const QString& userId, const QString& accessCode);

} // namespace shared
