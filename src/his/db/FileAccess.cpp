#include "his/db/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// The first folder on the way to the path that this user may not open.
QString firstClosedFolder(const QString& path)
{
    const QStringList way = wayTo(path);
    for (qsizetype i = 0; i + 1 < way.size(); ++i) {
        const QByteArray name = QFile::encodeName(way[i]);
        if (::faccessat(AT_FDCWD, name.constData(), X_OK, AT_EACCESS) == 0)
            continue;
        struct stat st {};
        const QString mode =
            ::stat(name.constData(), &st) == 0 ? QStringLiteral(" (mode %1)").arg(ModeText(int(st.st_mode & 07777))) : QString();
        return QStringLiteral("this user may not open the folder %1%2%3").arg(shown(way[i]), linkNote(way[i]), mode);
    }
    return {};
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
        const QString found = error == EACCES    ? firstClosedFolder(path)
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
