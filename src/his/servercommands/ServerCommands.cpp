/*
 * Turns a ServerForCommands into command text for a POSIX shell. throughSudo decides both what
 * WhoActs says and what ServerCommand builds, so the wording and the command always agree.
 * DatabaseWord and DatabaseArgument shape a database name so that createdb, dropdb and --dbname
 * read it as a name, not as an option or a connection string.
 */
#include "his/servercommands/ServerCommands.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"

namespace his::servercommands {

using platform::text::BackslashQuoted;
using platform::text::Escaped;
using platform::text::ShellCommand;

namespace {

// Whether a command on this machine runs through sudo as the system user
// that runs the server.
bool throughSudo(const ServerForCommands& server)
{
    // sudo is used only for a socket host with a known system user; a network host or an empty
    // systemUser connects as the superuser directly.
    return server.onThisMachine() && !server.systemUser.isEmpty();
}

} // namespace

QString WhoActs(const ServerForCommands& server)
{
    // The case where the system user and the superuser share a name is checked first, so the later
    // branch only covers two different names.
    if (throughSudo(server) && server.systemUser == server.superuser)
        return QStringLiteral("the server's superuser %1, on this machine").arg(Escaped(server.superuser));
    if (throughSudo(server))
        return QStringLiteral("the server's superuser %1, on this machine, through the system user %2 that runs the "
                              "server")
            .arg(Escaped(server.superuser), Escaped(server.systemUser));
    return QStringLiteral("the server's superuser %1 (each command asks for its password unless ~/.pgpass holds it)")
        .arg(Escaped(server.superuser));
}

QString WhoRunsThem(const ServerForCommands& server)
{
    return QStringLiteral("As ") + WhoActs(server) + u':';
}

QString ServerCommand(const ServerForCommands& server, const QString& program, const QStringList& words)
{
    QStringList command;
    if (throughSudo(server))
        command << QStringLiteral("sudo") << QStringLiteral("-u") << server.systemUser;
    command << program << QStringLiteral("--host=") + server.host << QStringLiteral("--port=") + server.port;
    // Given systemUser "postgres" and superuser "postgres" on a socket, no --username is added;
    // with superuser "admin" the command adds --username=admin.
    if (!throughSudo(server) || server.systemUser != server.superuser)
        command << QStringLiteral("--username=") + server.superuser;
    // The caller's words follow the server's, and ShellCommand quotes every word.
    return ShellCommand(command + words);
}

QStringList DatabaseWord(const QString& name)
{
    // "--" ends the options, so a name like "-x" is taken as the database.
    if (name.startsWith(u'-'))
        return {QStringLiteral("--"), name};
    return {name};
}

QString DatabaseArgument(const QString& name)
{
    // For example, "a=b" becomes dbname='a=b', quoted with single quotes by BackslashQuoted; a
    // plain name like "hospital" passes as it is.
    if (name.contains(u'=') || name.startsWith(QLatin1String("postgresql://"))
        || name.startsWith(QLatin1String("postgres://")))
        return QStringLiteral("dbname=") + BackslashQuoted(name, u'\'');
    return name;
}

} // namespace his::servercommands
