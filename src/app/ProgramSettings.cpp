#include "app/ProgramSettings.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "platform/text/EscapedText.h"

#include <QDir>
#include <cstdio>

namespace app {

using his::db::clinical_area::AccessCodeCipher;

void InstallAccessCodeCipher(his::dbsetting::SettingsFile& settings)
{
    // The cipher is added only to a file whose every line the program read,
    // and every line stays as written.
    std::optional<AccessCodeCipher> cipher = AccessCodeCipher::read(settings);
    if (!cipher) {
        cipher = AccessCodeCipher::generate();
        cipher->write(settings);
        // A file that cannot be written still leaves this run a usable cipher.
        if (QString why; !settings.save(&why))
            std::fprintf(stderr, "%s\n",
                         qPrintable(platform::text::Escaped(
                             QStringLiteral("The access-code cipher could not be saved in %1 (%2); this run uses one of "
                                            "its own.")
                                 .arg(QDir::toNativeSeparators(settings.path()), why))));
    }
    if (!cipher->isValid())
        throw his::db::DbError(QStringLiteral("The access-code cipher in %1 ([AccessCodeCipher]) cannot be used: %2.")
                                   .arg(QDir::toNativeSeparators(settings.path()), cipher->problem()));
    his::db::clinical_area::SetAccessCodeCipher(*cipher);
}

} // namespace app
