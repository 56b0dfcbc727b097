#include "his/db/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace his::db {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISREG(mode))
        return QStringLiteral("a file");
    return QStringLiteral("something other than a file");
}

// The folders on the way to the path, outermost first ("/", "/home", …),
// the path itself last.
QStringList wayTo(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList way{QDir::rootPath()};
    QString at;
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        at += u'/' + part;
        way << at;
    }
    return way;
}

QString linkNote(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? QStringLiteral(" (a link to %1)").arg(shown(info.symLinkTarget())) : QString();
}

// The first folder on the way to the path that this user may not open, as
// the reason follows "cannot be reached: ".
QString closedFolderOnTheWay(const QString& path)
{
    const QString closed = FirstClosedFolder(path);
    if (closed.isEmpty())
        return {};
    return QStringLiteral("this user may not open the folder %1%2%3").arg(shown(closed), linkNote(closed), ModeAndOwner(closed));
}

// What stands on the way to the path in a folder's place.
QString notAFolderOnTheWay(const QString& path)
{
    const QStringList way = wayTo(path);
    for (qsizetype i = 0; i + 1 < way.size(); ++i) {
        struct stat st {};
        if (::stat(QFile::encodeName(way[i]).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
            return QStringLiteral("%1%2 is %3, not a folder").arg(shown(way[i]), linkNote(way[i]), kindOf(st.st_mode));
    }
    return {};
}

// A symbolic link on the way to the path (or the path itself) whose target
// does not exist; empty when the path is simply not there.
QString danglingLinkOnTheWay(const QString& path)
{
    for (const QString& at : wayTo(path)) {
        const QByteArray name = QFile::encodeName(at);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0)
            return {};
        if (S_ISLNK(st.st_mode) && ::stat(name.constData(), &st) != 0 && errno == ENOENT)
            return at;
    }
    return {};
}

} // namespace

QString ModeText(int mode) { return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0')); }

namespace {

QString userName(uid_t uid)
{
    const passwd* pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

QString modeAndOwner(const struct stat& st)
{
    return QStringLiteral(" (mode %1, owner %2)").arg(ModeText(int(st.st_mode & 07777)), userName(st.st_uid));
}

} // namespace

QString ModeAndOwner(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? modeAndOwner(st) : QString();
}

QString FirstClosedFolder(const QString& path)
{
    const QStringList way = wayTo(path);
    for (qsizetype i = 0; i + 1 < way.size(); ++i)
        if (::faccessat(AT_FDCWD, QFile::encodeName(way[i]).constData(), X_OK, AT_EACCESS) != 0)
            return errno == EACCES ? way[i] : QString();  // closed, or not there (nor anything behind it)
    return {};
}

namespace {

// Whether the user the program runs as, or root, owns it.
bool ownedHere(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

// Whether the group is the owner's alone: a user private group, which most
// systems give every user and a umask of 002 leaves writable. Its members are
// those it is the first group of and those it lists; a group with none (as a
// program's) or one that cannot be read is not taken for the owner's alone.
bool groupIsOwnersAlone(const struct stat& st)
{
    const group* gr = ::getgrgid(st.st_gid);
    const passwd* owner = ::getpwuid(st.st_uid);
    if (!gr || !owner)
        return false;
    const QByteArray ownerName(owner->pw_name);
    for (char** member = gr->gr_mem; *member; ++member)
        if (ownerName != *member)
            return false;
    int members = gr->gr_mem[0] ? 1 : 0;
    ::setpwent();
    bool alone = true;
    while (const passwd* pw = ::getpwent())
        if (pw->pw_gid == st.st_gid) {
            ++members;
            if (pw->pw_uid != st.st_uid) {
                alone = false;
                break;
            }
        }
    ::endpwent();
    return alone && members > 0;
}

bool othersMayWrite(const struct stat& st)
{
    return (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && !groupIsOwnersAlone(st));
}

// "as root: " before a command that only the owner, not this user, may give.
QString asWhom(const struct stat& st) { return st.st_uid == ::geteuid() ? QString() : QStringLiteral("as root: "); }

// A place on the way: the name as the system reaches it, and what lstat()
// says of it.
struct Place {
    QString path;
    struct stat st {};
    bool look() { return ::lstat(QFile::encodeName(path).constData(), &st) == 0; }
};

// A folder on the way that others may change: another user's, or one they
// may write without the sticky bit.
OthersMayChange judgeFolder(const Place& folder)
{
    const QString name = shown(folder.path);
    if (!ownedHere(folder.st))
        return {QStringLiteral("the folder %1%2 on its way is another user's").arg(name, modeAndOwner(folder.st)),
                QStringLiteral("Give the folder to this user (as root: chown %1 %2)").arg(userName(::geteuid()), name)};
    if (othersMayWrite(folder.st) && !(folder.st.st_mode & S_ISVTX))
        return {QStringLiteral("others may write the folder %1%2 on its way, and so put another file in its place")
                    .arg(name, modeAndOwner(folder.st)),
                QStringLiteral("Close the folder (%1chmod go-w %2)").arg(asWhom(folder.st), name)};
    return {};
}

// The file the way ends at, reached as `file` from the path `given`.
OthersMayChange judgeFile(const Place& file, const QString& given)
{
    const QString reached = shown(file.path);
    // The file reached through a link, as the reason names it.
    const QString it = QFileInfo(given).isSymLink()
                           ? QStringLiteral("it is a link to %1, which").arg(reached)
                           : QStringLiteral("it is %1 (through a link on its way), which").arg(reached);
    if (!ownedHere(file.st)) {
        const QString why = file.path == given ? QStringLiteral("it is another user's")
                                               : it + QStringLiteral(" is another user's");
        const QString fix =
            QFileInfo(given).isSymLink()
                ? QStringLiteral("Check what it says and put a file of this user's own in its place (cp "
                                 "--remove-destination %1 %2)")
                      .arg(reached, shown(given))
                : QStringLiteral("Check what it says and give it to this user (as root: chown %1 %2)")
                      .arg(userName(::geteuid()), reached);
        return {why + modeAndOwner(file.st), fix};
    }
    if (othersMayWrite(file.st))
        return {(file.path == given ? QStringLiteral("users other than its owner may write it")
                                    : it + QStringLiteral(" users other than its owner may write"))
                    + modeAndOwner(file.st),
                QStringLiteral("Close it (%1chmod go-w %2)").arg(asWhom(file.st), reached)};
    return {};
}

} // namespace

OthersMayChange JudgeWhoMayChange(const QString& path)
{
    const QString given = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The way is walked as the system walks it: each name looked up in the
    // real folder reached so far, a link's target put in the link's place
    // (from the root, or from that folder), ".." the real folder's parent.
    QStringList names = given.split(u'/', Qt::SkipEmptyParts);
    Place folder{QDir::rootPath()};
    if (!folder.look())
        return {};
    if (OthersMayChange found = judgeFolder(folder); !found.why.isEmpty())
        return found;
    int links = 0;
    while (!names.isEmpty()) {
        const QString name = names.takeFirst();
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            folder.path = QFileInfo(folder.path).absolutePath();
            if (!folder.look())
                return {};
            continue;
        }
        Place place{folder.path == QDir::rootPath() ? u'/' + name : folder.path + u'/' + name};
        if (!place.look())
            return {};  // missing, or not to be reached: not judged here
        if (S_ISLNK(place.st.st_mode)) {
            // A link is changed by replacing it: by whoever may write its
            // folder, and so by its owner where others may (a sticky folder).
            if (!ownedHere(place.st) && othersMayWrite(folder.st))
                return {QStringLiteral("the link %1 on its way is another user's (owner %2)")
                            .arg(shown(place.path), userName(place.st.st_uid)),
                        QStringLiteral("Reach the file another way, or have the link removed (as root: rm %1)")
                            .arg(shown(place.path))};
            char target[PATH_MAX];
            const ssize_t n = ::readlink(QFile::encodeName(place.path).constData(), target, sizeof target);
            if (n <= 0 || size_t(n) >= sizeof target || ++links > 40)
                return {};  // a loop or a link that cannot be read: the reading names it
            const QString to = QFile::decodeName(QByteArray(target, int(n)));
            names = to.split(u'/', Qt::SkipEmptyParts) + names;
            if (to.startsWith(u'/')) {
                folder.path = QDir::rootPath();
                if (!folder.look())
                    return {};
            }
            continue;
        }
        if (names.isEmpty())
            return S_ISREG(place.st.st_mode) ? judgeFile(place, given) : OthersMayChange{};
        if (!S_ISDIR(place.st.st_mode))
            return {};  // not a folder on the way: the reading names it
        if (OthersMayChange found = judgeFolder(place); !found.why.isEmpty())
            return found;
        folder = place;
    }
    return {};
}

FileAccess JudgeFileAccess(const QString& path)
{
    FileAccess out;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT) {
            const QString dangling = danglingLinkOnTheWay(path);
            if (dangling.isEmpty())
                return out;
            const QString target = shown(QFileInfo(dangling).symLinkTarget());
            if (QFileInfo(dangling).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
                out.state = FileAccess::State::DanglingLink;
                out.why = QStringLiteral("is a link to %1, which does not exist").arg(target);
            } else {
                out.state = FileAccess::State::Unreachable;
                out.why = QStringLiteral("cannot be reached: the folder %1 is a link to %2, which does not exist")
                              .arg(shown(dangling), target);
            }
            return out;
        }
        out.state = FileAccess::State::Unreachable;
        const QString found = error == EACCES    ? closedFolderOnTheWay(path)
                              : error == ENOTDIR ? notAFolderOnTheWay(path)
                                                 : QString();
        out.why = QStringLiteral("cannot be reached: %1")
                      .arg(found.isEmpty() ? QString::fromLocal8Bit(std::strerror(error)) : found);
        return out;
    }
    out.mode = int(st.st_mode & 07777);
    if (!S_ISREG(st.st_mode)) {
        out.state = FileAccess::State::NotAFile;
        const QFileInfo info(path);
        const QString through =
            info.isSymLink() ? QStringLiteral(" (through a link to %1)").arg(shown(info.symLinkTarget())) : QString();
        out.why = QStringLiteral("is %1%2, not a file").arg(kindOf(st.st_mode), through);
    } else if (::faccessat(AT_FDCWD, name.constData(), R_OK, AT_EACCESS) != 0) {
        out.state = FileAccess::State::Unreadable;
        out.why = QStringLiteral("cannot be read by this user (mode %1)").arg(ModeText(out.mode));
    } else {
        out.state = FileAccess::State::Readable;
    }
    return out;
}

} // namespace his::db
