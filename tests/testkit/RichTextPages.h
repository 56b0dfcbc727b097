#pragma once
// Holds a Rich Text export to the pages it was made from: a word processor
// lays its rows on pages of its own, and those hold what the printed pages
// do only when every row is exactly as tall as the layout made its line and
// every text's lines fit their row at the layout's spacing.
#include "platform/report/Document.h"
#include "testkit/RichTextReader.h"

#include <QStringList>

namespace testkit {

// What lets a word processor lay the rows of `rtf` otherwise than the
// pages of `doc`, one line each: a row only "at least" as tall as its line
// (a word processor makes it as tall as its own lines are), a text whose
// lines are not spaced exactly or need more than its row (or the rows its
// merged cell spans) holds, a text whose first line does not start where
// the page prints it (a line of one text on its box's middle, a text of
// several lines from its box's top), and a page whose rows run past its
// body.
QStringList richTextPlacementFaults(const platform::report::Document& doc, const RichTextDocument& rtf);

} // namespace testkit
