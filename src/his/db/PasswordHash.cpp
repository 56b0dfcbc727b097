#include "his/db/PasswordHash.h"
#include "his/db/DbError.h"

#include <sodium.h>

namespace his::db {

namespace {
// A secret as it is hashed: one form for every way of typing the same
// characters (an accented letter typed whole or as a letter and its accent).
QByteArray hashedForm(const QString& secret) { return secret.normalized(QString::NormalizationForm_C).toUtf8(); }

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DbError(QStringLiteral("The cryptography library could not start."));
}
} // namespace

QString HashSecret(const QString& secret, HashCost cost)
{
    ensureSodium();
    const QByteArray utf8 = hashedForm(secret);
    char out[crypto_pwhash_STRBYTES];
    const auto ops = cost == HashCost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
    const auto mem = cost == HashCost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), ops, mem) != 0)
        throw DbError(QStringLiteral("Out of memory while protecting a password."));
    return QString::fromLatin1(out);
}

bool VerifySecret(const QString& storedHash, const QString& secret)
{
    ensureSodium();
    const QByteArray h = storedHash.toLatin1();
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = hashedForm(secret);
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

bool VerifyGatePassword(const QString& storedHash, const std::optional<QString>& clientName, const QString& password)
{
    if (storedHash.startsWith(SiteAndPasswordHashMark))
        return clientName && VerifySecret(storedHash.mid(SiteAndPasswordHashMark.size()), *clientName + password);
    return VerifySecret(storedHash, password);
}

void SpendVerificationTime()
{
    static const QString dummy = HashSecret(QStringLiteral("-"), HashCost::Interactive);
    VerifySecret(dummy, QStringLiteral("+"));
}

} // namespace his::db
