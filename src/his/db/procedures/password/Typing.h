#pragma once
// What a user can type into the login's boxes and the access-code dialog's,
// so that the set-up stores only user IDs and secrets that can be typed back.
//
// A text box takes a key's text when its character is printable, a format
// character (a zero-width joiner, a byte-order mark), a private-use
// character or one beyond the 16-bit range; never a control character (NUL,
// tab, escape, DEL, U+0080 to U+009F), an unassigned 16-bit code, a
// noncharacter, nor the line and paragraph separators, which a one-line box
// holds as a blank (platform/text/TypableText.h). The access-code dialog
// drops the apostrophe from every key typed in it.
#include <QString>

namespace his::db::password {

enum class Box {
    Login,       // the login's user ID and password, the administration gates' password
    AccessCode,  // the access-code dialog's user ID and access code
};

// The most UTF-16 units a text box takes (its own limit), unless a
// column makes it narrower (his/components/ColumnLimit.h).
inline constexpr int kLongestBoxText = 32767;

// What the access-code dialog drops from every key typed in it.
inline constexpr char16_t kDroppedByAccessCodeDialog = u'\'';

// A character's code as a message names it ("U+200B").
QString CodePoint(char32_t c);

// Whether the box takes this character from the keyboard.
bool BoxTakes(char32_t c, Box box);

// The first character of the text the box does not take, named for a
// message ("a tab (U+0009)", "an apostrophe"); "" when it takes them all.
QString FirstCharacterNotTaken(const QString& text, Box box);

} // namespace his::db::password
