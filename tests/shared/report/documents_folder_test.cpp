// Where the tests' exports land: in the home the test program made for itself,
// never in the home of whoever runs the tests; a documents folder the program
// makes there is the user's alone, whatever the umask.
#include "shared/report/FileSystemObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(TestHome, ExportsLandInTheTestsOwnHomeNotTheRunners)
{
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    const QString runnersHome = QDir(QString::fromLocal8Bit(account->pw_dir)).canonicalPath();
    const QString home = QDir(QDir::homePath()).canonicalPath();
    ASSERT_FALSE(home.isEmpty());
    // Nothing below may run in the home of whoever runs the tests.
    ASSERT_NE(home, runnersHome);

    const mode_t umaskWas = ::umask(0);
    const QString documents = shared::DocumentsFolder(true);
    ::umask(umaskWas);
    EXPECT_TRUE(QFileInfo(documents).isDir()) << documents.toStdString();
    EXPECT_TRUE(QFileInfo(documents).canonicalFilePath().startsWith(home + QLatin1Char('/'))) << documents.toStdString();
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(documents).constData(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0700u);
}
