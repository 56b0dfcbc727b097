#pragma once
// The controls of the panel's frames are made with their control's name as
// object name, so that a window's code and the tests find them by it.
#include <QString>

class QFont;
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
// save's check to name, never cut here. A long text shows from its start.
void ShowFound(QLineEdit& box, const QString& text);
// Writes a name into a box that shows it from its start.
void ShowName(QLineEdit& box, const QString& text);
// A code box as wide as a code of `chars` characters and its search button
// as wide as its caption, so the name beside them has the room.
void KeepNarrow(QLineEdit& code, QPushButton& find, int chars = 8);
// The longest names the panel's boxes and the grid's description keep room
// for.
constexpr int kDoctorNameLetters = 28;
constexpr int kDiagnosisLetters = 38;
constexpr int kParticularLetters = 50;
// The pixels `letters` capital letters take in `font`.
int LettersWidth(const QFont& font, int letters);
// A name box never narrower than a name of `letters` capital letters, so a
// doctor's name or a diagnosis shows whole however the host lays it out.
void KeepRoomFor(QLineEdit& box, int letters);
QPushButton* NamedButton(const QString& name, const QString& caption, QWidget* parent);

} // namespace charging::panel
