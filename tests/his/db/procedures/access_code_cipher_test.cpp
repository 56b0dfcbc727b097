// A fresh installation's cipher must be usable for every code a user can type.
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace his::db::clinical_area;

namespace {

TEST(AccessCodeCipher, GeneratedSettingsDecipherEveryTypedCharacter)
{
    QString typed;
    for (char c = ' '; c <= '~'; ++c)
        typed += QLatin1Char(c);
    typed += QStringLiteral("\u00D1\u00E9\u20AC");  // 209, 233, 128
    for (int i = 0; i < 50; ++i) {
        const AccessCodeCipher c = AccessCodeCipher::generate();
        ASSERT_TRUE(c.isValid()) << c.problem().toStdString();
        const QString wire = EncipherAccessCode(c, typed);
        ASSERT_EQ(DecipherAccessCode(c, wire), typed) << c.key.toStdString() << ' ' << c.initialByte << ' ' << c.modulus;
    }
}

TEST(AccessCodeCipher, SettingsRoundTripThroughTheSettingsFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rehabmed.ini"));
    {
        QSettings s(file, QSettings::IniFormat);
        EXPECT_FALSE(AccessCodeCipher::read(s).has_value());
        AccessCodeCipher{QStringLiteral("QWERTYUIOPASD"), 0x5A, 200}.write(s);
    }
    QSettings s(file, QSettings::IniFormat);
    const auto read = AccessCodeCipher::read(s);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->key, QStringLiteral("QWERTYUIOPASD"));
    EXPECT_EQ(read->initialByte, 0x5A);
    EXPECT_EQ(read->modulus, 200);
}

TEST(AccessCodeCipher, AnUnreadableNumberIsReportedNotGuessed)
{
    QTemporaryDir dir;
    QSettings s(dir.filePath(QStringLiteral("rehabmed.ini")), QSettings::IniFormat);
    s.setValue(QStringLiteral("AccessCodeCipher/Key"), QStringLiteral("QWERTYUIOPASD"));
    s.setValue(QStringLiteral("AccessCodeCipher/InitialByte"), QStringLiteral("0x5A"));
    s.setValue(QStringLiteral("AccessCodeCipher/Modulus"), QStringLiteral("two hundred"));
    const auto read = AccessCodeCipher::read(s);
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
