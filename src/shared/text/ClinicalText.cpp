/*
 * Builds pieces of the clinical summary text. AppendClinicalText writes styled text at a rich-text
 * box's caret, converting its Windows colour value through ColourFromWindowsValue. PadRight fits
 * values to fixed-width columns, trimming first through TrimBlanks. NullToSpace turns Null values
 * into text.
 */
#include "shared/text/ClinicalText.h"

#include <QColor>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace shared {

QColor ColourFromWindowsValue(qint64 colour)
{
    // Only the low 24 bits count, red in the lowest byte; e.g. 16711680 (0xFF0000) gives blue 255
    // with red and green 0.
    const quint32 v = quint32(colour) & 0xFFFFFFu;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void AppendClinicalText(QTextEdit& box, const QString& text, int fontSize, const QString& fontName,
                        qint64 colour, bool italic, bool before)
{
    QTextCharFormat format;
    format.setFontFamilies({fontName});
    format.setForeground(ColourFromWindowsValue(colour));
    format.setFontPointSize(fontSize);
    format.setFontItalic(italic);

    QTextCursor cursor = box.textCursor();
    // The settings apply to what is written at the caret from now on.
    box.mergeCurrentCharFormat(format);
    if (text.isEmpty())
        return;

    // The selection's text is read before it is removed, then written back beside the new text
    // within one undo step.
    const QString selected = cursor.selectedText();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(before ? text + selected : selected + text, format);
    cursor.endEditBlock();
    // The caret is set from the moved cursor so that the next write continues after the inserted
    // text.
    box.setTextCursor(cursor);
}

QString TrimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

QString PadRight(const QString& text, int width, int alignment)
{
    if (alignment != 1)
        return text;
    const QString trimmed = TrimBlanks(text);
    // E.g. "  ab " with width 5 trims to "ab" and gains three blanks, giving "ab   ".
    if (trimmed.size() < width)
        return trimmed + QString(width - trimmed.size(), u' ');
    return text;
}

QString NullToSpace(QVariant& value)
{
    // The argument itself is overwritten, so the caller's Null value reads " " afterwards.
    const QString text = value.isNull() ? QStringLiteral(" ") : value.toString();
    value = text;
    return text;
}

} // namespace shared
