#pragma once
// What a PostgreSQL database holds of its own, beyond what the server made
// it with: the program makes its tables only in a database that holds
// nothing yet, or in its own hospital database, and no command it prints
// drops a database.
#include "his/servercommands/NewDatabaseCommands.h"

#include <QString>

namespace his::db {

class Connection;

// The first object id the server gives to what users make; every row the
// cluster was made with (initdb's) has a lower one.
inline constexpr int kFirstUserObjectId = 16384;

// What the connection's PostgreSQL database holds of its own, by one rule
// over the server's catalogues, found as it runs (so a kind of object a
// later server adds is found too): a row of any catalogue of the database
// that was not made with the cluster (its object id at or above the first
// the server gives to what users make), any large object, a subscription
// into the database. What comes with another of them, as the server records
// it (a table's row type, toast table and indexes, an array type, an
// extension's members, a serial's sequence, an enum's labels), is not named
// again; nor is what sessions leave (their temporary schemas). Each is named
// as the server describes it ("table public.t", "large object 16388",
// "event trigger audit"), and those there before the database itself was
// made (copied from its template) are counted. A prepared transaction of the
// database is another program's work not yet seen, and is named first, as
// his/db/OthersWork names it. Reads only.
servercommands::ObjectsHeld ObjectsOfItsOwn(Connection& conn);

// Throws a DbError shown as written when the program may not make its
// tables in the connection's PostgreSQL database, which holds no hospital
// database: one holding objects of its own (another program's, named) or
// one the role the setting logs in as may not make schemas in, each with
// the command that goes on (a new database; the right granted), naming
// the setting as the refusals of Connection::open do. Reads only.
void RefuseMakingTablesIn(Connection& conn);

// The first name that no database of the connection's server has of
// `name` + `suffix`, then `name` + `suffix` + "_2" … (FirstNameBeside), or
// of those one whose comment is `takenBy` (a database made under it that
// the commands may drop: MoveMark), with whether it is that one.
struct NameOnServer {
    QString name;
    bool taken = false;
};
NameOnServer FreeDatabaseName(Connection& conn, const QString& name, const QString& suffix,
                              const QString& takenBy = {});

} // namespace his::db
