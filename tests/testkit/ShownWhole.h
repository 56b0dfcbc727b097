#pragma once
// What a user would see cut: the texts of a shown window that do not fit the
// box or the grid column that shows them. Each entry names the control and
// the text, so a failing test says what was cut. A cell of a grid or a list
// is measured by painting it with its view's own delegate: cut when a word
// of it is not drawn (elided) or is drawn outside the cell.
#include <QStringList>

class QListView;
class QTableView;
class QTreeView;
class QWidget;
namespace platform::ui { class FlexGrid; }

namespace testkit {

// Every cell of the grid, the fixed rows as the view laid over them draws
// them, not drawn whole inside its column, and a grid that must be scrolled
// sideways to see its columns.
QStringList CutCells(const platform::ui::FlexGrid& grid);
// Every heading of the list wider than its section's label, and every cell
// of its rows (those of open branches included) not drawn whole.
QStringList CutColumns(const QTreeView& list);
// The same for a table: its headings and cells, and a table that must be
// scrolled sideways.
QStringList CutTableCells(const QTableView& table);
// Every item of the list whose text is not drawn whole inside the list's
// width (each word of it drawn, none cut off or past the right edge), and a
// list that must be scrolled sideways to see its items.
QStringList CutItems(const QListView& list);
// Every visible text box, combo box, grid and list of the window whose text
// is cut.
QStringList CutTexts(const QWidget& window);
// Every heading and cell of every visible grid, table, tree and list view of
// the window that is cut (and each that scrolls sideways).
QStringList CutListTexts(const QWidget& window);

} // namespace testkit
