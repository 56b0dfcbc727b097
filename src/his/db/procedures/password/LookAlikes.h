#pragma once
// What Unicode's security rules (UTS #39, "Unicode Security Mechanisms",
// through ICU's spoof checker) say of a text: whether two texts look alike,
// and whether one keeps to one script. The user IDs' rules (UserIds.h) are
// made of these.
#include <QString>

namespace his::db::password {

// Whether the character shows nothing of itself wherever it stands (Unicode's
// Default_Ignorable_Code_Point: a format character, a combining grapheme
// joiner U+034F, a Hangul filler U+3164, a variation selector …).
bool ShowsNothing(char32_t c);

// The text's skeleton: two texts that a reader may take one for the other
// (a Cyrillic А for a Latin A, a 0 for an O) have one skeleton.
QString Skeleton(const QString& text);

// The scripts the text's letters and digits mix, named ("the Cyrillic and
// Latin scripts"), or digits of two systems ("digits of two kinds"); "" when it
// keeps to one script (Japanese's kanji and kana count as one, as the
// rules have it) and one kind of digits.
QString MixedScripts(const QString& text);

} // namespace his::db::password
