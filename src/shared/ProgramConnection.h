#pragma once
// The program's connection to the hospital database, as start-up left it:
// the login's connection, or the signed-in user's while start-up runs. A
// program that is not connected throws a DbError the caller shows.
namespace his::db { class Connection; }

namespace shared {

his::db::Connection& ProgramConnection();

} // namespace shared
