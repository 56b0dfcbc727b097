/*
 * Walks a folder with lstat, readlink, open and readdir into a map from relative path to
 * description, and prints that map as text. When running as root, it also switches the effective
 * user to nobody and back, or hands files to that user. list recurses from ListFiles, with an
 * empty relative path standing for the root itself. PipeWatch runs a thread that waits on a
 * condition variable for the given seconds. After that it opens each pipe for writing, again and
 * again, until the destructor sets m_stop under the mutex, notifies the thread and joins it.
 */
#include "testkit/FileSystemState.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace testkit {

namespace {

constexpr uid_t kNobody = 65534;

// Keeps only the permission, setuid, setgid and sticky bits, in octal padded to four digits: mode
// 0100644 gives "0644".
QByteArray modeText(mode_t mode) { return QByteArray::number(int(mode & 07777), 8).rightJustified(4, '0'); }

void list(const QString& root, const QString& relative, Listing& out)
{
    const QString path = relative.isEmpty() ? root : root + u'/' + relative;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // lstat describes a link itself, not its target; an entry that cannot be stat-ed is still
    // recorded, so it shows up in a comparison.
    if (::lstat(name.constData(), &st) != 0) {
        out[relative] = "cannot be listed";
        return;
    }
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        // readlink does not add a terminating NUL, so its return value sizes the bytes; a failure
        // gives an empty target.
        const ssize_t n = ::readlink(name.constData(), target, sizeof target);
        out[relative] = "link -> " + QByteArray(target, n < 0 ? 0 : int(n));
    } else if (S_ISREG(st.st_mode)) {
        QByteArray bytes = "<unreadable>";
        // O_NOFOLLOW and O_NONBLOCK keep this open from following a link or waiting; a file that
        // cannot be opened keeps the "<unreadable>" text.
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
        if (fd >= 0) {
            bytes.clear();
            char buffer[8192];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                bytes.append(buffer, int(n));
            ::close(fd);
        }
        out[relative] = "file " + modeText(st.st_mode) + ' ' + bytes;
    } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        out[relative] = QByteArray(S_ISCHR(st.st_mode) ? "character" : "block") + " device "
                        + QByteArray::number(major(st.st_rdev)) + ',' + QByteArray::number(minor(st.st_rdev)) + ' '
                        + modeText(st.st_mode);
    } else if (S_ISFIFO(st.st_mode)) {
        out[relative] = "named pipe " + modeText(st.st_mode);
    } else if (S_ISDIR(st.st_mode)) {
        out[relative] = "folder " + modeText(st.st_mode);
        DIR* dir = ::opendir(name.constData());
        if (!dir)
            return;
        QStringList names;
        // Names are gathered first so the directory stream is closed before recursing; the map
        // orders them, whatever order readdir gives.
        while (const dirent* e = ::readdir(dir))
            if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0)
                names << QFile::decodeName(e->d_name);
        ::closedir(dir);
        for (const QString& n : names)
            list(root, relative.isEmpty() ? n : relative + u'/' + n, out);
    } else {
        out[relative] = "other " + modeText(st.st_mode);
    }
}

} // namespace

Listing ListFiles(const QString& root)
{
    Listing out;
    list(root, QString(), out);
    return out;
}

std::string Shown(const Listing& listing)
{
    std::string out;
    for (const auto& [name, what] : listing)
        out += "  " + (name.isEmpty() ? std::string(".") : name.toStdString()) + ": " + what.left(80).toStdString() + '\n';
    return out;
}

AsAnotherUser::AsAnotherUser()
{
    if (::geteuid() == 0)
        m_switched = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
}

AsAnotherUser::~AsAnotherUser()
{
    // The uid comes back first, for the same reason in reverse; a process left as nobody cannot
    // take root back for later tests, so failure aborts.
    if (m_switched && (::seteuid(0) != 0 || ::setegid(0) != 0))
        std::abort();
}

void GiveToAnotherUser(const QString& folder)
{
    if (::geteuid() != 0)
        return;
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return;
    // lchown changes a link itself; only folders are descended, so a link to a folder is never
    // followed.
    if (::lchown(name.constData(), kNobody, kNobody) != 0)
        return;
    if (!S_ISDIR(st.st_mode))
        return;
    for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        GiveToAnotherUser(folder + u'/' + entry);
}

PipeWatch::PipeWatch(QStringList pipes, int seconds) : m_pipes(std::move(pipes))
{
    m_thread = std::thread([this, seconds] {
        std::unique_lock lock(m_mutex);
        // The predicate returns true when the destructor stops the watch within `seconds`, and
        // then nothing fires; it also absorbs spurious wakeups.
        if (m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_stop; }))
            return;
        m_fired = true;
        // A writer opening the pipe lets the waiting reader in; closing it
        // gives that reader end of file. Again until the test is done, for a
        // reader that opens it again.
        do {
            for (const QString& pipe : m_pipes) {
                // With O_NONBLOCK, opening a pipe for writing fails with no reader instead of
                // blocking, so a pipe nobody waits on is skipped.
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        } while (!m_done.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_stop; }));
    });
}

PipeWatch::~PipeWatch()
{
    {
        std::lock_guard lock(m_mutex);
        // m_stop is set under the mutex so the thread cannot test it just before it changes and
        // then miss the notification.
        m_stop = true;
    }
    m_done.notify_all();
    m_thread.join();
}

} // namespace testkit
