#pragma once
// What every rehab-notes window uses: the login's connection and the user
// log.
#include <QString>
#include <exception>

namespace his::db { class Connection; }
namespace platform { class RowSet; }

namespace results {

// The login's connection; a DbError when there is none.
his::db::Connection& NotesConnection();

// Appends a remark to the user's log. A failure is shown, never raised: a
// remark that cannot be written never stops what the user did.
void WriteLogRemark(const QString& remark);

// Tells the user what failed: `text`, a blank line and the error (critical
// icon, title "Message").
void TellFailure(const QString& text, const std::exception& error);

// The request rows of the result lists as the lists show them: the
// "TRANS DATE" and "RESULT DATE" columns read "MM/dd/yyyy" (empty when
// there is none).
platform::RowSet& ListDates(platform::RowSet& rows);

} // namespace results
