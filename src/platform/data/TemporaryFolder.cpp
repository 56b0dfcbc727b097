#include "platform/data/TemporaryFolder.h"

#include <QDir>

namespace platform::data {

QString TemporaryFolder()
{
    const QString named = qEnvironmentVariable("TMPDIR");
    return named.isEmpty() ? QStringLiteral("/tmp") : QDir::cleanPath(named);
}

} // namespace platform::data
