#pragma once
// A command a message gives, typed into a shell as an administrator pastes
// it, in a throw-away home (so that no file of the user's own, a psqlrc or a
// pgpass, takes part) that is also the folder it runs in unless another is
// given.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

namespace testkit {

struct ShellRun {
    int status = -1;  // -1: it did not end by itself within five minutes
    QByteArray out;   // what it wrote on its output
    QByteArray err;   // and on its error output
    QString said() const { return QString::fromUtf8(out + err); }
};

// "bash": an interactive bash reading the text as pasted lines (history
// expansion on, as at a terminal); "sh": the system's POSIX shell given the
// text to run. `env` adds to (or replaces in) this program's environment.
// `folder`, when given, is the folder it runs in in place of the home: the
// one the program ran in, where the text names a path relative to it.
ShellRun TypedInto(const QString& shell, const QString& text, const QProcessEnvironment& env = {},
                   const QString& folder = {});

} // namespace testkit
