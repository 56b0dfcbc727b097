#pragma once
// The controls of the panel's frames are made with their control's name as
// object name, so that a window's code and the tests find them by it.
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace charging::panel {

QLineEdit* NamedBox(const QString& name, QWidget* parent);

// A named box whose text is saved to `column` of `table`: typing stops at
// the column's width.
QLineEdit* ColumnBox(const QString& name, QWidget* parent, const QString& table, const QString& column);

// Writes a text the program found (a doctor's name from the code search)
// into a box: a text longer than the box's column is shown whole, for the
// save's check to name, never cut here.
void ShowFound(QLineEdit& box, const QString& text);
QPushButton* NamedButton(const QString& name, const QString& caption, QWidget* parent);

} // namespace charging::panel
