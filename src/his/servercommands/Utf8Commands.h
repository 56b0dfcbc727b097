#pragma once
// What the refusal of a PostgreSQL database that is not in UTF8 says, with
// the commands on the server that go on from there: a database made again
// in UTF-8, or a hospital database moved into a new one (the reads that
// decide which are the database side's: his/db/DatabaseEncoding).
#include "his/servercommands/ServerCommands.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace his::servercommands {

// The command that makes an empty database in UTF8 owned by `owner` on the
// server, whatever its default encoding and locale (the README's): "sudo -u
// postgres createdb --host=/var/run/postgresql --port=5432 --owner rehab
// --encoding=UTF8 --template=template0 --locale=C.UTF-8 hospital".
QString MakeUtf8DatabaseCommand(const ServerForCommands& server, const QString& owner, const QString& name);

// Whole UTF-8, as a regular expression of the server's over the bytes of an
// SQL_ASCII database (each byte one character there): the sequences of
// RFC 3629, as PostgreSQL checks UTF-8. Written without a quote, for a
// command in a shell's single quotes.
extern const QString kWholeUtf8;

// A name beside `name` ending in `suffix` ("hospital_latin1"), cut so that
// the server keeps it whole (63 bytes).
QString NameBeside(const QString& name, const QString& suffix);

// A column of an SQL_ASCII database holding texts that are not UTF-8, as
// another program wrote them in another encoding.
struct TextsNotUtf8 {
    QString schema;
    QString table;
    QString column;
    qint64 rows = 0;
    QByteArray example;  // one of them, as stored
};

// What the refusal says of a database that is not in UTF8.
struct DatabaseNotInUtf8 {
    QString name;              // the database's name
    QString owner;             // the role that owns it
    QString user;              // the role the setting logs in as, which owns a database made anew
    QString encoding;          // as the server names it: "LATIN1", "SQL_ASCII"
    int schemaVersion = 0;     // of the hospital database it holds; 0 when none
    QStringList objects;       // what it holds of its own, named ("table public.t"); empty when nothing
    QList<TextsNotUtf8> notUtf8;  // SQL_ASCII holding a hospital database: what a move stops at
};

// The refusal, after `named` ("the database setting REHABMED_DATABASE
// (postgresql://…)"): the database's encoding, that nothing was changed,
// who runs the commands that go on from there and the commands, on the
// server: a database that holds nothing of its own made again in UTF-8,
// owned by the setting's role; one holding
// a hospital database moved into a new database in UTF-8 under its name
// (the old one kept beside it, renamed), a move that stops with nothing
// changed at a text it cannot keep whole, after the texts it would stop at
// are named and the command that turns them from Latin-1; one holding
// objects of another program, named, left alone for a new database in UTF-8
// (no command drops it). Every text from outside is
// written as a message shows it (Escaped): it is shown as written.
QString NotInUtf8Refusal(const DatabaseNotInUtf8& database, const ServerForCommands& server, const QString& named);

} // namespace his::servercommands
