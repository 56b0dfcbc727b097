/*
 * Returns the named folder, tidied by QDir::cleanPath, only when it is absolute; an empty or
 * relative name gives otherwise.
 */
#include "platform/data/FolderFromEnvironment.h"

#include <QDir>

namespace platform::data {

QString FolderFromEnvironment(const QString& named, const QString& otherwise)
{
    return !named.isEmpty() && QDir::isAbsolutePath(named) ? QDir::cleanPath(named) : otherwise;
}

} // namespace platform::data
