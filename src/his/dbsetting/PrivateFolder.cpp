#include "his/dbsetting/PrivateFolder.h"
#include "his/dbsetting/FileAccess.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace his::dbsetting {

using platform::text::Escaped;
using platform::text::ShellPath;

bool MakePrivateFolder(const QString& folder)
{
    // Each missing folder of the path, from the outermost in, is made 0700
    // (set again after mkdir, whatever the umask took away); a folder that
    // is there already keeps its mode: the program sets a mode only on what
    // it makes.
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList missing;
    for (QString at = path; !QFileInfo::exists(at) && at != QDir::rootPath(); at = QFileInfo(at).absolutePath())
        missing.prepend(at);
    for (const QString& made : missing) {
        const QByteArray name = QFile::encodeName(made);
        if (::mkdir(name.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;  // made by another meanwhile: not ours to set
            return false;
        }
        if (::chmod(name.constData(), 0700) != 0)
            return false;
    }
    return QFileInfo(path).isDir();
}

bool ReportFolderOpenToOthers(const QString& folder, const QString& holding)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & 077) == 0)
        return false;
    // Written as shown: the folder's name escaped, the command as it is
    // typed (escaping it would change what it names).
    qWarning().noquote() << QStringLiteral("The folder %1, which holds %2, is open to other users (mode %3). The program "
                                           "leaves it as it is; unless others are meant to get in, close it: chmod 700 %4")
                                .arg(Escaped(QDir::toNativeSeparators(folder)), holding,
                                     ModeText(int(st.st_mode & 07777)), ShellPath(folder));
    return true;
}

QStringList ReportFilesOpenToOthers(const QString& folder, const QString& holding)
{
    const QDir dir(folder);
    QStringList names, shown, paths;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        struct stat st {};
        if (::stat(QFile::encodeName(dir.filePath(name)).constData(), &st) != 0 || !S_ISREG(st.st_mode)
            || (st.st_mode & 066) == 0)
            continue;
        names << name;
        shown << QStringLiteral("%1 (mode %2)").arg(Escaped(name), ModeText(int(st.st_mode & 07777)));
        paths << ShellPath(dir.filePath(name));
    }
    // Each file named: a pattern would pass over those whose names begin with a dot.
    if (!names.isEmpty())
        qWarning().noquote() << QStringLiteral("Files of the folder %1, which holds %2, are open to other users: %3. The "
                                               "program leaves them as they are; unless others are meant to read them, "
                                               "close them: chmod go= %4")
                                    .arg(Escaped(QDir::toNativeSeparators(folder)), holding,
                                         shown.join(QStringLiteral(", ")), paths.join(u' '));
    return names;
}

} // namespace his::dbsetting
