#pragma once
// A folder that the environment names for the program's files is taken only
// when it is named by an absolute path: TMPDIR for its work files,
// XDG_CONFIG_HOME for its settings file, XDG_DATA_HOME for its database. An
// unset, empty or relative name counts as none, and the folder the
// convention gives then is used (/tmp; ~/.config; ~/.local/share).
//
// That is the XDG base-directory rule, which calls a relative path invalid,
// to be ignored. POSIX says of TMPDIR only that it names a folder for
// temporary files, and programs differ on a relative one (some read it from
// the folder they were started in). A desktop program is started from
// wherever its launcher or shell happens to stand, so a relative name would
// put its files somewhere else at each start, and its messages would name
// them by a path that tells the user nothing: the XDG rule holds for TMPDIR
// too.
#include <QString>

namespace platform::data {

// `named` (the environment's value, or what a library read from it), cleaned
// ("/srv/tmp/" as "/srv/tmp"), when it is absolute; else `otherwise`.
QString FolderFromEnvironment(const QString& named, const QString& otherwise);

} // namespace platform::data
