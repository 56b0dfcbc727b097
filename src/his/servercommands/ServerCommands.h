#pragma once
// Commands the program gives the administrator of a PostgreSQL server, to be
// typed into a POSIX shell. Each names the server a connection reached, with
// --host (its socket folder for a server on this machine, else the host)
// and --port, whatever the shell it is typed into would reach by default,
// and runs as the server's own superuser: on this machine through sudo as
// the system user that runs the server (who owns its socket), naming the
// superuser with --username where its name is another; over the network as
// that role (--username), its password asked for unless ~/.pgpass holds it.
#include <QString>
#include <QStringList>

namespace his::servercommands {

struct ServerForCommands {
    QString host;       // "/var/run/postgresql", "dbserver", "10.0.0.5"
    QString port;       // "5432"
    QString superuser;  // the role that set the server up: "postgres"
    // On this machine: the system user that runs the server, as the system
    // names it ("postgres"); "" when not known (no sudo is then given).
    QString systemUser;
    // Reached through a unix socket (a folder, or Linux's abstract "@name").
    bool onThisMachine() const { return host.startsWith(u'/') || host.startsWith(u'@'); }
};

// Who runs the commands, and where, as a message says it before them:
// "As the server's superuser postgres, on this machine:".
QString WhoRunsThem(const ServerForCommands& server);
// The same within a sentence: "the server's superuser postgres, on this
// machine".
QString WhoActs(const ServerForCommands& server);

// A client program of the server's (createdb, dropdb, psql, pg_dump,
// pg_restore) with its words after the server's, each word quoted: "sudo -u
// postgres dropdb --host=/var/run/postgresql --port=5432 hospital".
QString ServerCommand(const ServerForCommands& server, const QString& program, const QStringList& words);

// A database's name as the last word of createdb or dropdb ("--" before
// one that begins with "-", which they would take for an option).
QStringList DatabaseWord(const QString& name);

// A database's name as the client programs' --dbname reads it: as it is,
// unless they would read it as a connection string (it holds "=", or begins
// with "postgresql://" or "postgres://"): then "dbname='…'".
QString DatabaseArgument(const QString& name);

} // namespace his::servercommands
