#pragma once
// The access-code cipher of the access-code dialog and of every sign-in
// that checks an access code. Every caller passes mode "E" and the key of
// this installation, AccessCodeKey().
#include <QString>

namespace shared {

// Mode "E" enciphers, "D" deciphers (no caller uses it; an ill-formed text
// deciphers to ""), any other mode gives "". The initial byte and the
// modulus are those of this installation's settings.
QString Encrypt_Decrypt(const QString& mode, const QString& key, const QString& text);

// The key of this installation (13 upper-case letters, from the settings).
QString AccessCodeKey();

} // namespace shared
