#pragma once
// Every text box of the program holds only what its kind holds
// (platform/text/TypableText.h), however the text comes:
//  - typed: a key's text, an input method's commit, without the characters
//    no box takes;
//  - pasted: Ctrl+V and Shift+Insert, the Paste of the box's own menu, the
//    X11 selection by the middle button;
//  - dropped;
//  - set by the program or over the accessibility interface, and whatever
//    this filter leaves to the box: the box's own rule
//    (platform/ui/BoxRule.h), which the filter keeps on every box as it is
//    first shown.
// A paste or a drop goes in as what the box holds of it, as one edit, as it
// would have; one that brings nothing the box holds changes nothing (a
// selection it would have replaced stays). A typed text is filtered before
// the window's own filters of the box's keys see it; a paste key is taken
// after them, where it reaches the box, so a window that drops Ctrl+V in a
// box still has it take no paste.
//
// A text box is a QLineEdit (an editable combo box's line and a grid's
// floating editor are ones), a QPlainTextEdit or a QTextEdit (read-only too:
// Qt hands a read-only line an input method's text, and the program sets the
// text of a read-only box). A date or number box (the line inside a
// QAbstractSpinBox) reads what it is given by its own rules.
namespace platform::ui {

// Installs the rule on the running application (once; later calls do
// nothing). The program's application object installs it.
void FilterTextInput();

} // namespace platform::ui
