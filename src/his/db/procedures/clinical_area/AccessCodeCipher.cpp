/*
 * Turns typed access codes into the mode "E" text and back, and keeps one process-wide cipher for
 * deciphering later. Enciphering first maps each character to codes below the modulus: its
 * Windows-1252 code, or the escape code followed by six hex-digit codes. It then chains each code
 * with the previous output byte and the repeating key, and writes it as a two-character hex pair.
 * Deciphering undoes those steps and refuses any text that mode "E" could not have written for the
 * same cipher. The values come from generate or read and are checked by problem; they must pass
 * SetAccessCodeCipher before InstalledAccessCodeCipher will return them.
 */
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "his/dberror/DbError.h"
#include "his/dbsetting/SettingsFile.h"

#include <QRandomGenerator>

namespace his::db::clinical_area {

using his::dbsetting::SettingsFile;

namespace {

// Windows-1252 codes 0x80..0x9F; 0 marks the five unassigned codes, which
// Windows maps to the C1 control of the same number.
constexpr char32_t kHighRow[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Function-local static holding the one installed cipher; it stays empty until SetAccessCodeCipher
// succeeds, and each later call replaces it.
std::optional<AccessCodeCipher>& installed()
{
    static std::optional<AccessCodeCipher> cipher;
    return cipher;
}

// Example: 10 gives " A" and 171 gives "AB", so every byte takes exactly two characters.
QString hexByte(int v)
{
    // Right-aligned in two characters, blank-padded, upper case.
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char(' ')).toUpper();
}

} // namespace

// Codes below 0x80 and from 0xA0 to 0xFF are the code point itself. Anything else is looked up in
// the 32-entry row, where a zero entry stands for the C1 control 0x80+i itself. A code point found
// nowhere yields '?', which a caller can tell from a real '?' only by checking the code point.
int AnsiCode(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    for (int i = 0; i < 32; ++i) {
        const char32_t mapped = kHighRow[i] ? kHighRow[i] : char32_t(0x80 + i);
        if (mapped == cp)
            return 0x80 + i;
    }
    return '?';
}

// Outside 0x80..0x9F only the low byte is kept, so 0x141 gives U+0041.
char32_t FromAnsiCode(int code)
{
    if (code >= 0x80 && code <= 0x9F)
        return kHighRow[code - 0x80] ? kHighRow[code - 0x80] : char32_t(code);
    return char32_t(code & 0xFF);
}

// Checks run in order and the first failure is the message returned.
QString AccessCodeCipher::problem() const
{
    if (key.size() != kKeyLength)
        return QStringLiteral("the key must be %1 letters").arg(kKeyLength);
    for (QChar c : key)
        if (c < u'A' || c > u'Z')
            return QStringLiteral("the key must be upper-case letters A to Z");
    // Below 16, hexByte would pad with a blank, so the leading pair would not be two hex digits.
    if (initialByte < 16 || initialByte > 255)
        return QStringLiteral("the initial byte must lie between 16 and 255");
    // Every hexadecimal digit of an escaped character must lie below it.
    if (modulus <= 'F' || modulus > 255)
        return QStringLiteral("the modulus must lie between %1 and 255").arg(int('F') + 1);
    return {};
}

AccessCodeCipher AccessCodeCipher::generate()
{
    // The system generator draws the values. bounded(16, 256) gives 16..255 and bounded(240, 256)
    // gives 240..255, so a generated set always passes problem.
    QRandomGenerator* rng = QRandomGenerator::system();
    AccessCodeCipher c;
    for (int i = 0; i < kKeyLength; ++i)
        c.key += QChar(u'A' + int(rng->bounded(26)));
    c.initialByte = int(rng->bounded(16, 256));
    // Any valid modulus carries every character; one of at least 240 carries
    // most Windows-1252 characters as one code each.
    c.modulus = int(rng->bounded(240, 256));
    return c;
}

// When one or two values are missing, the missing ones come back as an empty key or -1, so problem
// names them instead of the set being silently absent.
std::optional<AccessCodeCipher> AccessCodeCipher::read(const SettingsFile& s)
{
    const QString group = QStringLiteral("AccessCodeCipher");
    const std::optional<QString> key = s.value(group, QStringLiteral("Key"));
    const std::optional<QString> initialByte = s.value(group, QStringLiteral("InitialByte"));
    const std::optional<QString> modulus = s.value(group, QStringLiteral("Modulus"));
    if (!key && !initialByte && !modulus)
        return std::nullopt;
    // Base 0 accepts "31" and "0x1F" alike; text that does not parse becomes -1, which problem
    // rejects.
    const auto number = [](const std::optional<QString>& text) {
        bool ok = false;
        const int n = text.value_or(QString()).trimmed().toInt(&ok, 0);
        return ok ? n : -1;
    };
    AccessCodeCipher c;
    c.key = key.value_or(QString()).trimmed();
    c.initialByte = number(initialByte);
    c.modulus = number(modulus);
    return c;
}

// The numbers are written in decimal, which read's base-0 parse takes back.
void AccessCodeCipher::write(SettingsFile& s) const
{
    s.addGroup(QStringLiteral("AccessCodeCipher"), {{QStringLiteral("Key"), key},
                                                    {QStringLiteral("InitialByte"), QString::number(initialByte)},
                                                    {QStringLiteral("Modulus"), QString::number(modulus)}});
}

namespace {

// A character the modulus cannot carry as its Windows-1252 code (none, or
// the modulus or above), and the escape code itself, travel as the escape
// code followed by their Unicode number in six hexadecimal digits.
constexpr int kEscape = 0x1A;
// Six hex digits cover every code point up to 0x10FFFF.
constexpr int kEscapedDigits = 6;

// The codes the cipher carries for one character, each below the modulus.
void appendCodes(const AccessCodeCipher& c, char32_t cp, QList<int>& codes)
{
    // A '?' counts as a real code only when the character is '?'. Example with modulus 240: U+00F5
    // has code 245, which is not below 240. It is therefore sent as the code 0x1A followed by the
    // codes of "0000F5", which are 48, 48, 48, 48, 70 and 53. Each of those is at most 'F' (70)
    // and so below any valid modulus.
    const int ansi = AnsiCode(cp);
    if ((ansi != '?' || cp == U'?') && ansi < c.modulus && ansi != kEscape) {
        codes << ansi;
        return;
    }
    codes << kEscape;
    const QByteArray digits = QByteArray::number(quint32(cp), 16).toUpper().rightJustified(kEscapedDigits, '0');
    for (const char d : digits)
        codes << int(d);
}

} // namespace

QString EncipherAccessCode(const AccessCodeCipher& c, const QString& plain)
{
    QList<int> codes;
    for (char32_t cp : plain.toUcs4())
        appendCodes(c, cp, codes);
    QString out = hexByte(c.initialByte);
    int previous = c.initialByte;
    // k cycles 1..key size, so the key letter used is at index k-1. Example: initial byte 32,
    // modulus 250, first key letter 'A' (65), plain "1" (49). (49+32)%250 = 81 and 81 XOR 65 = 16,
    // so the output is "2010".
    int k = 0;
    for (const int code : codes) {
        int v = (code + previous) % c.modulus;
        k = k >= c.key.size() ? 1 : k + 1;
        v ^= c.key.at(k - 1).unicode();
        out += hexByte(v);
        // The chain uses the byte after the XOR, so a later byte can be deciphered only with
        // everything before it.
        previous = v;
    }
    return out;
}

std::optional<QString> DecipherAccessCode(const AccessCodeCipher& c, const QString& text)
{
    // Even length because the text is whole byte pairs; just the initial pair deciphers to an
    // empty code.
    if (text.size() < 2 || text.size() % 2 != 0)
        return std::nullopt;
    const auto byteAt = [&](int i) -> int {
        bool ok = false;
        const QString pair = text.mid(i, 2);
        const int v = pair.trimmed().toInt(&ok, 16);
        // Exactly the form mode "E" writes: " A", never "0A" or "a ".
        return ok && v >= 0 && v <= 255 && hexByte(v) == pair ? v : -1;
    };
    int previous = byteAt(0);
    // A malformed first pair gives -1, which can never equal a valid initial byte (16..255).
    if (previous != c.initialByte)
        return std::nullopt;
    QList<int> codes;
    int k = 0;
    for (int i = 2; i < text.size(); i += 2) {
        const int v = byteAt(i);
        if (v < 0)
            return std::nullopt;
        k = k >= c.key.size() ? 1 : k + 1;
        const int sum = v ^ c.key.at(k - 1).unicode();
        // Enciphering always produced a sum below the modulus, so a larger one cannot be this
        // cipher's text.
        if (sum >= c.modulus)
            return std::nullopt;
        // The subtraction can go negative; the second modulo brings it into 0..modulus-1.
        // Reversing the example: 16 XOR 65 = 81, and 81-32 = 49, which is '1'.
        codes << ((sum - previous) % c.modulus + c.modulus) % c.modulus;
        previous = v;
    }
    QString out;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        char32_t cp = FromAnsiCode(codes[i]);
        if (codes[i] == kEscape) {
            // Fewer than six codes after the escape means the escape sequence is cut off.
            if (i + kEscapedDigits >= codes.size())
                return std::nullopt;
            QByteArray digits;
            for (int d = 1; d <= kEscapedDigits; ++d)
                digits += char(codes[i + d]);
            bool ok = false;
            const uint number = digits.toUInt(&ok, 16);
            // Exactly the form mode "E" writes: upper-case digits of a character.
            if (!ok || digits != QByteArray::number(number, 16).toUpper().rightJustified(kEscapedDigits, '0')
                || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF))
                return std::nullopt;
            cp = char32_t(number);
            // Skips the six digit codes; the loop's ++i then moves past the last one.
            i += kEscapedDigits;
        }
        out += QString::fromUcs4(&cp, 1);
    }
    return out;
}

void SetAccessCodeCipher(const AccessCodeCipher& cipher)
{
    // The installed cipher is left unchanged when this throws.
    if (!cipher.isValid())
        throw DbError(QStringLiteral("The access-code cipher cannot be used: %1.").arg(cipher.problem()));
    installed() = cipher;
}

// True once any SetAccessCodeCipher call has succeeded in this process.
bool HasAccessCodeCipher() { return installed().has_value(); }

const AccessCodeCipher& InstalledAccessCodeCipher()
{
    if (!installed())
        throw DbError(QStringLiteral("The access-code cipher of this installation is not set."));
    return *installed();
}

} // namespace his::db::clinical_area
