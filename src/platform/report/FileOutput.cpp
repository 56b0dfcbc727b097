#include "platform/report/FileOutput.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::report {

QString plainFileError(int error, bool creating)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("the disk is full");
    case EACCES:
    case EPERM:
        return creating ? QStringLiteral("you may not write in that folder") : QStringLiteral("you may not change that file");
    case EROFS:
        return QStringLiteral("the disk can only be read, not written");
    case EFBIG:
        return QStringLiteral("the file would be larger than this computer allows a file to be");
    case EIO:
        return QStringLiteral("the disk could not be written (it may be failing, or was taken out)");
    case ENAMETOOLONG:
        return QStringLiteral("the name is too long");
    default:
        return {};
    }
}

namespace {

// What the system's words say when it gives no error number we know.
QString plainly(int error, const QString& words, bool creating)
{
    const QString why = plainFileError(error, creating);
    if (!why.isEmpty())
        return why;
    const QString said = words.trimmed();
    if (said.isEmpty() || said == QLatin1String("Unknown error"))
        return QStringLiteral("the system gave no reason");
    return QStringLiteral("the system says \"%1\"").arg(said);
}

QString cannot(const QString& kind, const QString& path, const QString& why)
{
    return QStringLiteral("Cannot write the %1 \"%2\": %3.").arg(kind, QDir::toNativeSeparators(path), why);
}

// A file as a writer sees it: each write checked as it is made, and the
// first failure kept with the system's reason (the error number is read
// before anything else can change it).
class Checked : public QIODevice {
public:
    explicit Checked(QFileDevice& file) : m_file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool failed() const { return m_failed; }
    QString why(bool creating) const { return plainly(m_error, m_words, creating); }
    // Records a failure of the file itself (its flush, close or rename).
    void fail(int error)
    {
        if (m_failed)
            return;
        m_failed = true;
        m_error = error;
        m_words = m_file.errorString();
    }
    // Flushes and checks the file.
    void finish()
    {
        errno = 0;
        if (!m_failed && (!m_file.flush() || m_file.error() != QFileDevice::NoError))
            fail(errno);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (m_failed)
            return -1;
        errno = 0;
        if (m_file.write(data, len) != len) {
            fail(errno);
            return -1;
        }
        return len;
    }

private:
    QFileDevice& m_file;
    bool m_failed = false;
    int m_error = 0;
    QString m_words;
};

} // namespace

void writeOver(QFile& file, const QString& kind, const FileContent& content)
{
    const QString path = file.fileName();
    // What was there, to put back should the writing fail (a device has
    // nothing to put back).
    std::optional<QByteArray> old;
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
        old = file.readAll();
        if (file.error() != QFileDevice::NoError)
            old.reset();
        file.close();
    }
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ReportError(cannot(kind, path, plainly(errno, file.errorString(), false)));
    Checked out(file);
    content(out);
    out.finish();
    if (!out.failed()) {
        errno = 0;
        file.close();
        if (file.error() == QFileDevice::NoError)
            return;
        out.fail(errno);
    }
    file.close();
    const QString why = cannot(kind, path, out.why(false));
    if (!old)
        throw ReportError(why);
    file.unsetError();
    bool restored = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (restored) {
        restored = file.write(*old) == old->size() && file.flush();
        file.close();
        restored = restored && file.error() == QFileDevice::NoError;
    }
    throw ReportError(why
                      + (restored ? QStringLiteral(" The file that was there is kept as it was.")
                                  : QStringLiteral(" The file that was there could not be put back: \"%1\" is incomplete now; "
                                                   "save the report again, elsewhere if need be.")
                                        .arg(QDir::toNativeSeparators(path))));
}

void writeFile(const QString& path, const QString& kind, const FileContent& content)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw ReportError(cannot(kind, path, QStringLiteral("the folder \"%1\" does not exist").arg(QDir::toNativeSeparators(info.absolutePath()))));
    if (info.isDir())
        throw ReportError(cannot(kind, path, QStringLiteral("a folder has that name")));
    // A device (a printer's port) is written where it is: nothing may
    // take its place.
    if (info.exists() && !info.isFile()) {
        QFile device(path);
        writeOver(device, kind, content);
        return;
    }
    // A file that may not be written: on a disk that is only read, or by its
    // own mode.
    if (info.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        throw ReportError(cannot(kind, path,
                                 errno == EROFS ? plainFileError(EROFS) : QStringLiteral("the file there is read-only")));

    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int error = errno;
        // A folder where only the file itself may be written.
        if (info.exists() && (error == EACCES || error == EPERM)) {
            QFile existing(path);
            writeOver(existing, kind, content);
            return;
        }
        throw ReportError(cannot(kind, path, plainly(error, file.errorString(), true)));
    }
    // A file made new holds patients' data: its user's alone, whatever the
    // umask. A file replaced keeps the mode its owner gave it (the file
    // beside it takes that mode over).
    errno = 0;
    if (!info.exists() && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        const int error = errno;
        file.cancelWriting();
        throw ReportError(cannot(kind, path, plainly(error, QString(), true)));
    }
    Checked out(file);
    content(out);
    out.finish();
    if (out.failed()) {
        // Not committed: the file beside is removed, the old one stays.
        file.cancelWriting();
        throw ReportError(cannot(kind, path, out.why(true)));
    }
    errno = 0;
    if (!file.commit())
        throw ReportError(cannot(kind, path, plainly(errno, file.errorString(), true)));
}

} // namespace platform::report
