#pragma once
// What every rehab-notes window uses: the login's connection and the user
// log.
#include <QString>

namespace his::db { class Connection; }

namespace results {

// The login's connection; a DbError when there is none.
his::db::Connection& NotesConnection();

// Appends a remark to the user's log. A failure is shown, never raised: a
// remark that cannot be written never stops what the user did.
void WriteLogRemark(const QString& remark);

} // namespace results
