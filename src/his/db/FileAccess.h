#pragma once
// Whether a file that a person names for the program (its settings file, the
// files a connection setting names, the password file) can be read by the
// user the program runs as, judged as the system will judge the reading:
// with the effective user, so that a run as another user sees what that user
// would see. Nothing is opened to find out, so a device or a named pipe is
// never touched. And whether users other than this one may change such a
// file.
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
// " (mode 0700, owner root)": what a message says of a file or a folder this
// user may not open, or that others may change (through a link, of its
// target); empty when the path cannot be looked at.
QString ModeAndOwner(const QString& path);
// The first folder on the way to the path (the path itself left out) that
// this user may not enter; empty when every folder there may be entered. A
// path behind such a folder cannot be told to exist or not.
QString FirstClosedFolder(const QString& path);

// Whether a user other than this one and root may change what the path
// reads: write the file, or replace it or a folder or a link on the way to
// it, the folders and files symbolic links lead to included. A folder that
// others may write is safe with the sticky bit (as /tmp), as there they may
// not rename or remove what is not theirs; a group's write bit lets no one
// else in where the group is its owner's alone (a user private group).
// Reading by others is no fault.
// Only what is there is judged: a missing file, and anything that cannot be
// reached, is left to JudgeFileAccess.
struct OthersMayChange {
    // Why, in words that follow the file's name and "may be changed by other
    // users: ": "users other than its owner may write it (mode 0666, owner
    // ana)", "the folder /srv/shared on its way belongs to the user bob (mode
    // 0755, owner bob)" … Empty when none may.
    QString why;
    // What closes it, as a command where one does: "chmod go-w /home/ana/
    // .config/rehabmed/rehabmed.ini".
    QString fix;
};
OthersMayChange JudgeWhoMayChange(const QString& path);

} // namespace his::db
