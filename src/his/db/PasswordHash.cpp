#include "his/db/PasswordHash.h"
#include "his/dberror/DbError.h"

#include <sodium.h>

#include <atomic>

namespace his::db {

namespace {
// A secret as it is hashed: one form for every way of typing the same
// characters (an accented letter typed whole or as a letter and its accent).
QByteArray hashedForm(const QString& secret) { return secret.normalized(QString::NormalizationForm_C).toUtf8(); }

std::atomic<quint64> g_verifications{0};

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

namespace {
// Whether the library can read the hash (empty, cut short or not a hash at
// all, it refuses at once, without the work of a verification).
bool readable(const QByteArray& h)
{
    return !h.isEmpty() && h.size() < crypto_pwhash_STRBYTES
           && crypto_pwhash_str_needs_rehash(h.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                             crypto_pwhash_MEMLIMIT_INTERACTIVE)
                  >= 0;
}
} // namespace

bool VerifySecret(const QString& storedHash, const QString& secret)
{
    ensureSodium();
    const QByteArray h = storedHash.toLatin1();
    if (!readable(h))
        return false;
    const QByteArray utf8 = hashedForm(secret);
    ++g_verifications;
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

bool VerifyGatePassword(const QString& storedHash, const std::optional<QString>& clientName, const QString& password)
{
    if (storedHash.startsWith(SiteAndPasswordHashMark))
        return clientName && VerifySecret(storedHash.mid(SiteAndPasswordHashMark.size()), *clientName + password);
    return VerifySecret(storedHash, password);
}

bool VerifyStoredSecret(const std::optional<QString>& storedHash, const QString& secret)
{
    ensureSodium();
    if (storedHash && readable(storedHash->toLatin1()))
        return VerifySecret(*storedHash, secret);
    SpendVerificationTime();
    return false;
}

void SpendVerificationTime()
{
    // A hash at the cost HashSecret stores (argon2id, 2 passes over 64 MiB),
    // written out rather than made at the first call, which would spend
    // twice the work on the first unknown user.
    static const QString dummy =
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$SLs+iT9fBOkAd6R+dXC2eA$+ETYXd/5Ca3QXizxRE75FAT8awlbkpaqsRhZEAicWvY");
    VerifySecret(dummy, QStringLiteral("+"));
}

quint64 VerificationsRun() { return g_verifications.load(); }

} // namespace his::db
