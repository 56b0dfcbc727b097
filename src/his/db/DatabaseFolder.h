#pragma once
// The folder of an embedded (SQLite) hospital database: rehabmed.db, the
// connection's main file, and one file per hospital database
// (clinical_area.db, patient_data.db, billing.db …). What the folder holds is
// read without changing anything, so a folder that cannot be used is refused
// before a single file is made or written.
//
// The connection opens rehabmed.db and attaches the ten files under their
// schemas' names: SQLite's default limit of attached files is exactly the ten
// databases, so nothing else is ever attached. Every file keeps a rollback
// journal (journal mode DELETE), a statement waits up to 10 s for another
// workstation's lock, and a writing transaction begins IMMEDIATE.
// Connection::open makes a missing folder (the demo tool and the tests rely
// on it); start-up refuses a missing folder named by a setting before it
// opens it (app/DatabaseBootstrap.h).
#include "his/dbsetting/ConnectionSetting.h"

#include <QString>
#include <QStringList>

namespace his::db {

struct FolderCheck {
    enum class State {
        Missing,     // no such folder
        NotAFolder,  // the name is a file
        Empty,       // an existing folder with nothing in it: a new database
        Whole,       // every hospital file is there and holds data
        Partial,     // some hospital files are there, others missing or empty
        Foreign,     // other files, but none of the hospital's
        Unopenable,  // this user may not open the folder or one on its way, or read a file of the connection
        Unwritable,  // whole, or empty, but the program cannot write there
        Damaged      // a file of the connection cannot be used (below)
    };
    State state = State::Missing;
    QStringList missing;  // hospital files that are not there ("billing.db")
    QStringList empty;    // hospital files of zero length
    // What this user may not open, with its mode and owner ("the folder
    // (mode 0700, owner root)", "billing.db (mode 0600, owner ana)", "the
    // folder /srv (mode 0700, owner root)" on the way to it).
    QStringList unopenable;
    QString unwritable;   // what cannot be written ("the folder", "billing.db")
    // The connection's files that cannot be used, each with why: not a
    // database or damaged ("patient_data.db is damaged or is not a
    // database"), a folder or something else in a file's place, or a symbolic
    // link whose target does not exist (which opening would make, outside
    // the folder).
    QStringList damaged;
};

// The file of each hospital database in the folder ("billing.db").
QString DatabaseFileName(const QString& schema);
// The connection's main file ("rehabmed.db"): it holds no table, but a
// commit is atomic across the attached files only when it is a real file.
QString MainFileName();

// Reads what the folder holds without changing anything. A file is judged a
// database by its header and by reading its schema read-only; one that
// another program holds locked, or that has a journal to roll back, is not
// judged here.
FolderCheck CheckDatabaseFolder(const QString& folder);

// The program makes its folders private (his/dbsetting/PrivateFolder), and
// every file it makes in one: readable and writable by this user alone
// (0600; SQLite gives a file's journal the file's own mode).

// The connection's files that are not in the folder yet: those that opening
// it will make.
QStringList FilesNotYetMade(const QString& folder);
// After a build that failed in a folder whose files `made` its opening made
// (FilesNotYetMade before it, the connection since closed): removes them,
// their journals and any super-journal. Says what could not be removed and
// the command that removes it ("" when nothing is left), written as a
// message shows it (DbError::shownAsWritten).
QString RemoveWhatAFailedBuildMade(const QString& folder, const QStringList& made);
// Makes these files of the folder readable and writable by this user only.
void MakeFilesPrivate(const QString& folder, const QStringList& names);

// The message for the setting's folder when it cannot be opened ("" for
// Empty and Whole), naming the setting and what is wrong.
QString FolderRefusal(const FolderCheck& check, const dbsetting::ConnectionSetting& setting);

// After a crash. SQLite rolls a file back from its hot journal when it first
// locks the file; a save across several files also leaves a super-journal
// (rehabmed.db-mj…) that SQLite deletes once no hot journal names it. A save
// killed before its journals were complete leaves one that nobody will ever
// read. Call this only while holding the write lock of every attached file
// (so no save of another program is on its way and every hot journal has been
// rolled back): it removes each super-journal that no journal it lists still
// needs, and keeps any other. Returns the names removed.
QStringList RemoveLeftoverSuperJournals(const QString& folder);

// Whether SQLite would still read the super-journal from this journal: the
// journal exists, is hot (its header was completed) and names it at its end.
bool JournalNeedsSuperJournal(const QString& journalPath, const QString& superJournalName);

} // namespace his::db
