#pragma once
// A text given to a window's text box as its user gives one (pasted by
// Ctrl+V over what the box holds) or as another program does (set whole over
// the accessibility interface, as AT-SPI's SetTextContents does), and a text
// holding each kind of character a box holds its own way, to be saved and
// read back.
#include <QString>

class QWidget;

namespace testkit {

enum class Giving { Pasted, SetOverAccessibility };
const char* NameOf(Giving how);

// The box (a QLineEdit or a box of several lines) holding `text` given so.
void Give(QWidget& box, Giving how, const QString& text);

// A no-break space, the line and paragraph separators, a carriage return, a
// tab, a line feed, a carriage return and a line feed, a noncharacter, a
// control character and a letter and its accent typed as two characters,
// each between letters.
QString EveryKindOfCharacter();

// The UTF-8 bytes of a text in hexadecimal, as a database's hex() gives them.
QString Utf8Hex(const QString& text);

} // namespace testkit
