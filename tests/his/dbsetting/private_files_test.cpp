// Patient data is for the user who runs the program: the database folder it
// makes, and every file in it, journals included, are closed to other users
// whatever the umask.
#include "his/db/Connection.h"
#include "his/db/DatabaseFolder.h"
#include "his/db/Schema.h"
#include "his/dbsetting/PrivateFolder.h"
#include "platform/text/EscapedText.h"
#include "testkit/MessagesKept.h"
#include "testkit/TypedIntoShell.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <acl/libacl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include <cstring>

using namespace his::db;
using namespace his::dbsetting;
using namespace platform::text;

namespace {

int modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

struct Umask {
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};

TEST(PrivateFiles, TheFolderAndEveryFileItHoldsAreTheUsersOnly)
{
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
    const Umask open(0);
    QTemporaryDir parent;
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
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_EQ(modeOf(QDir(folder.path()).filePath(name)), 0600) << name.toStdString();
}

// A default access list on the folder above gives what is made there to a
// named user, whatever the mode asked for: the program's folder and files
// take its entries, but their mode, the list's mask, lets that user in to
// none of them.
TEST(PrivateFiles, AFoldersDefaultAccessListLetsNoOtherUserIn)
{
    const Umask usual(022);
    QTemporaryDir parent;
    const acl_t shared = ::acl_from_text("u::rwx,u:nobody:rwx,g::r-x,m::rwx,o::r-x");
    ASSERT_NE(shared, nullptr);
    const int set = ::acl_set_file(QFile::encodeName(parent.path()).constData(), ACL_TYPE_DEFAULT, shared);
    ::acl_free(shared);
    if (set != 0)
        GTEST_SKIP() << "the temporary folder keeps no access lists";
    const QString folder = parent.filePath(QStringLiteral("share/hospital"));
    auto conn = Connection::open(ConnectionSetting::parse(QStringLiteral("sqlite:") + folder, QStringLiteral("test")));
    upgradeSchema(*conn);
    EXPECT_EQ(::acl_extended_file(QFile::encodeName(folder).constData()), 1) << "the folder took the default entries";
    for (const char* made : {"share", "share/hospital"})
        EXPECT_EQ(modeOf(parent.filePath(QString::fromLatin1(made))), 0700) << made;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), 11);
    for (const QString& name : files)
        EXPECT_EQ(modeOf(QDir(folder).filePath(name)), 0600) << name.toStdString();
}

} // namespace

// The command a warning gives to close a folder, and the files in it, others
// may open does so as typed into a shell, whatever the folder's name (one a
// shell would split, read a quote, a variable or a backslash in, or one
// holding a character the warning shows by its code), the files whose names
// begin with a dot included. The warning names the folder escaped.
TEST(PrivateFiles, TheCommandsThatCloseAnOpenFolderAndItsFilesDoSoAsTyped)
{
    for (const QString& name : {QStringLiteral("ward 3's \"files\" $HOME"), QStringLiteral("a\\b 'x' $y\u200B")}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        const QString folder = dir.filePath(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        for (const char* file : {"hospital.db", ".hidden-journal"}) {
            QFile f(QDir(folder).filePath(QLatin1String(file)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ::chmod(QFile::encodeName(f.fileName()).constData(), 0644);
        }
        testkit::MessagesKept warnings;
        ASSERT_TRUE(ReportFolderOpenToOthers(folder, QStringLiteral("the hospital database")));
        ASSERT_EQ(ReportFilesOpenToOthers(folder, QStringLiteral("the hospital database")).size(), 2);
        const QString said = warnings.all();
        EXPECT_TRUE(said.contains(QStringLiteral("The folder %1, which holds").arg(Escaped(folder)))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Files of the folder %1, which holds").arg(Escaped(folder)))) << said.toStdString();
        EXPECT_FALSE(said.contains(QChar(0x200B))) << "shown raw: " << said.toStdString();
        for (const char* closing : {"close it: ", "close them: "}) {
            const qsizetype from = said.indexOf(QLatin1String(closing));
            ASSERT_GT(from, 0) << said.toStdString();
            const QString command = said.mid(from + qsizetype(std::strlen(closing))).section(u'\n', 0, 0);
            const testkit::ShellRun run = testkit::TypedInto(QStringLiteral("sh"), command);
            EXPECT_EQ(run.status, 0) << command.toStdString() << "\n" << run.said().toStdString();
        }
        EXPECT_EQ(modeOf(folder), 0700);
        EXPECT_EQ(modeOf(QDir(folder).filePath(QStringLiteral("hospital.db"))), 0600);
        EXPECT_EQ(modeOf(QDir(folder).filePath(QStringLiteral(".hidden-journal"))), 0600);
    }
}
