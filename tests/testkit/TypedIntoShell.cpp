/*
 * Runs the text in a child shell with a temporary HOME, waits up to five minutes, and collects its
 * exit code and both outputs; the home folder is removed when the function returns.
 */
#include "testkit/TypedIntoShell.h"

#include <QProcess>
#include <QTemporaryDir>

namespace testkit {

ShellRun TypedInto(const QString& shell, const QString& text, const QProcessEnvironment& env, const QString& folder)
{
    QTemporaryDir home;
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    all.insert(QStringLiteral("HOME"), home.path());
    // Inserted after HOME, so an env that names HOME replaces the temporary one.
    all.insert(env);
    QProcess p;
    p.setProcessEnvironment(all);
    p.setWorkingDirectory(folder.isEmpty() ? home.path() : folder);
    if (shell == QLatin1String("bash")) {
        p.start(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("--noprofile"), QStringLiteral("-i")});
        p.write(text.toUtf8() + '\n');
        p.closeWriteChannel();
    } else {
        p.start(shell, {QStringLiteral("-c"), text});
    }
    ShellRun run;
    // On a timeout or a crash the status stays -1 and the shell is killed; whatever it wrote is
    // still read.
    if (p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit)
        run.status = p.exitCode();
    else
        p.kill();
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

} // namespace testkit
