#pragma once
// The settings of an installation that live in the program's settings file
// (his::db::ConnectionSetting::settingsFilePath(), an INI file) rather than
// in the hospital database.
#include <QString>

namespace app {

// Installs this installation's access-code cipher ([AccessCodeCipher] Key,
// InitialByte, Modulus). On the first start the file has none: a fresh
// random set is made, added to the file after its last line (a new file is
// readable by the user only) and installed. Throws his::db::DbError naming
// the file when the file cannot be read whole (his::db::SettingsFile; it is
// then left as it is) or the saved set is unusable.
void InstallAccessCodeCipher(const QString& settingsFile);

} // namespace app
