// A fresh installation's cipher must be usable for every code a user can type.
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "his/dbsetting/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace his::db::clinical_area;

namespace {

// Characters the old form lost: Windows-1252 letters at or above a modulus
// of 240 to 255 (n and u with marks, y with diaeresis), letters without a
// Windows-1252 code (l with stroke, a CJK sign, an emoji beyond the basic
// plane), and the escape code 0x1A itself.
const QString kBeyondTheModulus = QStringLiteral("\u00F1\u00FC\u00FF\u0142\u4E2D") + QString::fromUcs4(U"\U0001F600")
                                  + QChar(0x1A);

TEST(AccessCodeCipher, GeneratedSettingsDecipherEveryTypedCharacter)
{
    QString typed;
    for (char c = ' '; c <= '~'; ++c)
        typed += QLatin1Char(c);
    typed += QStringLiteral("\u00D1\u00E9\u20AC");  // 209, 233, 128
    typed += kBeyondTheModulus;
    for (int i = 0; i < 50; ++i) {
        const AccessCodeCipher c = AccessCodeCipher::generate();
        ASSERT_TRUE(c.isValid()) << c.problem().toStdString();
        const QString wire = EncipherAccessCode(c, typed);
        ASSERT_EQ(DecipherAccessCode(c, wire), typed) << c.key.toStdString() << ' ' << c.initialByte << ' ' << c.modulus;
    }
}

TEST(AccessCodeCipher, EveryValidModulusCarriesEveryCharacter)
{
    // Whatever set a workstation drew, a code comes back whole: the same code
    // then validates the same on every workstation.
    for (int modulus = 'F' + 1; modulus <= 255; ++modulus) {
        const AccessCodeCipher c{QStringLiteral("QWERTYUIOPASD"), 0xA7, modulus};
        ASSERT_TRUE(c.isValid()) << modulus;
        for (const QString& code : {kBeyondTheModulus, QStringLiteral("1234"), QStringLiteral("\u00F1\u00FC")})
            EXPECT_EQ(DecipherAccessCode(c, EncipherAccessCode(c, code)), code) << modulus;
    }
}

TEST(AccessCodeCipher, SettingsRoundTripThroughTheSettingsFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rehabmed.ini"));
    {
        his::dbsetting::SettingsFile s = his::dbsetting::SettingsFile::read(file);
        EXPECT_FALSE(AccessCodeCipher::read(s).has_value());
        AccessCodeCipher{QStringLiteral("QWERTYUIOPASD"), 0x5A, 200}.write(s);
        ASSERT_TRUE(s.save());
    }
    const auto read = AccessCodeCipher::read(his::dbsetting::SettingsFile::read(file));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->key, QStringLiteral("QWERTYUIOPASD"));
    EXPECT_EQ(read->initialByte, 0x5A);
    EXPECT_EQ(read->modulus, 200);
}

TEST(AccessCodeCipher, AnUnreadableNumberIsReportedNotGuessed)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rehabmed.ini"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[AccessCodeCipher]\nKey=QWERTYUIOPASD\nInitialByte=0x5A\nModulus=two hundred\n");
    f.close();
    const auto read = AccessCodeCipher::read(his::dbsetting::SettingsFile::read(file));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->initialByte, 0x5A);
    EXPECT_FALSE(read->isValid());
}

TEST(AccessCodeCipher, Windows1252CodesOfTheHighRow)
{
    EXPECT_EQ(AnsiCode(U'\u20AC'), 0x80);
    EXPECT_EQ(AnsiCode(U'\u0178'), 0x9F);
    EXPECT_EQ(AnsiCode(U'\u00FF'), 0xFF);
    EXPECT_EQ(AnsiCode(U'\u0100'), '?');  // no Windows-1252 code
    EXPECT_EQ(AnsiCode(U'\u0081'), 0x81);
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(AnsiCode(FromAnsiCode(code)), code) << code;
}

} // namespace
