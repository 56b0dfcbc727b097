#pragma once
// Passwords, access codes and gate texts are stored only as salted slow
// hashes (argon2id through libsodium's crypto_pwhash_str), of the secret's
// composed Unicode form (NFC), so a secret typed on any keyboard is one.
//
// The program's cost is libsodium's interactive level (OPSLIMIT_INTERACTIVE,
// MEMLIMIT_INTERACTIVE: argon2id t=2, m=64 MiB, p=1), the level the library
// names for interactive logins. It is not lowered for a login's speed (one
// check takes a few tenths of a second of CPU). The cost travels in each
// stored hash, so a hash stored at another cost still verifies.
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
// The check of a secret a user types to be let in (the login's password, the
// access code): true when it matches the stored hash. It spends one
// verification whatever is stored, so that its time tells nothing of it: no
// user or no hash (nullopt), an empty or malformed hash, a wrong secret.
bool VerifyStoredSecret(const std::optional<QString>& storedHash, const QString& secret);
// Spends the time of one verification, of a fixed hash at the stored cost.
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
