#pragma once
// Commands written for the administrator to read before running them: a
// file that this user alone may read and change, in a folder the program
// makes for them, never written over one that was there.
#include <QByteArray>
#include <QString>

namespace his::db {

// The folder the program writes such files in: rehabmed/commands in the
// user's data folder ($XDG_DATA_HOME, ~/.local/share), beside the default
// database folder.
QString CommandFolder();

// The file written, or why none was ("" and a sentence as a message shows
// it, outside texts Escaped, ending with a blank).
struct WrittenCommands {
    QString path;
    QString failure;
};

// Writes `text` into a new file STEM.sh of the folder (made private, each
// missing folder 0700), mode 0600; where a file of that name is there
// already, it is left as it is and the next name is taken (STEM-2.sh …),
// unless it is this user's own file with that very text, which no other
// user may change: that one is named again, so that opening a database
// again gives the same file. Nothing is written in a folder that other
// users may change, nor through a symbolic link. The stem is the caller's
// words with any character but ASCII letters, digits, ".", "_" and "-"
// made "_".
WrittenCommands WriteCommandFile(const QString& stem, const QByteArray& text);

} // namespace his::db
