#pragma once
// What every rehab-notes window uses beside the result windows' own
// services (results/ResultsSupport.h): the failure message and the list dates.
#include "results/ResultsSupport.h"

#include <QString>
#include <exception>

namespace platform { class RowSet; }

namespace results {

// Tells the user what failed: `text`, a blank line and the error (critical
// icon, title "Message").
void TellFailure(const QString& text, const std::exception& error);

// The request rows of the result lists as the lists show them: the
// "TRANS DATE" and "RESULT DATE" columns read "MM/dd/yyyy" (empty when
// there is none).
platform::RowSet& ListDates(platform::RowSet& rows);

} // namespace results
