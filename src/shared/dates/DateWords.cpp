/*
 * Shows a failed date check as a message and puts the focus on the box. It also makes and updates
 * a hidden red label that appears only while the chosen period ends before it starts.
 */
#include "shared/dates/DateWords.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>

namespace shared {

bool AcceptDate(const EnteredDate& date, DateFacts& facts, QWidget& box, const QString& title)
{
    const auto refusal = CheckDate(date, facts);
    // A date that passes shows nothing and leaves the focus where it is.
    if (!refusal)
        return true;
    platform::ui::MsgBox(refusal->text, platform::ui::MsgBoxStyle::Exclamation, title);
    box.setFocus();
    return false;
}

QLabel* MakePeriodNote(QWidget* parent)
{
    auto* note = new QLabel(parent);
    note->setObjectName(QStringLiteral("lblPeriod"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #C00000;"));
    note->hide();
    return note;
}

void ShowPeriodNote(QLabel& note, const QDate& start, const QDate& end, const QString& listed)
{
    const QString text = EmptyPeriodNote(start, end, listed);
    note.setText(text);
    // An empty note hides the label, so a valid period leaves no gap on the window.
    note.setVisible(!text.isEmpty());
}

} // namespace shared
