#pragma once
// What is whole UTF-8, stated once: the byte sequences of RFC 3629 (no
// overlong form, no surrogate, nothing past U+10FFFF), as PostgreSQL checks
// UTF-8, the byte zero left out (no text of the server holds it). The same
// table gives the check over bytes in C++ and the regular expression the
// server runs over bytes read one character each (an SQL_ASCII database's
// texts, or bytes read as Latin-1), so the two cannot read a text apart.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform::text {

// The length of the whole sequence that begins at bytes[at] (1 to 4); 0
// when none begins there.
int Utf8SequenceAt(QByteArrayView bytes, qsizetype at);
// Whether the bytes are whole UTF-8: sequences of the table, one after
// another, to the end.
bool IsWholeUtf8(QByteArrayView bytes);
// Whether a sequence of two bytes or more begins anywhere in the bytes.
bool HoldsUtf8Sequence(QByteArrayView bytes);

// The same two, as regular expressions of the server's (its \xHH escapes
// name a character by its code, which in SQL_ASCII or read as Latin-1 is
// the byte). Written with no quote and no backslash but those of \x, for a
// dollar-quoted text or a command in a shell's single quotes.
// Matches a text that is whole UTF-8 (IsWholeUtf8):
QString WholeUtf8Pattern();
// Finds a sequence of two bytes or more (HoldsUtf8Sequence):
QString Utf8SequencePattern();

} // namespace platform::text
