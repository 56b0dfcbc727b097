#pragma once
// The secrets the set-up asks for, read from standard input and never from
// the command line. At a terminal each is typed twice without echo, and asked
// again while the two differ. From a pipe or a file each is two lines, which
// must be equal, and the input ends with the last of them: a pair that
// differs, a line missing or a line left over is refused. A secret the
// set-up cannot store (SecretRefusal) is refused as soon as it is read. A
// refusal is a DbError; the caller reads every secret before it writes.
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
    bool m_terminal;
};
