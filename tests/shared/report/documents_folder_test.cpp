// Where the tests' exports land: in the home the test program made for itself,
// never in the home of whoever runs the tests.
#include "shared/report/FileSystemObject.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

TEST(TestHome, ExportsLandInTheTestsOwnHomeNotTheRunners)
{
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    const QString runnersHome = QDir(QString::fromLocal8Bit(account->pw_dir)).canonicalPath();
    const QString home = QDir(QDir::homePath()).canonicalPath();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_NE(home, runnersHome);

    const QString documents = shared::DocumentsFolder(true);
    EXPECT_TRUE(QFileInfo(documents).isDir()) << documents.toStdString();
    EXPECT_TRUE(QFileInfo(documents).canonicalFilePath().startsWith(home + QLatin1Char('/'))) << documents.toStdString();
}
