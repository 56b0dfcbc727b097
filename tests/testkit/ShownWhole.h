#pragma once
// What a user would see cut: the texts of a shown window that do not fit the
// box or the grid column that shows them. Each entry names the control and
// the text, so a failing test says what was cut.
#include <QStringList>

class QListView;
class QTreeView;
class QWidget;
namespace platform::ui { class FlexGrid; }

namespace testkit {

// Every cell of the grid whose text is wider than its column, and a grid
// that must be scrolled sideways to see its columns.
QStringList CutCells(const platform::ui::FlexGrid& grid);
// Every row text and heading of the list wider than its column.
QStringList CutColumns(const QTreeView& list);
// Every item of the list whose text is not drawn whole inside the list's
// width (each word of it drawn, none cut off or past the right edge), and a
// list that must be scrolled sideways to see its items.
QStringList CutItems(const QListView& list);
// Every visible text box, combo box, grid and list of the window whose text
// is cut.
QStringList CutTexts(const QWidget& window);

} // namespace testkit
