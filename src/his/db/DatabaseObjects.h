#pragma once
// What a PostgreSQL database holds of its own, beyond what every new
// database holds (the system's schemas, an empty public schema, the
// language plpgsql): the program makes its tables only in a database that
// holds nothing yet, or in its own hospital database, and no command it
// prints drops a database that holds anything.
#include <QString>
#include <QStringList>

namespace his::db {

class Connection;

// The objects of its own the connection's PostgreSQL database holds, each
// as its kind and name ("schema pgagent", "table pgagent.pga_job",
// "function public.f(integer)", "type public.mood", "extension hstore"):
// schemas, tables, views, sequences, functions, types, collations,
// operators, text search set-ups and extensions, an extension's own
// objects named by the extension alone. Reads only.
QStringList ObjectsOfItsOwn(Connection& conn);

// Throws a DbError shown as written when the program may not make its
// tables in the connection's PostgreSQL database, which holds no hospital
// database: one holding objects of its own (another program's, named) or
// one the role the setting logs in as may not make schemas in, each with
// the command that goes on (a new database; the right granted), naming
// the setting as the refusals of Connection::open do. Reads only.
void RefuseMakingTablesIn(Connection& conn);

} // namespace his::db
