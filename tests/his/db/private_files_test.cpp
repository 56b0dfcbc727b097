// Patient data is for the user who runs the program: the database folder it
// makes, and every file in it, journals included, are closed to other users
// whatever the umask.
#include "his/db/Connection.h"
#include "his/db/DatabaseFolder.h"
#include "his/db/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace his::db;

namespace {

// Checks that the SQLite database folder the program makes, and each file in it, carries
// owner-only permission bits. modeOf reads a path's permission bits (-1 when stat fails), and
// Umask sets the process umask for one test's scope and puts the old one back when it goes. Each
// test fixes a umask before anything is created, so the modes it checks come from the code under
// test rather than from the umask it happened to run with.
int modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// The umask is process-wide, so the destructor's restore keeps one test's mask from reaching the
// tests after it.
struct Umask {
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};

TEST(PrivateFiles, TheFolderAndEveryFileItHoldsAreTheUsersOnly)
{
    // Under 022 a new file would be 0644 and a new folder 0755, so seeing 0600 and 0700 shows the
    // code narrows them itself.
    const Umask usual(022);
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("hospital"));
    auto conn = Connection::open(ConnectionSetting::parse(QStringLiteral("sqlite:") + folder, QStringLiteral("test")));
    upgradeSchema(*conn);
    EXPECT_EQ(modeOf(folder), 0700);
    const QString journal = QDir(folder).filePath(DatabaseFileName(QStringLiteral("clinical_area")) + QStringLiteral("-journal"));
    int journalMode = -1;
    conn->transaction([&] {
        conn->exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserSettings (ItemID, Description, Status) "
                                  "VALUES ('1', 'Assessment Entry', 'A')"));
        // The rollback journal exists only while the transaction is open, so its mode must be read
        // inside the lambda.
        journalMode = modeOf(journal);  // the save's rollback journal, while it exists
    });
    EXPECT_EQ(journalMode, 0600);
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), 11);
    for (const QString& name : files)
        EXPECT_EQ(modeOf(QDir(folder).filePath(name)), 0600) << name.toStdString();
}

TEST(PrivateFiles, EveryFolderMadeOnTheWayIsTheUsersOnlyUnderAnOpenUmask)
{
    // With umask 0, each folder made on the way would be 0777 unless the code sets the mode
    // itself.
    const Umask open(0);
    QTemporaryDir parent;
    // The parent is set to 0750 beforehand, so a later 0750 shows that a folder that was already
    // there keeps its mode.
    ASSERT_TRUE(QFile::setPermissions(parent.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                         | QFileDevice::ExeGroup));
    ASSERT_TRUE(MakePrivateFolder(parent.filePath(QStringLiteral("share/rehabmed/database"))));
    for (const char* made : {"share", "share/rehabmed", "share/rehabmed/database"})
        EXPECT_EQ(modeOf(parent.filePath(QString::fromLatin1(made))), 0700) << made;
    EXPECT_EQ(modeOf(parent.path()), 0750) << "a parent that was there keeps its mode";
    // So does the folder named, when it is there: a mode is set only on what is made.
    ASSERT_TRUE(MakePrivateFolder(parent.path()));
    EXPECT_EQ(modeOf(parent.path()), 0750) << "the folder named was there";
}

TEST(PrivateFiles, AnExistingFolderKeepsItsModeAndTheFilesMadeInItArePrivate)
{
    const Umask usual(022);
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                          | QFileDevice::ExeGroup));
    auto conn = Connection::open(ConnectionSetting::parse(QStringLiteral("sqlite:") + folder.path(), QStringLiteral("test")));
    EXPECT_EQ(modeOf(folder.path()), 0750);  // the administrator's choice stands
    // The existing folder's own 0750 stands, yet the files the open made inside it must still be
    // 0600.
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_EQ(modeOf(QDir(folder.path()).filePath(name)), 0600) << name.toStdString();
}

} // namespace
