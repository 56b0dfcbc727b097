#pragma once
// What a text box holds, stated once for every box of the program, and for
// the check of every text a save writes (his/db/WriteCheck.h).
//
// The characters a box takes: every character a user can mean to type, and
// none of those only a program or a damaged text brings along. Left out:
//  - the control characters (C0, DEL, C1) but tab, line feed and carriage
//    return: nobody types them as text, a box draws them as blanks or empty
//    squares, and a NUL ends a text on its way to the database server;
//  - half of a surrogate pair standing alone: it is no character, and has no
//    UTF-8 form in which the database could keep it;
//  - the noncharacters (U+FDD0 to U+FDEF, and the last two code points of
//    every plane: U+FFFE, U+FFFF, U+1FFFE ...): reserved for a program's own
//    use, never text (a U+FFFE at the head of a paste is a byte-order mark
//    read the wrong way round; Qt's text documents take U+FDD0 and U+FDD1 for
//    the edges of a frame).
// Every other character is taken: letters, marks, digits, punctuation,
// symbols, spaces (the no-break space among them), format characters (the
// joiners of an emoji, the marks of direction), private-use characters and
// those Unicode has not yet named.
//
// What each kind of box holds of a text, however the text reaches it (typed,
// pasted, dropped, set by the program or over the accessibility interface):
// the characters it takes, in Unicode's normalisation form C (a letter and
// its accent typed as two characters, or stored so, are held as the one
// character that is the same letter: the forms are canonically equivalent
// and show alike, and a search compares one form);
//  - a one-line box holds one line: each run of tabs and line breaks (line
//    feed, carriage return, the line and paragraph separators) becomes one
//    blank, as the box draws it;
//  - a box of several lines holds its lines and the tabs in them; a line ends
//    with a line feed, whatever break ended it (a carriage return, the two
//    together, a paragraph separator: the box makes each a new paragraph,
//    which it gives back as a line feed). A line separator (U+2028, which
//    Shift+Return types) stays: the box holds it within its line and gives it
//    back as it is.
// So a box gives back, character for character, what it shows and holds, and
// what it cannot give back as it holds it is never let in.
#include <QString>
#include <QStringView>

namespace platform::text {

// Whether a box takes the character (a whole code point).
bool TakesCharacter(char32_t c);

// Where the first character a box does not take begins in the text (its
// UTF-16 unit), or -1 when the box takes every character.
qsizetype UntypableAt(QStringView text);

// Whether the box takes every character of the text.
inline bool IsTypable(QStringView text) { return UntypableAt(text) < 0; }

// The text with every character a box does not take left out, the rest in
// order (a surrogate pair is one character).
QString TypableText(const QString& text);

// What a one-line box holds of the text.
QString OneLineText(const QString& text);

// What a box of several lines holds of the text.
QString MultiLineText(const QString& text);

} // namespace platform::text
