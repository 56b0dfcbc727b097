#pragma once
// What Unicode's security rules (UTS #39, "Unicode Security Mechanisms",
// through ICU's spoof checker) say of a text: whether two texts look alike,
// and whether one keeps to one script. The user IDs' rules (UserIds.h) are
// made of these.
#include <QString>

namespace his::db::password {

// The text's skeleton: two texts that a reader may take one for the other
// (a Cyrillic А for a Latin A, a 0 for an O) have one skeleton. A dot above
// (U+0307) on a letter that keeps its own dot (i, j) is read as nothing
// more, as the lower case of İ, i and U+0307, reads as i.
QString Skeleton(const QString& text);

// What a letter reads as where a reader takes it for punctuation or a
// symbol ("" when it reads as a letter): a modifier letter whose skeleton is
// punctuation (U+02BC ʼ reads as "'", U+02D0 ː as ":"), or a letter of the
// Latin script whose skeleton is (U+01C3 ǃ reads as "!"). A letter of
// another script the skeleton maps to punctuation (a Hebrew yod, a katakana
// ノ) is a letter to the readers of its script and reads as one.
QString ReadsAsPunctuation(char32_t c);

// Whether the character belongs to no script (its Script_Extensions are
// Common or Inherited only): for a modifier letter, a mark beside letters
// (U+02C0 ˀ, U+02D1 ˑ), where a katakana ー or a Thai ๆ belongs to its
// script.
bool OfNoScript(char32_t c);

// The scripts the text's letters and digits mix, named ("the Cyrillic and
// Latin scripts"), or digits of two systems ("digits of two kinds"); "" when it
// keeps to one script (Japanese's kanji and kana count as one, as the
// rules have it) and one kind of digits.
QString MixedScripts(const QString& text);

} // namespace his::db::password
