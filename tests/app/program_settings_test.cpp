// The installation's access-code cipher lives in the program's settings file.
#include "app/ProgramSettings.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "his/dbsetting/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace his::db::clinical_area;

namespace {

// As start-up does: the file read whole, then the cipher installed from it.
void install(const QString& file)
{
    his::dbsetting::SettingsFile settings = his::dbsetting::SettingsFile::read(file);
    app::InstallAccessCodeCipher(settings);
}

TEST(ProgramSettings, TheFirstStartMakesAndKeepsACipherOfItsOwn)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("config/rehabmed.ini"));
    install(file);
    const AccessCodeCipher first = InstalledAccessCodeCipher();
    EXPECT_TRUE(first.isValid());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    // The next start reads the same cipher back.
    SetAccessCodeCipher({QStringLiteral("QWERTYUIOPASD"), 0x5A, 200});
    install(file);
    EXPECT_EQ(InstalledAccessCodeCipher().key, first.key);
    EXPECT_EQ(InstalledAccessCodeCipher().initialByte, first.initialByte);
    EXPECT_EQ(InstalledAccessCodeCipher().modulus, first.modulus);
}

TEST(ProgramSettings, TwoInstallationsGetDifferentKeys)
{
    QTemporaryDir a, b;
    install(a.filePath(QStringLiteral("rehabmed.ini")));
    const QString first = InstalledAccessCodeCipher().key;
    install(b.filePath(QStringLiteral("rehabmed.ini")));
    EXPECT_NE(InstalledAccessCodeCipher().key, first);
}

// An unusable cipher, or a file the program cannot read whole, stops with
// the file's name, and the file is left byte for byte as it was written.
TEST(ProgramSettings, AFileThatCannotBeUsedStopsWithTheFilesNameAndIsLeftAsWritten)
{
    const struct {
        const char* why;
        QByteArray written;
        const char* said;
    } cases[] = {
        {"a short key", "[AccessCodeCipher]\nKey=SHORT\nInitialByte=90\nModulus=200\n", "key"},
        {"a line that is no setting", "# mine\n[database]\nconnection: \"sqlite:/srv/rehab\"\n", "line 3"},
        {"UTF-16", QByteArray("\xFF\xFE[\0d\0b\0]\0", 10), "UTF-16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rehabmed.ini"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.written);
        f.close();
        try {
            install(file);
            ADD_FAILURE() << "a cipher was installed";
        } catch (const his::db::DbError& e) {
            EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.said))) << e.message().toStdString();
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.written);
    }
}

// The file is read once, at start: one replaced after that (while the demo
// hospital is built) is not written, and the run keeps a cipher of its own.
TEST(ProgramSettings, AFileReplacedAfterItWasReadIsLeftAsItIsAndTheRunKeepsItsCipher)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rehabmed.ini"));
    const auto write = [&](const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    write("[database]\nconnection=sqlite:/srv/rehab\n");
    his::dbsetting::SettingsFile settings = his::dbsetting::SettingsFile::read(file);
    const QByteArray replaced = "# the new server\n[database]\nconnection=sqlite:/srv/rehab-2\n";
    write(replaced);
    SetAccessCodeCipher({QStringLiteral("QWERTYUIOPASD"), 0x5A, 200});
    app::InstallAccessCodeCipher(settings);
    EXPECT_TRUE(InstalledAccessCodeCipher().isValid());
    EXPECT_NE(InstalledAccessCodeCipher().key, QStringLiteral("QWERTYUIOPASD")) << "a cipher of the run's own";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), replaced);
}

} // namespace
