#pragma once
// Writes a laid-out report as a Rich Text document: one table row per
// printed line, exactly as tall as the line, each text in a cell where it
// stands on the page (aligned in it as printed, its first line where it
// prints, a text that wraps wrapping within its cell at the layout's line
// spacing), a page break between pages: a word processor's pages hold what
// the printed ones do.
#include "platform/report/Document.h"

namespace platform::report {

class RtfExporter {
public:
    // The document's text.
    static QByteArray toRtf(const Document& doc);
    // Throws ReportError naming the file and what failed.
    static void write(const Document& doc, const QString& path);
    // Escapes text for a Rich Text document (braces, backslashes, and
    // characters past ASCII as \uN?; a blank after a blank as a group of
    // its own, "{ }").
    static QByteArray escape(const QString& text);
};

} // namespace platform::report
