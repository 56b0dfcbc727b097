/*
 * Gives the folder for work files: TMPDIR when it names an absolute path, else /tmp.
 */
#include "platform/data/TemporaryFolder.h"

#include "platform/data/FolderFromEnvironment.h"

namespace platform::data {

QString TemporaryFolder()
{
    return FolderFromEnvironment(qEnvironmentVariable("TMPDIR"), QStringLiteral("/tmp"));
}

} // namespace platform::data
