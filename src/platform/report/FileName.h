#pragma once
// The name a report's file (a PDF, a workbook, a Rich Text file) is offered
// under: the report's own name for its files, or its title, made fit to be
// one file's name in any folder of any desktop.
#include <QString>

namespace platform::report {

class Document;

// A text made fit to name one file: a character no desktop takes in a
// name ("\ / : * ? " < > |") becomes "-", so "Patient Bill/Payments Report"
// stays one name, "Patient Bill-Payments Report", and never a folder and a
// name; control characters become blanks, blanks are simplified; leading and
// trailing dots, blanks and dashes go (no hidden file, no "..") and the name is kept
// short enough for a suffix and a number to follow it. Empty: "Report".
QString fitForFileName(const QString& text);

// The name a report's files are offered under, without folder or suffix:
// its file name (which carries its period or its patient), else its title,
// fit for a file.
QString suggestedFileName(const Document& doc);

} // namespace platform::report
