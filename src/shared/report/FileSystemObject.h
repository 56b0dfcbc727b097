#pragma once
// The file-system object the report exports build their file names with
// (objFileSystem, made at start-up).
#include <QString>

namespace shared {

class FileSystemObject {
public:
    // The folder and the name joined with exactly one separator between
    // them, whatever separators the folder ends with or the name starts
    // with. An empty folder gives the name.
    QString BuildPath(const QString& folder, const QString& name) const;
    // The last part of a path without its extension: "By_Doctor" for
    // ".../Reports/By_Doctor.RPT".
    QString GetBaseName(const QString& path) const;
};

// The user's documents folder as the desktop names it (~/Documents unless
// the desktop's settings say otherwise). With make, the folder is made when
// the account has none yet, so that a file can be saved there.
QString DocumentsFolder(bool make);

} // namespace shared
