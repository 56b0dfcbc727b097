#pragma once
// The server a connection reached, as the administrator's commands name it
// (his/servercommands).
#include "his/servercommands/ServerCommands.h"

namespace his::db {

class Connection;

// The server the connection reached, and its superuser (read from it).
servercommands::ServerForCommands ServerOf(Connection& conn);

} // namespace his::db
