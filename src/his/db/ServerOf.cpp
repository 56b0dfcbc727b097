#include "his/db/ServerOf.h"
#include "his/db/Connection.h"

namespace his::db {

using servercommands::ServerForCommands;

ServerForCommands ServerOf(Connection& conn)
{
    ServerForCommands server;
    std::tie(server.host, server.port) = conn.serverAddress();
    // The role initdb made, whose name is the system user's that runs the
    // server (the bootstrap superuser's object ID is always 10).
    server.superuser = conn.scalar(QStringLiteral("SELECT rolname FROM pg_roles WHERE oid = 10")).toString();
    return server;
}

} // namespace his::db
