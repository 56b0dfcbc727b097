#pragma once
// The settings of an installation that live in the program's settings file
// (his::dbsetting::ConnectionSetting::settingsFilePath(), an INI file) rather than
// in the hospital database.
#include "his/dbsetting/SettingsFile.h"

namespace app {

// Installs this installation's access-code cipher ([AccessCodeCipher] Key,
// InitialByte, Modulus) from the settings file as start-up read it. On the
// first start the file has none: a fresh random set is made, added to the
// file after its last line (a new file is readable by the user only) and
// installed; a file that cannot be written, or that is no longer what was
// read, is left as it is and the run keeps its set (said on stderr). Throws
// his::db::DbError naming the file when the saved set is unusable.
void InstallAccessCodeCipher(his::dbsetting::SettingsFile& settings);

} // namespace app
