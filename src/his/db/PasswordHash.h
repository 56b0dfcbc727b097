#pragma once
// Passwords, access codes and gate texts are stored only as salted slow
// hashes (argon2id through libsodium's crypto_pwhash_str), of the secret's
// composed Unicode form (NFC), so a secret typed on any keyboard is one.
#include <QString>
#include <optional>

namespace his::db {

enum class HashCost {
    Interactive,  // what the program stores
    Minimal       // test databases only: the same algorithm at its lowest cost
};

QString HashSecret(const QString& secret, HashCost cost = HashCost::Interactive);
// True when secret matches the stored hash; false for an empty or malformed hash.
bool VerifySecret(const QString& storedHash, const QString& secret);
// Spends the time of one verification; used when there is no hash to check,
// so that an unknown user and a wrong secret take the same time.
void SpendVerificationTime();
// How many stored hashes this process has verified, SpendVerificationTime's
// included: the slow work a login or a validation spends, counted.
quint64 VerificationsRun();

// The administration gates' password (patient_data.tbHospitalInfo.OPDPasswordHash):
// a hash of the password alone, or, marked with this prefix by the upgrade
// from an older program, of the client-site name followed by the password.
inline const QString SiteAndPasswordHashMark = QStringLiteral("site+password:");
// Whether the stored gate hash accepts `password` (the password alone) at a
// site of this name (nullopt: Null, which refuses a marked hash).
bool VerifyGatePassword(const QString& storedHash, const std::optional<QString>& clientName, const QString& password);

} // namespace his::db
