#pragma once
// What the windows show of the date rule (DateRule): the refusal of an
// entered date that cannot be, and the note a window listing a period shows
// beside its dates when the period ends before it starts (EmptyPeriodNote),
// hidden while the period can hold something.
#include "shared/dates/DateRule.h"

class QLabel;
class QWidget;

namespace shared {

// Checks the date by the rule. A refusal is told in its words (exclamation
// icon, `title`) and the focus goes to `box`; true when the date passes.
bool AcceptDate(const EnteredDate& date, DateFacts& facts, QWidget& box,
                const QString& title = QStringLiteral("Message"));

// The note, hidden until it has something to say; named "lblPeriod".
QLabel* MakePeriodNote(QWidget* parent);
// Shows the note for the period listed, or hides it.
void ShowPeriodNote(QLabel& note, const QDate& start, const QDate& end, const QString& listed);

} // namespace shared
