#include "shared/report/FileSystemObject.h"
#include "his/dbsetting/PrivateFolder.h"


#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace shared {

namespace {
bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }
} // namespace

QString FileSystemObject::BuildPath(const QString& folder, const QString& name) const
{
    if (folder.isEmpty())
        return name;
    qsizetype end = folder.size();
    while (end > 1 && isSeparator(folder[end - 1]))
        --end;
    qsizetype start = 0;
    while (start < name.size() && isSeparator(name[start]))
        ++start;
    const QString head = folder.left(end);
    if (head.size() == 1 && isSeparator(head[0]))
        return head + name.mid(start);
    return head + u'/' + name.mid(start);
}

QString FileSystemObject::GetBaseName(const QString& path) const
{
    QString last = path;
    while (!last.isEmpty() && isSeparator(last.back()))
        last.chop(1);
    const qsizetype cut = std::max(last.lastIndexOf(u'/'), last.lastIndexOf(u'\\'));
    return QFileInfo(last.mid(cut + 1)).completeBaseName();
}

QString DocumentsFolder(bool make)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    // A documents folder the program makes holds its exports of patients'
    // data: the user's alone, like every folder it makes. One that is there
    // keeps the mode its owner gave it.
    if (make && !QFileInfo::exists(folder))
        his::dbsetting::MakePrivateFolder(folder);
    return folder;
}

} // namespace shared
