#pragma once
// A one-line text box named as its control; one the user may not change is
// read-only and painted in the window's colour, as a label would be.
#include <QLineEdit>

class QPlainTextEdit;

namespace platform::ui {

QLineEdit* textBox(QWidget* parent, const QString& name, bool editable);

// A multi-line box (a note, remarks, a result's text) named as its control.
// Tab and Shift+Tab move on from it as from any other control, also while it
// is editable: no tab character is typed into it. A paste or a drop puts in
// the plain text the data holds, and nothing when it holds none (an empty
// clipboard, a picture).
QPlainTextEdit* multiLineBox(QWidget* parent, const QString& name);

} // namespace platform::ui
