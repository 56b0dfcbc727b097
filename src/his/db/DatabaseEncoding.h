#pragma once
// The encoding a PostgreSQL database keeps its texts in, fixed when the
// database is made (by default the server's, which follows the locale the
// server was set up with: LATIN1 or SQL_ASCII on many). The program takes
// any character a user types and measures a text in characters, as its
// boxes and the schema's widths do: only a database in UTF8 holds every
// character and counts them so. A database in any other encoding is refused
// by name as it is opened, before anything is made or changed in it.
#include <QString>

namespace his::db {

class Connection;

// The command that makes an empty database in UTF8 owned by `owner`,
// whatever the server's default encoding and locale (the README's):
// "sudo -u postgres createdb --owner rehab --encoding=UTF8
// --template=template0 --locale=C.UTF-8 hospital".
QString MakeUtf8DatabaseCommand(const QString& owner, const QString& name);

// What the refusal says of a database that is not in UTF8.
struct DatabaseNotInUtf8 {
    QString name;              // the database's name
    QString owner;             // the role that owns it
    QString encoding;          // as the server names it: "LATIN1", "SQL_ASCII"
    int schemaVersion = 0;     // of the hospital database it holds; 0 when none
    bool holdsTables = false;  // whether it holds any table at all
};

// The refusal, after `named` ("the database setting REHABMED_DATABASE
// (postgresql://…)"): the database's encoding, that nothing was changed,
// and the commands that go on from there: a database that holds no table
// made again in UTF8; one holding a hospital database moved into a new
// database in UTF8 under its name (the old one kept beside it, renamed);
// one holding other tables left alone for a new database in UTF8.
QString NotInUtf8Refusal(const DatabaseNotInUtf8& database, const QString& named);

// Throws a DbError with that refusal when the connection's database is not
// in UTF8; reads only.
void RefuseDatabaseNotInUtf8(Connection& conn, const QString& named);

} // namespace his::db
