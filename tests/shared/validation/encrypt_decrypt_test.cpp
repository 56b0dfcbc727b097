// The access code's enciphered form: what the access-code dialog sends to
// spPT_CheckUserAccess must keep its exact shape.
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "shared/validation/Encrypt_Decrypt.h"

#include <QList>
#include <gtest/gtest.h>

using his::db::clinical_area::AccessCodeCipher;

namespace {

const QString kKey = QStringLiteral("QWERTYUIOPASD");

class EncryptDecrypt : public ::testing::Test {
protected:
    void SetUp() override { his::db::clinical_area::SetAccessCodeCipher({kKey, 0x5A, 200}); }
};

struct Example {
    const char* name;
    QString plain;
    QString enciphered;
};

// Worked by hand from the rule: initial byte 5A, then per character
// ((code + previous byte) mod 200) xor the next key letter.
const Example kExamples[] = {
    // The empty code is the initial byte alone.
    {"empty", QString(), QStringLiteral("5A")},
    // One character: four characters. '1' = 49: (49 + 90) mod 200 = 139, xor 'Q' (81) = 218.
    {"one digit", QStringLiteral("1"), QStringLiteral("5ADA")},
    // The third byte is 3: a blank, not a zero, before the single digit.
    {"digits", QStringLiteral("1234"), QStringLiteral("5ADA13 365")},
    // A byte below 16 as the first one after the initial byte.
    {"small first byte", QStringLiteral("\u00C2"), QStringLiteral("5A 5")},
    // Longer than the key: the key starts again at its first letter.
    {"key repeats", QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("5ACA1313 51E3DD1182E28322D3EDD33C6")},
    // Characters are taken by their Windows-1252 code (plus-minus 0xB1, the euro sign 0x80).
    {"Windows-1252", QStringLiteral("\u00B1\u20AC"), QStringLiteral("5A12C5")},
    {"with a blank", QStringLiteral("pass word"), QStringLiteral("5A53E3CB2410DED033D8")},
};

TEST_F(EncryptDecrypt, EnciphersTheExamplesExactly)
{
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.name);
        const QString out = shared::Encrypt_Decrypt(QStringLiteral("E"), kKey, e.plain);
        EXPECT_EQ(out, e.enciphered);
        EXPECT_EQ(out.size(), 2 + 2 * e.plain.size());
    }
}

TEST_F(EncryptDecrypt, ModeDUndoesModeE)
{
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(shared::Encrypt_Decrypt(QStringLiteral("D"), kKey, e.enciphered), e.plain);
    }
}

TEST_F(EncryptDecrypt, ACharacterBeyondTheModulusComesBackWhole)
{
    // 0xE9 (e acute) is above the modulus 200: it travels escaped (0x1A and
    // its Unicode number in six hex digits), so it deciphers to itself.
    const QString wire = shared::Encrypt_Decrypt(QStringLiteral("E"), kKey, QStringLiteral("\u00E9"));
    EXPECT_EQ(wire.size(), 2 + 2 * 7);
    EXPECT_EQ(shared::Encrypt_Decrypt(QStringLiteral("D"), kKey, wire), QStringLiteral("\u00E9"));
}

TEST_F(EncryptDecrypt, AnyOtherModeGivesAnEmptyText)
{
    for (const char* mode : {"e", "X", "", "ED"})
        EXPECT_EQ(shared::Encrypt_Decrypt(QString::fromLatin1(mode), kKey, QStringLiteral("1234")), QString()) << mode;
}

TEST_F(EncryptDecrypt, TheKeyAndTheSettingsChangeTheForm)
{
    const QString a = shared::Encrypt_Decrypt(QStringLiteral("E"), kKey, QStringLiteral("1234"));
    EXPECT_NE(shared::Encrypt_Decrypt(QStringLiteral("E"), QStringLiteral("ASDFGHJKLZXCV"), QStringLiteral("1234")), a);
    his::db::clinical_area::SetAccessCodeCipher({kKey, 0x3C, 200});
    EXPECT_EQ(shared::Encrypt_Decrypt(QStringLiteral("E"), kKey, QString()), QStringLiteral("3C"));
    his::db::clinical_area::SetAccessCodeCipher({kKey, 0x5A, 199});
    EXPECT_NE(shared::Encrypt_Decrypt(QStringLiteral("E"), kKey, QStringLiteral("1234")), a);
}

TEST(AccessCodeCipherForm, IllFormedTextsDoNotDecipher)
{
    const AccessCodeCipher c{kKey, 0x5A, 200};
    const char* bad[] = {
        "",            // no initial byte
        "5",           // half a byte
        "5ADA1",       // odd length
        "3CDA",        // another initial byte
        "5AZZ",        // not hexadecimal
        "5A05",        // zero-padded: the form pads with a blank
        "5A5 ",        // blank on the wrong side
        "5A99",        // 0x99 xor 'Q' is 200, beyond the modulus: never written
    };
    for (const char* text : bad)
        EXPECT_FALSE(his::db::clinical_area::DecipherAccessCode(c, QString::fromLatin1(text)).has_value()) << text;
}

TEST(AccessCodeCipherForm, IllFormedEscapesDoNotDecipher)
{
    const AccessCodeCipher c{kKey, 0x5A, 200};
    // Codes as they come out of the arithmetic, enciphered here by hand.
    const auto wireOf = [&](const QList<int>& codes) {
        QString out = QStringLiteral("%1").arg(c.initialByte, 2, 16, QLatin1Char(' ')).toUpper();
        int previous = c.initialByte;
        for (int i = 0; i < codes.size(); ++i) {
            const int v = ((codes[i] + previous) % c.modulus) ^ kKey.at(i % kKey.size()).unicode();
            out += QStringLiteral("%1").arg(v, 2, 16, QLatin1Char(' ')).toUpper();
            previous = v;
        }
        return out;
    };
    const QList<QList<int>> bad{
        {0x1A, '0', '0', '0', '0', 'E'},            // five digits, then the end
        {0x1A, '0', '0', '0', '0', 'e', '9'},       // lower case
        {0x1A, '0', '0', 'D', '8', '0', '0'},       // a surrogate
        {0x1A, '1', '1', '0', '0', '0', '0'},       // beyond Unicode
        {0x1A, '0', '0', '0', '0', 'G', '9'},       // not hexadecimal
    };
    for (const auto& codes : bad)
        EXPECT_FALSE(his::db::clinical_area::DecipherAccessCode(c, wireOf(codes)).has_value());
    EXPECT_EQ(his::db::clinical_area::DecipherAccessCode(c, wireOf({0x1A, '0', '0', '0', '0', 'E', '9'})),
              QStringLiteral("\u00E9"));
}

TEST(AccessCodeCipherForm, RefusesUnusableSettings)
{
    struct Case {
        const char* why;
        AccessCodeCipher cipher;
    } cases[] = {
        {"short key", {QStringLiteral("QWERTY"), 0x5A, 200}},
        {"lower-case key", {QStringLiteral("qwertyuiopasd"), 0x5A, 200}},
        {"digit in key", {QStringLiteral("QWERTYUIOPAS1"), 0x5A, 200}},
        {"one-digit initial byte", {kKey, 0x0F, 200}},
        {"initial byte above a byte", {kKey, 256, 200}},
        {"modulus of 256", {kKey, 0x5A, 256}},
        {"modulus of 1", {kKey, 0x5A, 1}},
        {"modulus not above the hex digit F", {kKey, 0x5A, 'F'}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.cipher.isValid()) << c.why;
        EXPECT_THROW(his::db::clinical_area::SetAccessCodeCipher(c.cipher), his::db::DbError) << c.why;
    }
}

} // namespace
