#pragma once
// Passwords, access codes and gate texts are stored only as salted slow
// hashes (argon2id through libsodium's crypto_pwhash_str).
#include <QString>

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

} // namespace his::db
