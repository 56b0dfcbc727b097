#pragma once
// Writes laid-out pages as a PDF file by itself, without a painter: each
// text is one run of glyphs placed where the layout's measuring put them,
// fonts are embedded with only the glyphs printed, and each page is written
// and let go as soon as it is made.
#include "platform/report/Document.h"
#include "platform/report/Render.h"

class QIODevice;

namespace platform::report::pdf {

// What a file holds of a document: its title and maker, and which pages
// (0-based, both included).
struct Output {
    QString title;
    QString creator;
    int first = 0;
    int last = -1; // -1: to the last page
};

// Writes the document's pages onto the device. Returns false, having
// written nothing, when a text needs Qt's text engine (a script that is
// shaped or set right to left, a character its font lacks, a font that is
// no TrueType font): the caller then paints the pages through Qt's PDF
// engine. Progress counts the pages written of those asked for.
bool writeDocument(const Document& doc, QIODevice& out, const Output& output, const Progress& progress = {});

} // namespace platform::report::pdf
