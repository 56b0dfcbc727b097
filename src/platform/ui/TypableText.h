#pragma once
// What a text box takes from the user: every character a user can mean to
// type, and none of those only a program or a damaged text brings along.
//
// Left out:
//  - the control characters (C0, DEL, C1) but tab, line feed and carriage
//    return: nobody types them as text, a box draws them as blanks or empty
//    squares, and a NUL ends a text on its way to the database server;
//  - half of a surrogate pair standing alone: it is no character, and has no
//    UTF-8 form in which the database could keep it;
//  - the noncharacters (U+FDD0 to U+FDEF, and the last two code points of
//    every plane: U+FFFE, U+FFFF, U+1FFFE ...): reserved for a program's own
//    use, never text (a U+FFFE at the head of a paste is a byte-order mark
//    read the wrong way round).
// Every other character is taken: letters, marks, digits, punctuation,
// symbols, spaces, format characters (the joiners of an emoji, the marks of
// direction), private-use characters and those Unicode has not yet named.
#include <QString>
#include <QStringView>

namespace platform::ui {

// Whether a box takes the character (a whole code point).
bool TakesCharacter(char32_t c);

// Whether the box takes every character of the text.
bool IsTypable(QStringView text);

// The text with every character a box does not take left out, the rest in
// order (a surrogate pair is one character).
QString TypableText(const QString& text);

} // namespace platform::ui
