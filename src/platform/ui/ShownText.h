#pragma once
// What a list shows of a text in its row. A row is one line: a text's line
// breaks show as a blank each, and a text longer than kShownCharacters
// characters shows its first kShownCharacters and "…". A character is a
// code point, as the database counts a column's width (a letter outside the
// first 65,536, an emoji, is one, though Qt holds it in two units); a cut
// falls where a character the user reads ends, never inside a pair of units
// nor between a letter and its accents or an emoji and its modifiers (a
// grapheme cluster), so it may show a few fewer. Every value a column of
// the database holds within its width (300 characters at the most) and
// every row a list makes of them shows whole; only a long free text (a
// remark, a note) is shown by its start. The list's columns are fitted to
// what it shows.
//
// The whole text stays the item's: the program reads it (a grid's
// TextMatrix, an item's text), Ctrl+C in the list copies it, and the cell's
// tooltip shows it, wrapped, up to kTipCharacters characters, cut as a row
// is (a longer one is told by its start and its length in characters there,
// and copied whole).
#include <QStyledItemDelegate>

namespace platform::ui {

constexpr qsizetype kShownCharacters = 1000;
constexpr qsizetype kTipCharacters = 2000;

// The text as a list's row shows it.
QString ShownStart(const QString& text);

// The tooltip of a cell whose row shows only part of its text (rich text,
// wrapped); empty for a text the row shows whole.
QString WholeTextTip(const QString& text);

// The delegate of every list: paints and measures each cell's text as
// ShownStart gives it, and gives a cell shown in part WholeTextTip where
// the item has no tooltip of its own.
class ShownTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// Installs on the running application (once; later calls do nothing) the
// rule that every list, table and tree view that still has Qt's own
// delegate when it is polished (before it first shows, or as Qt first
// measures its columns) gets a ShownTextDelegate instead. A view with a
// delegate of its own keeps it. The program's application object installs
// it.
void ShowLongTextsByTheirStart();

} // namespace platform::ui
