#pragma once
// Saving an exported file whole or not at all. The bytes go to a temporary
// file beside the file named, which takes its place only once every byte
// is on the disk: until then, and whenever the saving fails, a file that
// stood there stays as it was. Where the folder takes no new file but the
// file itself may be written, it is written in place. Every write is
// checked, and a failure says which file and why in plain words.
#include <QByteArray>
#include <QString>

namespace platform::report {

// Throws ReportError: Cannot write the <what> "<path>": <why>.
void saveWholeFile(const QString& path, const QString& what, const QByteArray& bytes);

// Why a file could not be written, in plain words, from the system's error
// number (ENOSPC: "the disk is full"); empty for an error it does not know.
QString plainFileError(int error);

} // namespace platform::report
