#pragma once
// Texts from outside the program (a setting, a path, a name stored in the
// database) as a message or a terminal shows them: a character that would
// act on the terminal or that shows nothing is written by its code, so that
// what is shown reads back one way and two texts that differ look different.
#include "his/db/DbError.h"

#include <QString>

namespace his::db {

// The text with each control character written as \xHH, and each format
// character (a zero-width space, a soft hyphen, a direction mark), other
// character that shows nothing (a combining grapheme joiner, a Hangul
// filler) and line or paragraph separator as \uHHHH (\UHHHHHHHH beyond 16
// bits), a backslash doubled, so that what is shown reads back one way, stays
// on its line, and two texts that differ look different.
QString Escaped(const QString& text);
// The same for a message of several lines: each line escaped, the line
// breaks between them kept.
QString EscapedLines(const QString& text);

// Whether Escaped writes the character by its code: a control or format
// character, a line or paragraph separator, one that shows nothing.
bool ShownByItsCode(char32_t c);

// What a message shows of the error: its message with every line escaped,
// or as written when its author wrote it so (DbError::shownAsWritten), as a
// message that gives a command is: its names escaped where it was written,
// its commands as they are to be typed, which escaping again would change.
QString ShownMessage(const DbError& error);
// The same for any error: a DbError's as above, another's text escaped.
QString ShownMessage(const std::exception& error);

} // namespace his::db
