#pragma once
// Whether a file that a person names for the program (its settings file, the
// files a connection setting names, the password file) can be read by the
// user the program runs as, judged as the system will judge the reading:
// with the effective user, so that a run as another user sees what that user
// would see. Nothing is opened to find out, so a device or a named pipe is
// never touched. And whether users other than this one may change such a
// file.
#include <QString>

namespace his::dbsetting {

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
    // read by this user (mode 0000)", "… (mode 0640 with an access list)"
    // where a POSIX access list decides. Empty for Missing and Readable.
    QString why;
    int mode = 0;  // the permission bits of what is there (of a link's target)
};

// Judges the path; follows symbolic links.
FileAccess JudgeFileAccess(const QString& path);

// Permission bits as written for chmod: "0600".
QString ModeText(int mode);
// " (mode 0700, owner root)": what a message says of a file or a folder this
// user may not open, or that others may change (through a link, of its
// target); " (mode 0664 with an access list, owner ana)" where a POSIX
// access list gives more than the mode tells (its group bits are then the
// list's mask). Empty when the path cannot be looked at.
QString ModeAndOwner(const QString& path);
// The first folder on the way to the path (the path itself left out) that
// this user may not enter; empty when every folder there may be entered. A
// path behind such a folder cannot be told to exist or not.
QString FirstClosedFolder(const QString& path);

// Whether a user other than this one and root may change what the path
// reads: write the file, or replace it or a folder or a link on the way to
// it, the folders and files symbolic links lead to included. Who may write
// is read from the mode and the POSIX access list together: a named user or
// group, the owning group, or every user, with write permission that the
// list's mask lets through. A folder that others may write is safe with the
// sticky bit (as /tmp), as there they may not rename or remove what is not
// theirs; a group's write lets no one else in where its members are this
// user and root alone (a user private group). An entry for this user or
// root is no fault, and neither is reading by others, nor a folder's
// default access list (it gives only what is made there later, and the
// program makes its own files private).
// Only what is there is judged: a missing file, and anything that cannot be
// reached, is left to JudgeFileAccess.
// `fix`, which gives a command, is written as a message shows it: the names
// in its words Escaped, its command as it is to be typed (ShellWord). A
// message that holds it escapes every other text from outside itself (`why`
// included) and is shown as written (DbError::shownAsWritten): escaping it
// again would change what the command says.
struct OthersMayChange {
    // Why, in words that follow the file's name and "may be changed by other
    // users: ": "users other than its owner may write it (mode 0666, owner
    // ana)", "its access list lets the user bob write it (mode 0664 with an
    // access list, owner ana)", "the folder /srv/shared on its way is another
    // user's (mode 0755, owner bob)" … Empty when none may.
    QString why;
    // What to do, as a sentence that a message may end with " and start
    // again": "Close it (chmod go-w /home/ana/.config/rehabmed/rehabmed.ini)",
    // "Close it (setfacl -m u:bob:r-- /home/ana/…)". What another user owns is
    // never to be taken from them: where another user's folder, link or file
    // stands on the way, the file is to be kept in a folder of this user's
    // own, by a copy where one does it ("… put a copy of it in the link's
    // place (install -m 600 /home/bob/shared.ini /home/ana/….copy && mv -f …)").
    QString fix;
    // The command of `fix` alone, quoted for a POSIX shell, to be given by
    // this user or, where `fix` says "as root:", by root; empty where words
    // alone tell what to do.
    QString command;
};
OthersMayChange JudgeWhoMayChange(const QString& path);

} // namespace his::dbsetting
