/*
 * Enciphers or deciphers access codes with this installation's cipher settings, with the caller's
 * key put in place of the installed one.
 */
#include "shared/validation/Encrypt_Decrypt.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"

namespace shared {

using his::db::clinical_area::AccessCodeCipher;

QString Encrypt_Decrypt(const QString& mode, const QString& key, const QString& text)
{
    AccessCodeCipher cipher = his::db::clinical_area::InstalledAccessCodeCipher();
    cipher.key = key;
    // An unusable key or unusable settings raise a DbError that names the problem.
    if (!cipher.isValid())
        throw his::db::DbError(QStringLiteral("The access-code cipher cannot be used: %1.").arg(cipher.problem()));
    if (mode == QLatin1String("E"))
        return his::db::clinical_area::EncipherAccessCode(cipher, text);
    // A text that cannot be deciphered gives "".
    if (mode == QLatin1String("D"))
        return his::db::clinical_area::DecipherAccessCode(cipher, text).value_or(QString());
    return {};
}

QString AccessCodeKey() { return his::db::clinical_area::InstalledAccessCodeCipher().key; }

} // namespace shared
