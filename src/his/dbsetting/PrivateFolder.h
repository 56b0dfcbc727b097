#pragma once
// Folders the program makes for itself, and what it says of one that others
// may open.
#include <QString>
#include <QStringList>

namespace his::dbsetting {

// Patient data is for this user only: a folder the program makes is
// readable by this user alone (0700), and so is every file it makes in it
// (0600; SQLite gives a file's journal the file's own mode).
// Makes the folder and each missing parent 0700, whatever the umask; a
// folder that exists, the named one included, keeps its mode (the program
// sets a mode only on what it makes). False when it cannot. Every folder the
// program makes for itself is made by this.
bool MakePrivateFolder(const QString& folder);
// Says so in a warning (on stderr) when the folder is there and users other
// than its owner may enter or read it (any bit of group or others set), and
// returns whether it did. The folder is left as it is: the program reports
// such a folder and does not change it.
bool ReportFolderOpenToOthers(const QString& folder, const QString& holding);
// The same for the files of a database folder: says in one warning which
// files there (through a link, its target) users other than the owner may
// read or write (a read or write bit of group or others), with their modes,
// and returns their names. Their modes are left as they are.
QStringList ReportFilesOpenToOthers(const QString& folder, const QString& holding);

} // namespace his::dbsetting
