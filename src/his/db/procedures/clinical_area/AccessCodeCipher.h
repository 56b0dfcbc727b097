#pragma once
// The access-code cipher: the form in which the access-code dialog sends a
// typed code to spPT_CheckUserAccess, which deciphers it and verifies the
// plain code against the employee's salted hash. The database never holds
// an enciphered or a clear access code.
//
// Mode "E": the output starts with the initial byte in upper-case hex; each
// character's Windows-1252 code plus the previous output byte, modulo the
// modulus, exclusive-or the next letter of the repeating key, follows as two
// upper-case hex characters (a value below 16 as a blank and one digit).
// A character whose code the modulus cannot carry (none in Windows-1252, or
// one not below the modulus), and the code 0x1A itself, goes as the code
// 0x1A followed by its Unicode number in six upper-case hexadecimal digits,
// each enciphered as a character. So every valid set carries every
// character a user can type, and a code validates the same whatever set a
// workstation has; a text of Windows-1252 characters below the modulus
// keeps the form of two hex characters per character.
// The key, the initial byte and the modulus are settings of the
// installation, never constants of the program.
#include "his/dberror/DbError.h"

#include <QString>
#include <optional>

namespace his::dbsetting {
class SettingsFile;
}

namespace his::db::clinical_area {

struct AccessCodeCipher {
    QString key;          // 13 upper-case letters A-Z
    int initialByte = 0;  // 16..255: always two hexadecimal digits
    int modulus = 0;      // 71..255: above every hexadecimal digit

    static constexpr int kKeyLength = 13;

    // Empty when the three values can be used; else what is wrong with them.
    QString problem() const;
    bool isValid() const { return problem().isEmpty(); }

    // A fresh random set for a new installation.
    static AccessCodeCipher generate();
    // Reads [AccessCodeCipher] Key, InitialByte, Modulus; nullopt when none
    // of them is there. A present but unusable set is returned as read, so
    // the caller can name what is wrong.
    static std::optional<AccessCodeCipher> read(const dbsetting::SettingsFile& settings);
    // Adds the group [AccessCodeCipher] with the three values to the file
    // (SettingsFile::save writes it).
    void write(dbsetting::SettingsFile& settings) const;
};

// Mode "E". The cipher must be valid.
QString EncipherAccessCode(const AccessCodeCipher& cipher, const QString& plain);
// Mode "D": nullopt when the text is not a well-formed enciphered code of
// this cipher (wrong length, not hexadecimal, another initial byte).
std::optional<QString> DecipherAccessCode(const AccessCodeCipher& cipher, const QString& enciphered);

// The cipher of this installation, installed by start-up from the program's
// settings (tests install their own). spPT_CheckUserAccess deciphers with it.
void SetAccessCodeCipher(const AccessCodeCipher& cipher);
bool HasAccessCodeCipher();
// Throws DbError when none is installed.
const AccessCodeCipher& InstalledAccessCodeCipher();

// Windows-1252 code of one Unicode code point; '?' (63) when it has none.
int AnsiCode(char32_t codePoint);
// The Unicode character of a Windows-1252 code.
char32_t FromAnsiCode(int code);

} // namespace his::db::clinical_area
