#include "his/servercommands/ServerCommands.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"

namespace his::servercommands {

using platform::text::BackslashQuoted;
using platform::text::Escaped;
using platform::text::ShellCommand;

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
    if (server.onThisMachine())
        command << QStringLiteral("sudo") << QStringLiteral("-u") << server.superuser;
    command << program << QStringLiteral("--host=") + server.host << QStringLiteral("--port=") + server.port;
    if (!server.onThisMachine())
        command << QStringLiteral("--username=") + server.superuser;
    return ShellCommand(command + words);
}

QStringList DatabaseWord(const QString& name)
{
    if (name.startsWith(u'-'))
        return {QStringLiteral("--"), name};
    return {name};
}

QString DatabaseArgument(const QString& name)
{
    if (name.contains(u'=') || name.startsWith(QLatin1String("postgresql://"))
        || name.startsWith(QLatin1String("postgres://")))
        return QStringLiteral("dbname=") + BackslashQuoted(name, u'\'');
    return name;
}

} // namespace his::servercommands
