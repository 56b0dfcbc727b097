#pragma once
// Each text box holds what its kind holds (platform/text/TypableText.h:
// OneLineText for a one-line box, MultiLineText for a box of several lines)
// however its content changes: typed, pasted or dropped (where the text
// input filter has already brought the text to the rule, as one edit the
// user can undo), but also set by the program (setText, setPlainText,
// insert), over the accessibility interface (a screen reader, a test tool),
// or made of two edits that together leave a text the rule changes (an
// accent typed after its letter). The rule answers the change of the box's
// content, not the event that brought it:
//  - a one-line box (a QLineEdit, the line of an editable combo box or of a
//    grid's editor) checks each change before it is told, with a validator,
//    so that no window sees a text the box does not hold; the cursor stays
//    after what came before it;
//  - a box of several lines (a QPlainTextEdit or a QTextEdit) mends the
//    paragraphs a change touched once the change is made, as one more step of
//    the same edit. Qt's document reads a carriage return, a paragraph
//    separator and U+FDD0 and U+FDD1 as the end of a paragraph before any
//    rule sees them: such a text set by the program holds a line break there,
//    and gives it back as a line feed.
// A date or number box (the line inside a QAbstractSpinBox) reads what it is
// given by its own rules, and the boxes of Qt's file dialog keep a file's
// name as the file system holds it.
//
// A box a rule changed keeps no undo of the change before it, and a one-line
// box so changed reads as not modified by the user: only a change the text
// input filter could not bring to the rule is so changed.
class QWidget;

namespace platform::ui {

// Keeps the rule on `widget` from now on, bringing what it holds now to the
// rule, when it is a text box; once (later calls do nothing).
void KeepBoxRule(QWidget* widget);

} // namespace platform::ui
