/*
 * Writes a whole file through QSaveFile and, on any failure, throws a ReportError naming the file
 * and a reason in plain words. saveWholeFile checks the folder first, then opens, writes, flushes
 * and commits, asking reasonFor at each failed step. reasonFor tries the error number, then the
 * disk's free space and the folder's permissions, then the device's own message.
 */
#include "platform/report/WholeFile.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>

namespace platform::report {

QString plainFileError(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("the disk is full");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("your share of the disk is used up");
#endif
    case EFBIG:
        return QStringLiteral("the file would be larger than the disk takes");
    case EACCES:
    case EPERM:
        return QStringLiteral("you may not write there");
    case EROFS:
        return QStringLiteral("the disk can only be read");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("its folder does not exist");
    case EISDIR:
        return QStringLiteral("a folder of that name stands there");
    case ENAMETOOLONG:
        return QStringLiteral("the name is too long");
    case EIO:
        return QStringLiteral("the disk could not be written (a device error)");
    default:
        return {};
    }
}

namespace {

// Why the file was not written: from the error number when it is one we
// know, else from what the disk and folder say, else the system's words.
QString reasonFor(int error, const QFileDevice& f, const QString& path, qint64 size)
{
    QString why = plainFileError(error);
    if (why.isEmpty()) {
        const QFileInfo info(path);
        const QStorageInfo disk(info.absolutePath());
        // A full disk is assumed when the volume reports fewer free bytes than the file needs; a
        // negative count means the volume gave none and is not used.
        if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < size)
            why = plainFileError(ENOSPC);
        else if (!QFileInfo(info.absolutePath()).isWritable() && !(info.exists() && info.isWritable()))
            why = plainFileError(EACCES);
    }
    if (why.isEmpty()) {
        const QString said = f.errorString();
        why = said.isEmpty() || said == QLatin1String("Unknown error") ? QStringLiteral("the system gave no reason") : said;
    }
    return why;
}

} // namespace

void saveWholeFile(const QString& path, const QString& what, const QByteArray& bytes)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto fail = [&](const QString& why) {
        return ReportError(QStringLiteral("Cannot write the %1 \"%2\": %3.").arg(what, shown, why));
    };
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw fail(QStringLiteral("the folder \"%1\" does not exist").arg(QDir::toNativeSeparators(info.absolutePath())));
    if (info.isDir())
        throw fail(plainFileError(EISDIR));

    QSaveFile f(path);
    f.setDirectWriteFallback(true);
    // errno is cleared before each step so the reason reflects that step, not an earlier call.
    errno = 0;
    if (!f.open(QIODevice::WriteOnly))
        throw fail(reasonFor(errno, f, path, bytes.size()));
    errno = 0;
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        // errno is taken before reasonFor, whose file and disk queries may change it.
        const int error = errno;
        const QString why = reasonFor(error, f, path, bytes.size());
        // Cancelling makes QSaveFile discard its temporary file instead of committing it, so the
        // file named stays as it was.
        f.cancelWriting();
        throw fail(why);
    }
    errno = 0;
    if (!f.commit())
        throw fail(reasonFor(errno, f, path, bytes.size()));
}

} // namespace platform::report
