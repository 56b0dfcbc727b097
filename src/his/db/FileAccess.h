#pragma once
// Whether a file that a person names for the program (its settings file, the
// files a connection setting names, the password file) can be read by the
// user the program runs as, judged as the system will judge the reading:
// with the effective user, so that a run as another user sees what that user
// would see. Nothing is opened to find out, so a device or a named pipe is
// never touched.
#include <QString>

namespace his::db {

struct FileAccess {
    enum class State {
        Missing,       // no such file (a missing folder on the way included)
        Readable,      // a regular file this user may read
        DanglingLink,  // a symbolic link to nothing
        Unreachable,   // a folder on the way cannot be opened, or the path cannot be followed
        NotAFile,      // a folder, a device, a named pipe, a socket
        Unreadable     // a regular file this user may not read
    };
    State state = State::Missing;
    // What is wrong, in words that follow the file's name: "is a link to
    // /srv/x.ini, which does not exist", "cannot be reached: this user may not
    // open the folder /home/ana/.config/rehabmed (mode 0600)", "is a
    // character device (through a link to /dev/null), not a file", "cannot be
    // read by this user (mode 0000)". Empty for Missing and Readable.
    QString why;
    int mode = 0;  // the permission bits of what is there (of a link's target)
};

// Judges the path; follows symbolic links.
FileAccess JudgeFileAccess(const QString& path);

// Permission bits as written for chmod: "0600".
QString ModeText(int mode);

} // namespace his::db
