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
// SQL_ASCII database (each byte one character there), or over bytes read as
// Latin-1 in any database: the sequences of RFC 3629, as PostgreSQL checks
// UTF-8. Written without a quote, for a command in a shell's single quotes.
extern const QString kWholeUtf8;
// One sequence of UTF-8 of two bytes or more, found anywhere, as kWholeUtf8
// reads bytes: a text not whole UTF-8 that holds one is partly in UTF-8.
extern const QString kUtf8Sequence;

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
    // Of them, those that also hold UTF-8 sequences: partly in UTF-8, partly
    // not, they cannot be read one way.
    qint64 mixedRows = 0;
    QByteArray mixedExample;
};

// A table holding texts that are not UTF-8, as the move carries it: its
// columns (those the server computes left out) in order, and of them the
// columns of texts, each text read in the new database, as UTF-8 when it is
// whole UTF-8, else as Latin-1.
struct TableOfTextsNotUtf8 {
    QString schema;
    QString table;
    QStringList columns;
    QStringList textColumns;
};

// What the refusal says of a database that is not in UTF8.
struct DatabaseNotInUtf8 {
    QString name;              // the database's name
    QString owner;             // the role that owns it
    QString user;              // the role the setting logs in as, which owns a database made anew
    QString encoding;          // as the server names it: "LATIN1", "SQL_ASCII"
    int schemaVersion = 0;     // of the hospital database it holds; 0 when none
    QStringList objects;       // what it holds of its own, named ("table public.t"); empty when nothing
    // SQL_ASCII holding a hospital database: the texts that are not UTF-8,
    // and the tables holding them.
    QList<TextsNotUtf8> notUtf8;
    QList<TableOfTextsNotUtf8> tablesNotUtf8;
};

// The refusal, after `named` ("the database setting REHABMED_DATABASE
// (postgresql://…)"): the database's encoding, that nothing was changed,
// who runs the commands that go on from there and the commands, on the
// server: a database that holds nothing of its own made again in UTF-8,
// owned by the setting's role; one holding
// a hospital database moved into a new database in UTF-8 under its name
// (the old one kept beside it, renamed, as it was); one holding objects
// of another program, named, left alone for a new database in UTF-8 (no
// command drops it). The move carries the database's owner, access list,
// settings, connection limit and comment, and reads a text that is not
// UTF-8 as Latin-1 in the new database, where a width counts characters;
// it stops, with nothing changed, at a text it cannot keep whole or a
// property it cannot carry. A database holding a text partly in UTF-8
// and partly not gets no command: the text is named, to be mended first.
// Every text from outside is written as a message shows it (Escaped): it
// is shown as written.
QString NotInUtf8Refusal(const DatabaseNotInUtf8& database, const ServerForCommands& server, const QString& named);

} // namespace his::servercommands
