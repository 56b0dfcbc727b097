#pragma once
// What the refusal of a PostgreSQL database that is not in UTF8 says, with
// the commands on the server that go on from there: a database made again
// in UTF-8, or a hospital database moved into a new one (the reads that
// decide which are the database side's: his/db/DatabaseEncoding).
#include "his/servercommands/NewDatabaseCommands.h"
#include "his/servercommands/ServerCommands.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace his::servercommands {

// The command that makes an empty database in UTF8 owned by `owner` on the
// server, whatever its default encoding and locale (the README's): "sudo -u
// postgres createdb --host=/var/run/postgresql --port=5432 --owner rehab
// --encoding=UTF8 --template=template0 --locale=C.UTF-8 hospital", with
// `comment` as its comment where one is given.
QString MakeUtf8DatabaseCommand(const ServerForCommands& server, const QString& owner, const QString& name,
                                const QString& comment = {});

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
    ObjectsHeld objects;       // what it holds of its own; empty when nothing
    // SQL_ASCII holding a hospital database: the texts that are not UTF-8,
    // and the tables holding them.
    QList<TextsNotUtf8> notUtf8;
    QList<TableOfTextsNotUtf8> tablesNotUtf8;
    // The new database the commands make: holding no hospital database, a
    // name the server does not hold (NAME_utf8, else NAME_utf8_2 …); for
    // the move, one it does not hold or the copy an earlier move left
    // unfinished under it (MoveMark), which the move drops first.
    QString made;
    bool madeLeftUnfinished = false;  // that copy is there now
    // The old database's name once moved: one the server does not hold
    // (NAME_latin1, else NAME_latin1_2 …).
    QString kept;
};

// Whether the refusal gives the move: the database holds a hospital
// database with no text partly in UTF-8.
bool GivesMove(const DatabaseNotInUtf8& database);

// What the move writes as the comment of the database it makes, until its
// last step gives it the old one's: the mark that tells its unfinished copy
// of the database `name` from any other database. A later move drops a
// database bearing it, and no other.
QString MoveMark(const QString& name);

// The move of a hospital database into a new database in UTF-8 of its
// name, as a script for sh that an administrator reads before running it:
// what it does, step by step, in comments, then the steps, each saying
// what it does as it begins. It runs with the program closed on every
// workstation, its commands acting as WhoActs says.
//
// A run owns what it makes, whatever another run does at the same time
// (from this machine or another: only the server sees both). Its first step
// opens a session of its own on the database postgres, a client in the
// background that reads what the run asks from a pipe and answers on
// another, and takes there the move's advisory lock, keyed by the old
// database's oid. A run that finds it held stops, changing nothing, naming
// the other run by what its session tells the server (the shell's process
// and machine, as its application name, and when it began). Every process
// of the run holds the pipe open: the session, and the lock, last while one
// of them lives, through a pause at a password prompt, and end with the
// last of them however it ends (kill -9 included: the session reads the
// pipe's end). Holding the lock, the run drops the copy an earlier run left
// unfinished (a database of the new one's name bearing MoveMark, nothing
// else); makes the new database, marked, and notes its oid; fills it from
// dumps in UTF-8 (the server checks every text as it reads it: one that is
// not whole UTF-8, or that the database's encoding cannot convert, ends the
// restore, which restores in one transaction) of its tables and data, then
// of the tables holding texts that are not UTF-8 (each read as UTF-8 when
// it is whole UTF-8, else as Latin-1, in the new database, where a width
// counts characters), then of its indexes, constraints and triggers; checks
// that the new database holds every table of the old one with as many
// rows; and only then, in one transaction of its session, checks that the
// database of the new name is still the one of that oid and mark, gives it
// the old one's owner, access list, settings, connection limit and comment
// (the mark replaced), renames the old one to `kept` and the new one into
// its place. A step that fails drops the database of that oid, if it still
// bears the mark, and no other, and stops, the old one as it was; a run cut
// short leaves the marked copy for the next run to drop.
QString MoveScript(const DatabaseNotInUtf8& database, const ServerForCommands& server);

// Where the move was written for the administrator: the file, or why it
// could not be written (a sentence as a message shows it, ending with a
// blank, outside texts Escaped).
struct MoveFile {
    QString path;
    QString failure;
};

// The refusal, after `named` ("the database setting REHABMED_DATABASE
// (postgresql://…)"): the database's encoding, that nothing was changed,
// and how to go on. A database holding no hospital database is left as it
// is for its administrator to look at and drop: named with what it holds
// of its own (FromTemplateSaid where that came with its template), and the
// command that makes a new database in UTF-8 under a free name (`made`),
// owned by the setting's role; no command drops a database. One holding a
// hospital database is moved (GivesMove): the refusal says what the move
// does, step by step, and gives the line that runs the file it was written
// in (`move`; without one, why not, and no command). A database holding a
// text partly in UTF-8 and partly not gets no command: the text is named,
// to be mended first. Every text from outside is written as a message
// shows it (Escaped): it is shown as written.
QString NotInUtf8Refusal(const DatabaseNotInUtf8& database, const ServerForCommands& server, const QString& named,
                         const MoveFile& move = {});

} // namespace his::servercommands
