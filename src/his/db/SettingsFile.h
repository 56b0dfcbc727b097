#pragma once
// The database setting of the program's settings file (an INI file).
#include "his/db/ConnectionSetting.h"

#include <optional>

namespace his::db {

// "connection" in the group "[database]" (either name in any case), a value
// with commas taken whole (a list of hosts is one address). nullopt when the
// file is missing or gives no database at all. A file that gives it in a form
// the program cannot take (unreadable, the key in another group, an unknown
// key in the group, given twice, empty, or a setting parse() refuses) is
// refused with a DbError naming the file and what is wrong: the program never
// passes over it to the default folder.
std::optional<ConnectionSetting> DatabaseSettingOfFile(const QString& file);

} // namespace his::db
