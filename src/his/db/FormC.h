#pragma once
// A text is searched for and ordered in Unicode's normalisation form C,
// whatever form it was stored in: a last name stored with E and a combining
// acute (U+0045 U+0301), as another program or an older version may have
// stored it, is found by É (U+00C9) as the program's boxes yield it, and
// sorts beside it. The forms are canonically equivalent and show alike.
//
// One SQL text for both engines, "normalize"(expr, 'NFC'): PostgreSQL's own
// function (the quoted name calls it as a function, which the NORMALIZE
// syntax does too, so an index on either form serves both), and on SQLite a
// function of the same name that the program adds to each connection it
// opens. The SQLite function is deterministic, so an index may hold it; a
// statement that writes a column such an index holds needs it, so a tool
// other than the program (the sqlite3 shell) can read those tables but not
// write them.
#include <QString>

struct sqlite3;

namespace his::db {

// `expr` in normalisation form C, as SQL.
QString InFormC(const QString& expr);

// Adds the function InFormC calls to a SQLite connection.
void AddFormCFunction(sqlite3* db);

} // namespace his::db
