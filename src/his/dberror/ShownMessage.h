#pragma once
// What a message shows of an error the program caught.
#include "his/dberror/DbError.h"

#include <QString>
#include <exception>

namespace his::db {

// What a message shows of the error: its message with every line escaped,
// or as written when its author wrote it so (DbError::shownAsWritten), as a
// message that gives a command is: its names escaped where it was written,
// its commands as they are to be typed, which escaping again would change.
QString ShownMessage(const DbError& error);
// The same for any error: a DbError's as above, another's text escaped.
QString ShownMessage(const std::exception& error);

} // namespace his::db
