#pragma once
// Key filters and small text operations used with the saved rights module:
// the user-log window's search box combines them (its allowed set is
// Digits() + Letters() + ",.-/ ", filtered first by AllowKeys and then by
// FilterSearchKey).
#include <QString>

namespace shared {

// "1234567890"
QString Digits();
// "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
QString Letters();

// A key from a to z is first turned, in place, into the same letter in
// upper case. Gives the key when its character is allowed, or when it is
// Backspace (8), Tab (9), Enter (13) or Esc (27); otherwise 0.
qint16 AllowKeys(const QString& allowed, qint16& keyAscii);

// With an empty (or blank) box a comma or a blank gives 0; once the box has
// text, a comma gives 0 when the text already holds a comma. Every other
// key comes back unchanged.
qint16 FilterSearchKey(const QString& boxText, qint16 keyAscii);

// False for an empty text; otherwise cuts the text to its first character
// and tells whether that character, upper-cased, is a letter A to Z.
bool StartsWithLetter(QString& text);

// The text without blanks at either end, in upper case.
QString UpperTrim(const QString& text);

} // namespace shared
