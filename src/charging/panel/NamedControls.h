#pragma once
// The controls of the panel's frames are made with their control's name as
// object name, so that a window's code and the tests find them by it.
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace charging::panel {

QLineEdit* NamedBox(const QString& name, QWidget* parent);
QPushButton* NamedButton(const QString& name, const QString& caption, QWidget* parent);

} // namespace charging::panel
