#include "his/db/DatabaseFolder.h"
#include "his/db/Connection.h"
#include "his/dbsetting/FileAccess.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace his::db {

using his::dbsetting::ConnectionSetting;
using his::dbsetting::FirstClosedFolder;
using his::dbsetting::ModeAndOwner;

namespace {

// Whether this process (its effective user) may open the path: list and
// enter a folder, read a file.
bool mayOpen(const QString& path, bool folder)
{
    const int mode = R_OK | (folder ? X_OK : 0);
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

// Whether this process (its effective user) may read and write the path.
bool mayWrite(const QString& path, bool folder)
{
    const int mode = R_OK | W_OK | (folder ? X_OK : 0);
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

QString listed(const QStringList& names)
{
    if (names.size() <= 1)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

} // namespace

QString DatabaseFileName(const QString& schema) { return schema + QStringLiteral(".db"); }

QString MainFileName() { return QStringLiteral("rehabmed.db"); }

namespace {

// The main file and the file of each hospital database.
QStringList connectionFiles()
{
    QStringList files{MainFileName()};
    for (const QString& schema : schemaNames())
        files << DatabaseFileName(schema);
    return files;
}

// Whether a file that is there cannot be a database: its header is not
// SQLite's, or SQLite, reading its schema read-only, finds it damaged or not
// a database. A file that cannot be read, is locked, or has a journal to
// roll back is left to the other checks and to the opening.
bool notADatabase(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    if (f.read(16) != QByteArray("SQLite format 3\0", 16))
        return true;
    f.close();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// Why each file of the connection that is there (or a link to nowhere)
// cannot be used.
QStringList damagedFiles(const QDir& dir)
{
    QStringList out;
    for (const QString& name : connectionFiles()) {
        const QFileInfo f(dir.filePath(name));
        if (f.isSymLink() && !f.exists())
            out << QStringLiteral("%1 is a link to %2, which does not exist")
                       .arg(name, QDir::toNativeSeparators(f.symLinkTarget()));
        else if (!f.exists())
            continue;
        else if (f.isDir())
            out << QStringLiteral("%1 is a folder").arg(name);
        else if (!f.isFile())
            out << QStringLiteral("%1 is not a file").arg(name);
        else if (f.size() > 0 && notADatabase(f.filePath()))
            out << QStringLiteral("%1 is damaged or is not a database").arg(name);
    }
    return out;
}

} // namespace

QString RemoveWhatAFailedBuildMade(const QString& folder, const QStringList& made)
{
    const QDir dir(folder);
    QStringList names;
    for (const QString& name : made)
        names << name << name + QStringLiteral("-journal");
    for (const QString& superJournal : dir.entryList({MainFileName() + QStringLiteral("-mj*")}, QDir::Files | QDir::Hidden))
        names << superJournal;
    QStringList left, words{QStringLiteral("rm"), QStringLiteral("--")};
    for (const QString& name : names)
        if (QFileInfo(dir.filePath(name)).exists() && !QFile::remove(dir.filePath(name))) {
            left << name;
            words << platform::text::ShellPath(dir.filePath(name));
        }
    if (left.isEmpty())
        return {};
    return QStringLiteral("It left %1 in %2; remove them before trying again: %3")
        .arg(platform::text::Escaped(left.join(QStringLiteral(", "))),
             platform::text::Escaped(QDir::toNativeSeparators(folder)), words.join(u' '));
}

QStringList FilesNotYetMade(const QString& folder)
{
    const QDir dir(folder);
    QStringList names;
    for (const QString& name : connectionFiles())
        if (!QFileInfo::exists(dir.filePath(name)))
            names << name;
    return names;
}

void MakeFilesPrivate(const QString& folder, const QStringList& names)
{
    const QDir dir(folder);
    for (const QString& name : names)
        if (QFileInfo::exists(dir.filePath(name))
            && !QFile::setPermissions(dir.filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            qWarning().noquote() << QStringLiteral("%1 could not be made readable by this user only.").arg(dir.filePath(name));
}

FolderCheck CheckDatabaseFolder(const QString& folder)
{
    FolderCheck check;
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
        // Behind a folder this user may not enter, the folder cannot be told
        // to be there or not, nor to be a folder: that folder is named.
        const QString closed = errno == EACCES ? FirstClosedFolder(folder) : QString();
        check.state = closed.isEmpty() ? FolderCheck::State::Missing : FolderCheck::State::Unopenable;
        if (!closed.isEmpty())
            check.unopenable << QStringLiteral("the folder %1").arg(QDir::toNativeSeparators(closed)) + ModeAndOwner(closed);
        return check;
    }
    if (!S_ISDIR(st.st_mode)) {
        check.state = FolderCheck::State::NotAFolder;
        return check;
    }
    // A folder this user may not enter or list would seem empty, and a file
    // of it that cannot be read, missing or damaged: neither is judged further.
    if (!mayOpen(folder, true)) {
        check.state = FolderCheck::State::Unopenable;
        check.unopenable << QStringLiteral("the folder") + ModeAndOwner(folder);
        return check;
    }
    const QDir dir(folder);
    for (const QString& name : connectionFiles())
        if (const QFileInfo f(dir.filePath(name)); f.isFile() && !mayOpen(f.filePath(), false))
            check.unopenable << name + ModeAndOwner(f.filePath());
    if (!check.unopenable.isEmpty()) {
        check.state = FolderCheck::State::Unopenable;
        return check;
    }
    check.damaged = damagedFiles(dir);
    if (!check.damaged.isEmpty()) {
        check.state = FolderCheck::State::Damaged;
        return check;
    }
    int whole = 0;
    for (const QString& schema : schemaNames()) {
        const QFileInfo f(dir.filePath(DatabaseFileName(schema)));
        if (!f.exists())
            check.missing << f.fileName();
        else if (f.size() == 0)
            check.empty << f.fileName();
        else
            ++whole;
    }
    const bool nothingThere =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
    if (whole == 0 && !nothingThere) {
        // Only empty hospital files (or none) beside whatever else is there.
        check.state = check.empty.isEmpty() ? FolderCheck::State::Foreign : FolderCheck::State::Partial;
        return check;
    }
    if (whole > 0 && whole < int(schemaNames().size())) {
        check.state = FolderCheck::State::Partial;
        return check;
    }
    check.state = nothingThere ? FolderCheck::State::Empty : FolderCheck::State::Whole;
    if (!mayWrite(folder, true)) {
        check.unwritable = QStringLiteral("the folder");
    } else {
        QStringList locked;
        for (const QString& name : connectionFiles())
            if (QFileInfo::exists(dir.filePath(name)) && !mayWrite(dir.filePath(name), false))
                locked << name;
        check.unwritable = listed(locked);
    }
    if (!check.unwritable.isEmpty())
        check.state = FolderCheck::State::Unwritable;
    return check;
}

QString FolderRefusal(const FolderCheck& check, const ConnectionSetting& setting)
{
    const QString folder = QDir::toNativeSeparators(setting.folder);
    const QString head = setting.isDefault()
                             ? QStringLiteral("The default database folder %1 ").arg(folder)
                             : QStringLiteral("The database folder %1 named by the setting %2 ").arg(folder, setting.source);
    switch (check.state) {
    case FolderCheck::State::Empty:
    case FolderCheck::State::Whole:
        return {};
    case FolderCheck::State::Missing:
        return head + QStringLiteral("does not exist. Correct the setting; an existing empty folder is set up as a new "
                                     "hospital database.");
    case FolderCheck::State::NotAFolder:
        return head + QStringLiteral("is a file, not a folder. Correct the setting.");
    case FolderCheck::State::Foreign:
        return head + QStringLiteral("holds other files but no hospital database. Correct the setting, or name an "
                                     "empty folder for a new hospital database.");
    case FolderCheck::State::Partial: {
        QStringList what;
        if (!check.missing.isEmpty())
            what << listed(check.missing) + (check.missing.size() == 1 ? QStringLiteral(" is missing")
                                                                        : QStringLiteral(" are missing"));
        if (!check.empty.isEmpty())
            what << listed(check.empty) + (check.empty.size() == 1 ? QStringLiteral(" is empty")
                                                                    : QStringLiteral(" are empty"));
        return head + QStringLiteral("holds only part of a hospital database: %1. Nothing was changed; restore the "
                                     "files from a backup or correct the setting.")
                          .arg(what.join(QStringLiteral("; ")));
    }
    case FolderCheck::State::Damaged:
        return head + QStringLiteral("holds %1 that cannot be used: %2. Nothing was changed; restore from a backup "
                                     "or correct the setting.")
                          .arg(check.damaged.size() == 1 ? QStringLiteral("a file") : QStringLiteral("files"),
                               check.damaged.join(QStringLiteral("; ")));
    case FolderCheck::State::Unopenable:
        return head + QStringLiteral("cannot be opened: this user may not open %1. Give the user the right to open "
                                     "%2 or correct the setting.")
                          .arg(listed(check.unopenable),
                               check.unopenable.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    case FolderCheck::State::Unwritable:
        return head + QStringLiteral("cannot be written: %1 %2 read-only for this user. The program saves into it; "
                                     "give the user the right to write there or correct the setting.")
                          .arg(check.unwritable,
                               check.unwritable.contains(QLatin1String(" and ")) ? QStringLiteral("are")
                                                                                   : QStringLiteral("is"));
    }
    return {};
}

QStringList RemoveLeftoverSuperJournals(const QString& folder)
{
    QStringList removed;
    const QDir dir(folder);
    const QStringList superJournals =
        dir.entryList({MainFileName() + QStringLiteral("-mj*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : superJournals) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The journals of the files that took part, each name ending in a NUL.
        bool stillNeeded = false;
        for (const QByteArray& journal : f.readAll().split('\0'))
            stillNeeded = stillNeeded || (!journal.isEmpty() && JournalNeedsSuperJournal(QFile::decodeName(journal), name));
        f.close();
        if (stillNeeded)
            continue;
        if (QFile::remove(dir.filePath(name))) {
            removed << name;
            qWarning().noquote() << QStringLiteral("Removed %1 from %2: a save stopped by a crash left it, and no "
                                                   "journal that would roll back needs it.")
                                        .arg(name, folder);
        }
    }
    return removed;
}

bool JournalNeedsSuperJournal(const QString& journalPath, const QString& superJournalName)
{
    QFile j(journalPath);
    if (!j.exists())
        return false;
    if (!j.open(QIODevice::ReadOnly))
        return true;  // cannot tell: keep the super-journal
    // A journal whose header was never completed (first byte zero) is not
    // hot: SQLite never rolls it back, so it never reads a super-journal.
    char first = 0;
    if (!j.getChar(&first) || first == 0)
        return false;
    // The super-journal a hot journal names sits at its end: the name, its
    // length and checksum (4 bytes each, big-endian), then the 8-byte magic.
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    const qint64 size = j.size();
    if (size < 16 || !j.seek(size - 16))
        return false;
    const QByteArray tail = j.read(16);
    if (tail.size() != 16 || tail.mid(8) != magic)
        return false;
    const quint32 length = (quint32(quint8(tail[0])) << 24) | (quint32(quint8(tail[1])) << 16)
                           | (quint32(quint8(tail[2])) << 8) | quint32(quint8(tail[3]));
    if (length == 0 || qint64(length) > size - 16 || !j.seek(size - 16 - length))
        return false;
    const QString named = QFile::decodeName(j.read(length));
    return QFileInfo(named).fileName() == superJournalName;
}

} // namespace his::db
