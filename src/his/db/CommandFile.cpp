#include "his/db/CommandFile.h"
#include "his/dbsetting/ConnectionSetting.h"
#include "his/dbsetting/FileAccess.h"
#include "his/dbsetting/PrivateFolder.h"
#include "platform/text/EscapedText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace his::db {

using dbsetting::ConnectionSetting;
using dbsetting::JudgeWhoMayChange;
using dbsetting::MakePrivateFolder;
using dbsetting::OthersMayChange;
using platform::text::Escaped;

namespace {

// How many names the folder is tried under before it is given up.
constexpr int kNames = 100;
// The longest stem kept, in characters.
constexpr int kStemCharacters = 80;

QString safeStem(const QString& stem)
{
    QString out;
    for (const QChar c : stem.left(kStemCharacters))
        out += (c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-')) ? c : u'_';
    return out;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether the file at `path` is this user's own regular file (not a link),
// closed to others, that no other user may change, holding `text`.
bool holdsAlready(const QString& path, const QByteArray& text)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || (st.st_mode & 077) != 0 || st.st_size != text.size() || !JudgeWhoMayChange(path).why.isEmpty())
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray held(text.size() + 1, '\0');
    qsizetype got = 0;
    while (got < held.size()) {
        const ssize_t n = ::read(fd, held.data() + got, size_t(held.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    return got == text.size() && held.left(got) == text;
}

// Writes the whole text to a file just made; false (errno set) when it cannot.
bool writeWhole(int fd, const QByteArray& text)
{
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return ::fsync(fd) == 0;
}

} // namespace

QString CommandFolder()
{
    return QFileInfo(ConnectionSetting::defaultFolder()).path() + QStringLiteral("/commands");
}

WrittenCommands WriteCommandFile(const QString& stem, const QByteArray& text)
{
    const QString folder = CommandFolder();
    if (!MakePrivateFolder(folder))
        return {{}, QStringLiteral("the folder %1 cannot be made (%2). ").arg(Escaped(folder), systemError(errno))};
    const QString base = safeStem(stem);
    for (int n = 1; n <= kNames; ++n) {
        const QString path =
            QDir(folder).filePath(base + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".sh"));
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST)
                return {{}, QStringLiteral("the file %1 cannot be made (%2). ").arg(Escaped(path), systemError(errno))};
            if (holdsAlready(path, text))
                return {path, {}};
            continue;
        }
        // The mode asked for, whatever the umask took away.
        bool written = ::fchmod(fd, 0600) == 0 && writeWhole(fd, text);
        int error = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            error = errno;
        }
        if (!written) {
            ::unlink(name.constData());
            return {{}, QStringLiteral("the file %1 cannot be written (%2). ").arg(Escaped(path), systemError(error))};
        }
        // Judged once there, with every folder on its way: one that other
        // users may change (write, or replace) makes the file theirs to change.
        if (const OthersMayChange others = JudgeWhoMayChange(path); !others.why.isEmpty()) {
            ::unlink(name.constData());
            return {{}, QStringLiteral("the file %1 could be changed by other users: %2. %3, and open the database "
                                       "again. ")
                            .arg(Escaped(path), Escaped(others.why), others.fix)};
        }
        return {path, {}};
    }
    return {{}, QStringLiteral("the folder %1 holds %2 files of that name already; remove those no longer needed. ")
                    .arg(Escaped(folder))
                    .arg(kNames)};
}

} // namespace his::db
