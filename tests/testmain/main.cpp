// Every test program runs inside an offscreen Qt application.
#include "platform/ui/DialogScript.h"
#include "platform/ui/GuardedApplication.h"
#include "testmain/ProgramWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Tests run with a home of their own, removed when they end: nothing they
    // make (a documents folder, settings, data) lands in the home of whoever
    // runs them. The desktop's folders follow it; the tools the tests start
    // inherit it.
    // A test that starts this program again as a workstation of its own (and
    // may kill it) gives it a home inside its own, which goes with it.
    const QString inherited = QFile::decodeName(qgetenv("HOME"));
    const QString base = QFileInfo(inherited).fileName().startsWith(QStringLiteral("rehabmed-test-home-")) ? inherited
                                                                                                         : QDir::tempPath();
    QTemporaryDir home(base + QStringLiteral("/rehabmed-test-home-XXXXXX"));
    if (!home.isValid()) {
        fprintf(stderr, "cannot make a home folder for the tests: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    // Tests never read or write the user's own settings and data folders.
    QStandardPaths::setTestModeEnabled(true);
    // The program's own application object, so that a handler's escaped
    // exception is caught as it is in the program (and shown as a dialog no
    // test scripted, which fails the test).
    platform::ui::GuardedApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("rehabmed-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("rehabmed-tests"));
    // The windows of the subsystems this program links, as start-up registers them.
    testmain::RegisterProgramWindows();
    ::testing::InitGoogleTest(&argc, argv);
    // A dialog no test scripted, an answer that did not fit and an answer
    // left unused each fail the running test; the outermost script makes
    // sure no dialog ever waits for a user.
    platform::ui::DialogScript::setComplaintHandler(
        [](const QString& complaint) { ADD_FAILURE() << complaint.toStdString(); });
    platform::ui::DialogScript outermost;
    const int status = RUN_ALL_TESTS();
    platform::ui::DialogScript::setComplaintHandler({});
    return status;
}
