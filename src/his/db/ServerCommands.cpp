/*
 * Describes the server a connection reached and builds the shell commands its administrator is
 * told to type as the server's superuser.
 */
#include "his/db/ServerCommands.h"
#include "his/db/Connection.h"
#include "his/db/EscapedText.h"
#include "his/db/Quoting.h"

namespace his::db {

ServerForCommands ServerOf(Connection& conn)
{
    ServerForCommands server;
    std::tie(server.host, server.port) = conn.serverAddress();
    // The role initdb made, whose name is the system user's that runs the
    // server (the bootstrap superuser's object ID is always 10).
    server.superuser = conn.scalar(QStringLiteral("SELECT rolname FROM pg_roles WHERE oid = 10")).toString();
    return server;
}

QString WhoRunsThem(const ServerForCommands& server)
{
    if (server.onThisMachine())
        return QStringLiteral("As the server's superuser %1, on this machine:").arg(Escaped(server.superuser));
    return QStringLiteral("As the server's superuser %1 (each command asks for its password unless ~/.pgpass holds "
                          "it):")
        .arg(Escaped(server.superuser));
}

QString ServerCommand(const ServerForCommands& server, const QString& program, const QStringList& words)
{
    QStringList command;
    // On this machine the command runs through sudo as the superuser and names no user; elsewhere
    // superuser S, host h, port 5432 and psql give psql, --host=h, --port=5432, --username=S, then
    // the words.
    if (server.onThisMachine())
        command << QStringLiteral("sudo") << QStringLiteral("-u") << server.superuser;
    command << program << QStringLiteral("--host=") + server.host << QStringLiteral("--port=") + server.port;
    if (!server.onThisMachine())
        command << QStringLiteral("--username=") + server.superuser;
    return ShellCommand(command + words);
}

QStringList DatabaseWord(const QString& name)
{
    // A name beginning with "-" would be read as an option; "--" ends the options, so "-x" gives
    // "--", "-x".
    if (name.startsWith(u'-'))
        return {QStringLiteral("--"), name};
    return {name};
}

} // namespace his::db
