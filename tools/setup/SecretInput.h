#pragma once
// The secrets the set-up asks for, read from standard input and never from
// the command line. A byte-order mark that begins a line (a file saved so
// on another system) is not part of the secret.
//
// At a terminal each is typed twice without echo, and asked for again
// while the two differ or the set-up cannot store it (SecretRefusal); the
// terminal's settings are put back however the reading ends: Enter, the
// end of input (Ctrl-D), Ctrl-C, Ctrl-\, a hang-up or a termination, and
// while the run is suspended (Ctrl-Z).
//
// From a pipe or a file each is two lines, which must be equal, and the
// input ends with the last of them: a pair that differs, a line missing, a
// line left over or a secret the set-up cannot store is refused.
//
// A refusal is a DbError; the caller reads every secret before it writes.
#include "his/db/setup/Installation.h"

#include <QString>

class SecretInput {
public:
    SecretInput();

    // The secret called `what` ("administration password", "access code of
    // 1001"), checked as a secret of that kind.
    QString ask(const QString& what, his::db::setup::SecretKind kind);
    // After the last secret: refuses input that holds more.
    void finish();

private:
    QString askAtTerminal(const QString& what, his::db::setup::SecretKind kind);
    QString readTwoLines(const QString& what, his::db::setup::SecretKind kind);

    bool m_terminal;
};
