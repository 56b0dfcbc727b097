#pragma once
// The routines that build the formatted clinical summary of a confinement
// in the Clinical Procedures window: a text written in a chosen font, size,
// colour and slant at the caret of the summary's rich-text box, a column
// value padded to a fixed width for the summary's fixed-pitch tables, and a
// database value that may be Null turned into text.
#include <QColor>
#include <QString>
#include <QVariant>

class QTextEdit;

namespace shared {

// Writes `text` at the caret of `box` in the given font name, colour, size
// and italic setting. The colour is a Windows colour value: blue × 65536 +
// green × 256 + red (16711680 blue, 255 red, 0 black). A selection is
// replaced by the selected text followed by the new one, or by the new one
// followed by the selected text when `before` is true. An empty text only
// changes the settings at the caret.
void AppendClinicalText(QTextEdit& box, const QString& text, int fontSize, const QString& fontName,
                        qint64 colour, bool italic, bool before);

// The colour of a Windows colour value.
QColor ColourFromWindowsValue(qint64 colour);

// With alignment 1: the text trimmed and left-aligned in a field of `width`
// characters (blanks added on its right); a text that does not fit comes back
// as it was passed, neither trimmed nor cut, so a long value widens its
// column. Other alignments give the text unchanged.
// The text without blanks at either end (blanks only: tabs and line breaks
// stay, as the summary's columns are padded with blanks).
QString TrimBlanks(const QString& text);

QString PadRight(const QString& text, int width, int alignment = 1);

// A Null value gives a single blank, any other value its text; the argument
// is set to the same text.
QString NullToSpace(QVariant& value);

} // namespace shared
