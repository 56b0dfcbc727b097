#pragma once
// The folder the program's work files go to.
#include <QString>

namespace platform::data {

// The temporary folder as TMPDIR names it, else /tmp (a relative TMPDIR is
// none: FolderFromEnvironment.h); never "". Not QDir::tempPath(), which
// gives "" for a folder that does not exist, so that a file made "in" it
// lands at the root of the file system, where root may write, and takes a
// relative TMPDIR. A folder that is missing or cannot be written is then
// refused by the call that makes the file, naming this folder.
QString TemporaryFolder();

} // namespace platform::data
