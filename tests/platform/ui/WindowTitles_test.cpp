// Windows without a caption of their own carry the application's name;
// a caption of its own is kept, and windows that show no caption are left
// alone.
#include "platform/ui/WindowTitles.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMainWindow>
#include <gtest/gtest.h>

TEST(WindowTitles, AnUntitledWindowCarriesTheApplicationsName)
{
    platform::ui::TitleUntitledWindows();
    platform::ui::TitleUntitledWindows();  // a second call changes nothing
    const QString program = QCoreApplication::applicationName();
    ASSERT_FALSE(program.isEmpty());

    QDialog untitled;
    untitled.show();
    EXPECT_EQ(untitled.windowTitle(), program);

    QMainWindow own;
    own.setWindowTitle(QStringLiteral("Clinical Procedures"));
    own.show();
    EXPECT_EQ(own.windowTitle(), QStringLiteral("Clinical Procedures"));
    // A caption emptied while the window is open (an opener handing it an
    // empty caption) gives the name too.
    own.setWindowTitle(QString());
    EXPECT_EQ(own.windowTitle(), program);

    QWidget tool(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    tool.show();
    EXPECT_TRUE(tool.windowTitle().isEmpty());
    QWidget page(&untitled);
    page.setWindowTitle(QString());
    EXPECT_TRUE(page.windowTitle().isEmpty());
}
