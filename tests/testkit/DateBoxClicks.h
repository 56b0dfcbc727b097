#pragma once
// Clicks on the parts of a box of a date, a time or both, as a user makes them.
#include <QDateTimeEdit>

#include <utility>
#include <vector>

class QLineEdit;

namespace testkit {

// The text box inside a box of a date or a time.
QLineEdit& EditOf(QDateTimeEdit& box);

// The character positions of the parts of the box's text (runs of letters
// and digits), with the section each stands for.
std::vector<std::pair<int, QDateTimeEdit::Section>> PartsOf(QDateTimeEdit& box);

// A click on the text of a box at character `at`.
void ClickAt(QLineEdit& edit, int at);

// A click on the part of the box that shows `section`.
void ClickOn(QDateTimeEdit& box, QDateTimeEdit::Section section);

} // namespace testkit
