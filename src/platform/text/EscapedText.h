#pragma once
// Texts from outside the program (a setting, a path, a name stored in the
// database) as a message or a terminal shows them: a character that would
// act on the terminal or that shows nothing is written by its code, so that
// what is shown reads back one way and two texts that differ look different.
#include <QString>

namespace platform::text {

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

// Whether the character shows nothing of itself wherever it stands (Unicode's
// Default_Ignorable_Code_Point: a format character, a combining grapheme
// joiner U+034F, a Hangul filler U+3164, a variation selector …).
bool ShowsNothing(char32_t c);

} // namespace platform::text
