#pragma once
// Every text box of the program takes from the user only the characters
// TakesCharacter() allows (platform/ui/TypableText.h), however they come:
//  - typed: a key's text, an input method's commit;
//  - pasted: Ctrl+V and Shift+Insert, the Paste of the box's own menu, the
//    X11 selection by the middle button;
//  - dropped.
// What a box does not take is left out and the rest goes in as it would
// have; a paste or a drop that brings nothing else changes nothing (a
// selection it would have replaced stays). A typed text is filtered before
// the window's own filters of the box's keys see it; a paste key is taken
// after them, where it reaches the box, so a window that drops Ctrl+V in a
// box still has it take no paste.
//
// A text box is a QLineEdit (an editable combo box's line and a grid's
// floating editor are ones), a QPlainTextEdit or a QTextEdit (read-only too:
// Qt hands a read-only line an input method's text). A date or number box (the line inside a QAbstractSpinBox) reads
// what it is given by its own rules. A text the program puts into a box
// (setText, setPlainText: what the database holds) is shown as it is.
namespace platform::ui {

// Installs the rule on the running application (once; later calls do
// nothing). The program's application object installs it.
void FilterTextInput();

} // namespace platform::ui
