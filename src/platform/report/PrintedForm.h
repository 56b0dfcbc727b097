#pragma once
// The one form in which the report engine lays out and prints a text, so
// that the layout's measuring and every device (screen, printer, PDF, Rich
// Text) read the same characters:
//  - composed (Unicode NFC): "n" followed by a combining tilde, as some
//    keyboards send it, is the one letter "ñ";
//  - every line separator a line break: carriage return and line feed,
//    a lone carriage return, vertical tab, form feed, next line (U+0085),
//    line separator (U+2028) and paragraph separator (U+2029) each break the
//    line where they stand, as a typed Enter does.
// Invisible characters (soft hyphen, zero-width space and joiners, byte
// order mark, direction marks) are kept: they take no room and print as
// nothing (see isInvisible).
#include <QString>

namespace platform::report {

QString printedForm(const QString& text);

// Characters that neither take room nor leave ink on a line of the
// department's scripts: a soft hyphen (no word is broken there), a
// zero-width space, non-joiner and joiner, a word joiner, a byte order
// mark, and the marks that only say which way neighbouring text runs
// (left-to-right, right-to-left and Arabic letter marks).
bool isInvisible(char32_t c);

} // namespace platform::report
