#include "his/db/ServerOf.h"
#include "his/db/Connection.h"

#include <QSqlDriver>
#include <libpq-fe.h>

#include <pwd.h>
#include <sys/socket.h>

namespace his::db {

using servercommands::ServerForCommands;

namespace {

// The system user at the other end of the connection's unix socket: the
// one that runs the server, as the system names it; "" over TCP, or when
// the system has no name for that user.
QString systemUserAtTheOtherEnd(Connection& conn)
{
    const QVariant handle = conn.database().driver()->handle();
    // (Qt names the type as the client library's header spells it.)
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return {};
    PGconn* pg = *static_cast<PGconn* const*>(handle.constData());
    const int socket = pg ? PQsocket(pg) : -1;
    sockaddr_storage address{};
    socklen_t addressSize = sizeof address;
    ucred peer{};
    socklen_t peerSize = sizeof peer;
    if (socket < 0 || ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0
        || address.ss_family != AF_UNIX || ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0)
        return {};
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(peer.uid, &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

} // namespace

ServerForCommands ServerOf(Connection& conn)
{
    ServerForCommands server;
    std::tie(server.host, server.port) = conn.serverAddress();
    // The role initdb made (the bootstrap superuser's object ID is always 10).
    server.superuser = conn.scalar(QStringLiteral("SELECT rolname FROM pg_roles WHERE oid = 10")).toString();
    // Not always of the superuser's name (initdb -U dba): the one that runs
    // the server, who owns its socket, is the system user that peer
    // authentication and sudo know on this machine.
    if (server.onThisMachine())
        server.systemUser = systemUserAtTheOtherEnd(conn);
    return server;
}

} // namespace his::db
