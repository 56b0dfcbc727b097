#pragma once
// The controls every result window makes the same way.
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace results {

// A text box named `name`; a locked one is read-only, grey and skipped by Tab.
QLineEdit* TextBox(QWidget* parent, const char* name, bool locked);
// Locks or unlocks a text box.
void Lock(QLineEdit* box, bool locked);
// A button of the window's button row (Enter does not press it).
QPushButton* Button(QWidget* parent, const QString& caption, const char* name);

} // namespace results
