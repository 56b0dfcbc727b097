#pragma once
// Reads back a Rich Text document as a word processor lays out its tables:
// each table row with its cells' left and right borders (twips from the
// left margin), their texts (a line break as "\n"), alignment and weight,
// and the page the row is on. Enough to check what the report exports
// wrote; not a general reader.
#include <QByteArray>
#include <QString>
#include <vector>

namespace testkit {

struct RichTextCell {
    int left = 0;
    int right = 0;
    QString text;
    char align = 'l'; // 'l', 'r' or 'c'
    bool bold = false;
    int halfPoints = 24; // the font's size in half points (\fs)
    QString family;      // its font's, from the font table (\f)
    // The sides drawn around the cell ('t', 'l', 'b', 'r' of \clbrdr...),
    // in that order, and the widest line's width in twips (\brdrw).
    QString borders;
    int borderWidth = 0;
    int indentLeft = 0; // of its text's paragraph, twips (\li)
    // Its paragraph's space before (\sb) and line spacing (\sl: negative,
    // exactly that; positive, at least), twips.
    int spaceBefore = 0;
    int lineSpacing = 0;
    // A cell merged with the ones under it: 'f' the first (\clvmgf), 'm' one
    // that continues the cell above (\clvmrg), 0 neither.
    char merge = 0;
    int shade = 0;      // its fill: an index of the colour table (\clcbpat), 0 for none
    // Where the text stands: its left edge, right edge or centre, by its
    // alignment.
    int anchor() const { return align == 'r' ? right : align == 'c' ? (left + right) / 2 : left; }
};

struct RichTextRow {
    int page = 0; // from 0
    bool keptTogether = false; // never parted over two pages (\trkeep)
    int height = 0;            // twips, as \trrh gives it (negative: exactly)
    std::vector<RichTextCell> cells;
    // The cells that hold text, left to right.
    std::vector<const RichTextCell*> texts() const;
    // The row's texts joined by one blank, as one line.
    QString line() const;
};

struct RichTextDocument {
    QString error;              // a fault in the document's structure
    QString title;
    // The paper and its margins, twips (\paperh, \margl, \margt, \margb):
    // cells stand from the left margin.
    int paperHeight = 0;
    int marginLeft = 0;
    int marginTop = 0;
    int marginBottom = 0;
    int pages = 0;
    std::vector<RichTextRow> rows;
    QString outsideTables;      // text of paragraphs outside any table

    static RichTextDocument parse(const QByteArray& rtf);
    // The first row whose line contains the text; nullptr when none does.
    const RichTextRow* rowWith(const QString& text) const;
    // The cell of `headings` whose borders hold `value`'s anchor.
    static const RichTextCell* headingOver(const RichTextRow& headings, const RichTextCell& value);
};

} // namespace testkit
