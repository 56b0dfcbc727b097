#pragma once
// The files the report engine writes (PDF, Rich Text), written whole or not
// at all, and a failure told plainly: which file, and why ("the disk is
// full", "you may not write in that folder").
//
// A file is written beside its place and put there in one step, so that a
// failure leaves the file that was there. Where the folder lets only the
// file itself be written (or the file is a device), it is written over, its
// old content read first and put back should the writing fail. Every write,
// the last flush and the close are checked. A file made new is its user's
// alone (0600) whatever the umask; a file replaced keeps its mode.
#include <QString>
#include <functional>

class QFile;
class QIODevice;

namespace platform::report {

// Writes the file's content onto the device it is given. A write that
// fails fails every later one; the caller finds out after.
using FileContent = std::function<void(QIODevice&)>;

// Writes the file at `path`. `kind` names it in messages ("PDF file").
// Throws ReportError: Cannot write the <kind> "<path>": <why>.
void writeFile(const QString& path, const QString& kind, const FileContent& content);

// Writes over the file (not open yet) in place: how writeFile writes where
// nothing may be made beside the file. A regular file's old content is put
// back when the writing fails; the message says whether it could be.
void writeOver(QFile& file, const QString& kind, const FileContent& content);

// Why a file could not be written, in words a user can act on, from the
// system's error number ("the disk is full"); empty for a number it does
// not know. `creating`: the file was being made, not written over.
QString plainFileError(int error, bool creating = true);

} // namespace platform::report
