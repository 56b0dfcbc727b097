// The installation's access-code cipher lives in the program's settings file.
#include "app/ProgramSettings.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace his::db::clinical_area;

namespace {

TEST(ProgramSettings, TheFirstStartMakesAndKeepsACipherOfItsOwn)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("config/rehabmed.ini"));
    app::InstallAccessCodeCipher(file);
    const AccessCodeCipher first = InstalledAccessCodeCipher();
    EXPECT_TRUE(first.isValid());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    // The next start reads the same cipher back.
    SetAccessCodeCipher({QStringLiteral("QWERTYUIOPASD"), 0x5A, 200});
    app::InstallAccessCodeCipher(file);
    EXPECT_EQ(InstalledAccessCodeCipher().key, first.key);
    EXPECT_EQ(InstalledAccessCodeCipher().initialByte, first.initialByte);
    EXPECT_EQ(InstalledAccessCodeCipher().modulus, first.modulus);
}

TEST(ProgramSettings, TwoInstallationsGetDifferentKeys)
{
    QTemporaryDir a, b;
    app::InstallAccessCodeCipher(a.filePath(QStringLiteral("rehabmed.ini")));
    const QString first = InstalledAccessCodeCipher().key;
    app::InstallAccessCodeCipher(b.filePath(QStringLiteral("rehabmed.ini")));
    EXPECT_NE(InstalledAccessCodeCipher().key, first);
}

TEST(ProgramSettings, AnUnusableCipherStopsWithTheFilesName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rehabmed.ini"));
    {
        QSettings s(file, QSettings::IniFormat);
        AccessCodeCipher{QStringLiteral("SHORT"), 0x5A, 200}.write(s);
    }
    try {
        app::InstallAccessCodeCipher(file);
        FAIL() << "an unusable cipher was installed";
    } catch (const his::db::DbError& e) {
        EXPECT_TRUE(e.message().contains(file));
        EXPECT_TRUE(e.message().contains(QStringLiteral("key")));
    }
    // The file is left as the administrator wrote it.
    QSettings s(file, QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("AccessCodeCipher/Key")).toString(), QStringLiteral("SHORT"));
}

} // namespace
