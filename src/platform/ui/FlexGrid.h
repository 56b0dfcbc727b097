#pragma once
// The grid of every window: a table of text cells whose first FixedRows rows
// and FixedCols columns are grey header cells that belong to the cell matrix
// (TextMatrix(0, c) is column c's header). It keeps the current cell
// (Row, Col) and tells its window when the current cell changes (LeaveCell for
// the old cell, then EnterCell), when it is clicked or double-clicked and
// which keys it gets. The grid is never typed into: a window that edits lays
// its own editor over cellRect(Row(), Col()).
//
// Sizes are in twips. Fixed rows stay in place while the data scrolls under
// them; fixed columns scroll with the data.
#include "platform/ui/FlexGridModel.h"

#include <QTableView>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {
class RowSet;
}

namespace platform::ui {

// The keys a window acts on in a grid (opens, picks or removes the row).
enum class GridKey : unsigned {
    Enter = 0x1,  // Return, or the keypad's Enter
    Space = 0x2,
    Delete = 0x4,
    Typed = 0x8,  // every other key that types a character: letters, digits, signs, Backspace
};
Q_DECLARE_FLAGS(GridKeys, GridKey)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridKeys)
// A list that opens its row at any key that types a character.
inline constexpr GridKeys AnyTypedKey{GridKey::Enter, GridKey::Space, GridKey::Typed};

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // The cells, for reading; the grid's own members change them.
    const FlexGridModel* gridModel() const { return m_model; }

    // --- dimensions (a new grid: 2 rows, 2 columns, 1 fixed row and column)
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const;
    void setFixedRows(int rows);
    int FixedCols() const;
    void setFixedCols(int cols);

    // --- text. Reads outside the grid give ""; writes outside it are ignored.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString Text() const;  // the current cell
    void setText(const QString& text);
    QString FormatString() const { return m_formatString; }
    // Sets Cols to the number of headers (a string without a column part
    // leaves the columns alone), writes the headers into row 0 and the row
    // headers into column 0, and each column's alignment: a mark aligns the
    // column's data and header cells, no mark gives General. FixedRows
    // becomes at least 1; Rows grows to hold the row headers.
    void setFormatString(const QString& format);
    // Empties every cell, fixed ones included, and drops cell colours and
    // boldness; dimensions, widths and alignments stay.
    void Clear();
    // Drops every data row: Rows becomes FixedRows.
    void clearRows();
    // Inserts a row at `index` (-1: at the end) whose cells, from column 0,
    // are the tab-separated parts of `item`.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int row);

    // --- result binding. Row 0 gets the headers and each result row one
    // grid row; with a fixed column the grid has an empty fixed column 0 and
    // the values start at column 1. Null reads "". Rows are moved in, not
    // copied. Afterwards FixedRows is 1, FixedCols 1 (0 without the fixed
    // column), column widths and alignments are kept, and the current cell
    // is the first data cell (no EnterCell/LeaveCell).
    void bindRows(const QStringList& headers, std::vector<std::vector<QVariant>>&& rows, bool withFixedColumn = true);
    void bindRows(platform::RowSet&& rows, bool withFixedColumn = true);
    void bindRows(const platform::RowSet& rows, bool withFixedColumn = true);
    // A list that grows with the hospital, read as it is shown: binds the
    // first page of `source` as above and reads the next whenever the view
    // is scrolled to the end of the rows held (by the scroll bar, the wheel or
    // the keys), so it opens at once whatever its length. Every row comes, in
    // the source's order, each after the last: the current cell, the
    // selection and the rows held never move. Rows() is the number held
    // (fetchTo reads further); a window that changes the rows itself
    // (setRows, AddItem, RemoveItem, Clear) ends the reading. A page that
    // cannot be read is told in a message and ends the reading; the rows
    // held stay. A failure of the first page is thrown, the grid unchanged.
    void bindRows(std::unique_ptr<platform::RowSource> source, bool withFixedColumn = true);
    // Reads on until the grid holds row `row` or the list has ended; whether
    // it holds it.
    bool fetchTo(int row);
    // Whether the bound list has rows not read yet.
    bool hasMoreRows() const { return m_model->canFetchMore(); }

    // --- current cell and selection. Setting Row or Col to another cell
    // emits LeaveCell (Row/Col still the old cell), EnterCell, RowColChange;
    // it also collapses the selection to the current cell. Resizing or
    // binding the grid keeps the current cell inside it without signals.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    // The other corner of the selection that starts at (Row, Col).
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    // By row: the selection covers whole rows. Otherwise cells (the default).
    bool selectionByRow() const;
    void setSelectionByRow(bool byRow);
    // The first data row shown under the fixed rows.
    int TopRow() const;
    void setTopRow(int row);
    void ensureVisible(int row);
    // The cell under the mouse at the last mouse event (-1 outside the cells).
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // --- layout, in twips. A width or height that comes to 0 pixels hides
    // the column or row.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // The width the window set, which FitColumnsToText starts from.
    int GivenColWidth(int col) const;
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // The width that shows the column's longest text (its header included)
    // whole, as the grid draws it; 0 for a column without text.
    int TextWidth(int col) const;
    // A name or an amount is never cut: every shown column narrower than its
    // text is widened to it, the room taken first from the grid's unused
    // width, then from the columns wider than their texts. Only when every
    // column is down to its text does the grid scroll sideways. Hidden
    // columns stay hidden. The widths start from those the window set
    // (setColWidth), and once fitted the grid fits them so again whenever it
    // is resized (a grid on a page not yet shown gets its width later).
    // Call it after the rows are in: it measures every cell, a hundred
    // thousand rows in a few tens of milliseconds. The widest text of each
    // column is kept, so rows read later as the list is scrolled (bindRows
    // from a source) are measured alone, and the columns fitted again.
    void FitColumnsToText();
    FlexAlignment ColAlignment(int col) const;
    void setColAlignment(int col, FlexAlignment alignment);
    FlexAlignment FixedAlignment(int col) const;
    void setFixedAlignment(int col, FlexAlignment alignment);

    // --- cell formatting. The unnamed setters work on the current cell.
    // An invalid colour is the grid's default.
    QColor CellBackColor() const;
    void setCellBackColor(const QColor& color);
    QColor CellForeColor() const;
    void setCellForeColor(const QColor& color);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& color);
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& color);
    bool cellFontBold(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);
    void setRowColors(int row, const QColor& fore, const QColor& back);
    QColor BackColorFixed() const;
    void setBackColorFixed(const QColor& color);
    bool fixedFontBold() const;
    void setFixedFontBold(bool bold);

    // --- where a window lays its editor: the cell's rectangle in this
    // widget's coordinates (empty for a hidden cell), and the current cell's
    // position and size in twips.
    QRect cellRect(int row, int col) const;
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // Off: the grid stops painting while a window fills or colours it, and
    // shows every change at once when it is turned on again.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // The keys the window acts on in this grid, said where it listens to
    // KeyDown or KeyPress (a window may listen for Up alone, or Delete
    // alone). Enter among them is the window's act, so it goes no further:
    // one Enter is one act, never also a press of the window's default
    // button. Any other Enter goes on to the window (its default button
    // takes it), as Esc and the function keys always do. A key the window
    // acts on acts once held down, as Enter, Space and Esc do everywhere:
    // the application drops its repeats (ActsOnce, KeyFilter.h); the arrows
    // and the other keys repeat as moving does.
    void setKeysActedOn(GridKeys keys) { m_keysActedOn = keys; }
    GridKeys keysActedOn() const { return m_keysActedOn; }
    bool actsOn(GridKey key) const { return m_keysActedOn.testFlag(key); }
    // Whether the window acts on this key pressed in the grid.
    bool actsOn(const QKeyEvent& key) const;
    // Whether a window listens to the grid's keys (KeyDown or KeyPress).
    bool keysHeard() const;

    // Scrolling also keeps a data cell out from under the fixed rows.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    void EnterCell();
    void LeaveCell();
    void RowColChange();
    void SelChange();
    void Click();
    void DblClick();
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    // Every key pressed in the grid but Esc, which is the window's alone: it
    // goes on to the window unreported (a dialog cancels on it).
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A key that types a character (Enter and Backspace included): keyAscii
    // is the character's code, text the typed text.
    void KeyPress(int keyAscii, const QString& text);
    // Rows first to last of a list bound from a source were read as it was
    // scrolled (a window colours or marks them as it did the rows bound).
    void RowsRead(int first, int last);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pixels that show the column's longest text whole.
    int textPixels(int col) const;
    // The widest text of column `col` in rows [from, Rows()), in pixels.
    int widestText(int col, int from) const;
    void fitColumns();
    // The width in effect: the fitted width, else the one set.
    int widthTwips(int col) const;
    // A width as set, the default width for -1.
    int twipsOrDefault(int twips) const;
    // Twips that come to at least `px` pixels.
    static int pixelsToTwipsAtLeast(int px);
    template <class Change>
    void reshape(Change&& change);
    void moveCurrent(int row, int col, bool notify);
    void syncView();
    void applySelection();
    void clampCurrent();
    void applyColumn(int col);
    void applyColumns();
    void applyRow(int row);
    void applyRows();
    void columnsReshaped();
    void bindWith(const std::function<void()>& bind);
    void updateFrozenRows();
    int frozenHeight() const;
    int defaultRowPixels() const;
    // Mouse events of the data view and of the fixed-row overlay end here.
    QPoint trackMouse(const QMouseEvent* event, const QTableView* view);
    void notifyRelease(const QMouseEvent* event, QPoint pos);

    FlexGridModel* m_model;
    QTableView* m_frozen;  // the fixed rows, laid over the top of the viewport
    QString m_formatString;
    static constexpr int kNotFitted = -2;
    std::vector<int> m_colWidths;     // twips, as set; -1 the default width
    std::vector<int> m_fittedWidths;  // twips given by the fit; kNotFitted
    bool m_fitsToText = false;
    std::map<int, int> m_rowHeights;  // twips of rows given a height
    // Per column, the widest text of its first `rows` rows as last measured;
    // emptied by any change of the model but rows read onto its end (its
    // revision), and by a change of font.
    struct Measured {
        int rows = 0;
        int pixels = 0;
    };
    mutable std::vector<Measured> m_measured;
    mutable quint64 m_measuredRevision = 0;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    bool m_syncing = false;
    bool m_afterDoubleClick = false;
    bool m_redraw = true;
    GridKeys m_keysActedOn;
};

} // namespace platform::ui
