#pragma once
// Clicks on the parts of a box of a date, a time or both, and keys typed
// into it, as a user makes them.
#include <QDateTimeEdit>
#include <QString>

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

// Types `keys` into `box` key by key: "\b" is Backspace, "\x7f" Delete,
// "\x01" Ctrl+A (select all), "\x16" Ctrl+V (paste), every other character
// its own key.
void TypeKeys(QWidget& box, const QString& keys);

// `keys` as TypeKeys reads them, the keys named: "<Backspace>15".
QString KeysShown(const QString& keys);

} // namespace testkit
