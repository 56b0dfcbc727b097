#pragma once
// The encoding a PostgreSQL database keeps its texts in, fixed when the
// database is made (by default the server's, which follows the locale the
// server was set up with: LATIN1 or SQL_ASCII on many). The program takes
// any character a user types and measures a text in characters, as its
// boxes and the schema's widths do: only a database in UTF8 holds every
// character and counts them so. A database in any other encoding is refused
// by name as it is opened, before anything is made or changed in it, with
// the commands that go on from there (his/servercommands/Utf8Commands): the
// move of a hospital database written in a file of the user's own
// (his/db/CommandFile), under names the server does not hold.
#include <QString>

namespace his::db {

class Connection;

// Throws a DbError with the refusal (NotInUtf8Refusal, shown as written) when the
// connection's database is not in UTF8; reads only.
void RefuseDatabaseNotInUtf8(Connection& conn, const QString& named);

} // namespace his::db
