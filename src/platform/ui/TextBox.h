#pragma once
// A one-line text box named as its control; one the user may not change is
// read-only and painted in the window's colour, as a label would be.
#include <QLineEdit>

namespace platform::ui {

QLineEdit* textBox(QWidget* parent, const QString& name, bool editable);

} // namespace platform::ui
