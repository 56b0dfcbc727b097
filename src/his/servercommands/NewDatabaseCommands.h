#pragma once
// What the program says of a PostgreSQL database in UTF8 that it may not
// make its tables in, with the commands on the server that go on from
// there: one that holds another program's objects is left as it is for a
// new database; one the setting's role may not make schemas in gets the
// right granted (the reads that decide are the database side's:
// his/db/DatabaseObjects).
#include "his/servercommands/ServerCommands.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace his::servercommands {

// What a database holds of its own (his/db/DatabaseObjects reads it).
struct ObjectsHeld {
    // Each as the server describes it ("schema pgagent", "table
    // pgagent.pga_job", "large object 16388"); empty when none.
    QStringList named;
    // Of them, how many were there before the database itself was made:
    // they came with the template it was copied from.
    int fromTemplate = 0;
    bool isEmpty() const { return named.isEmpty(); }
};

// The objects a database holds, as a message names them ("schema pgagent,
// table pgagent.pga_job"), each Escaped, the first few of many and how
// many more.
QString ObjectsNamed(const QStringList& objects);
// What a message says of those that came with the database's template
// (a template1 its administrator filled, which every new database copies),
// ending with a blank; "" when none did.
QString FromTemplateSaid(const ObjectsHeld& objects);

// The first name for a new database that `free` takes of `name` + `suffix`,
// then `name` + `suffix` + "_2", "_3" …, each cut as NameBeside cuts it
// (his/servercommands/Utf8Commands.h).
QString FirstNameBeside(const QString& name, const QString& suffix, const std::function<bool(const QString&)>& free);

// A database in UTF8 that the program will not make its tables in.
struct DatabaseNotOurs {
    QString name;          // the database's name
    QString owner;         // the role that owns it
    QString user;          // the role the setting logs in as, which makes the tables
    ObjectsHeld objects;   // what it holds of its own; empty when nothing
    QString freeName;      // a name no database of the server has, for a new one
};

// The refusal, after `named` ("the database setting REHABMED_DATABASE
// (postgresql://…)"), of a database holding objects of its own that are not
// a hospital database's: what it holds, that nothing was made or changed,
// and the command that makes a new database in UTF-8 under a free name,
// owned by the setting's role. Shown as written (outside texts Escaped).
QString HeldByAnotherProgramRefusal(const DatabaseNotOurs& database, const ServerForCommands& server,
                                    const QString& named);

// The refusal of an empty database the setting's role may not make schemas
// in (no CREATE on it): that nothing was made or changed, and the command
// that grants that right. Shown as written.
QString NoRightToMakeTablesRefusal(const DatabaseNotOurs& database, const ServerForCommands& server,
                                   const QString& named);

} // namespace his::servercommands
