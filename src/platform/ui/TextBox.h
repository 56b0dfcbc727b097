#pragma once
// A one-line text box named as its control; one the user may not change is
// read-only and painted in the window's colour, as a label would be.
#include <QLineEdit>

class QPlainTextEdit;
class QTextDocument;
class QTextEdit;

namespace platform::ui {

QLineEdit* textBox(QWidget* parent, const QString& name, bool editable);

// A multi-line box (a note, remarks, a result's text) named as its control.
// Tab and Shift+Tab move on from it as from any other control, also while it
// is editable: no tab character is typed into it. A paste or a drop puts in
// the plain text the data holds, and nothing when it holds none (an empty
// clipboard, a picture).
QPlainTextEdit* multiLineBox(QWidget* parent, const QString& name);

// The text a box of several lines holds, character for character: its lines,
// each ended by a line feed but the last. Every save, and every other reading
// of such a box, takes its text here. (Qt's toPlainText gives a no-break space
// as a blank and a line separator as a line feed: another text than the box
// holds.)
QString HeldText(const QTextDocument& document);
QString HeldText(const QPlainTextEdit& box);
QString HeldText(const QTextEdit& box);

} // namespace platform::ui
