#include "app/ProgramSettings.h"
#include "his/db/DatabaseFolder.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace app {

using his::db::clinical_area::AccessCodeCipher;

void InstallAccessCodeCipher(const QString& settingsFile)
{
    // The settings folder is this user's alone, as the file is.
    his::db::MakePrivateFolder(QFileInfo(settingsFile).absolutePath());
    QSettings settings(settingsFile, QSettings::IniFormat);
    std::optional<AccessCodeCipher> cipher = AccessCodeCipher::read(settings);
    if (!cipher) {
        cipher = AccessCodeCipher::generate();
        cipher->write(settings);
        settings.sync();
        QFile::setPermissions(settingsFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A file that cannot be written still leaves this run a usable cipher.
    }
    if (!cipher->isValid())
        throw his::db::DbError(QStringLiteral("The access-code cipher in %1 ([AccessCodeCipher]) cannot be used: %2.")
                                   .arg(settingsFile, cipher->problem()));
    his::db::clinical_area::SetAccessCodeCipher(*cipher);
}

} // namespace app
