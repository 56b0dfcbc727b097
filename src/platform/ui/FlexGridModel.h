#pragma once
// The cell store of a FlexGrid: a matrix of values in which the first
// FixedRows rows and FixedCols columns are the grid's grey header cells.
// Values stay as they came (a bound result's QVariants or typed text) and are
// turned into display text only when a cell is painted or read, so binding a
// large result costs one move per row.
//
// A list that grows with the hospital is bound from a row source
// (platform/data/RowSource.h) and never read whole: the model holds the
// pages read so far and reads the next when a view scrolls to the end of
// them (canFetchMore, fetchMore), or when a window asks for a row further
// down (fetchTo). Rows come in the source's order and are only ever added
// after the last, so the current cell, the selection and every row held stay
// where they are; rows() is the number held. Any other change of the rows
// (fewer or more rows set, a row inserted or removed, a new binding) ends the
// reading: the grid's rows are then the window's own.
#include "platform/data/RowSource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace platform::ui {

// Horizontal alignment of a column's cells. General puts numbers to the
// right and other text to the left.
enum class FlexAlignment { General, Left, Centre, Right };

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Whether the bound source has rows not read yet, and reading its next
    // page onto the end. A page that cannot be read ends the reading: the
    // rows held stay, and readFailed tells why.
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // Dimensions. Fewer rows or columns drop the cells beyond; more add
    // empty ones. FixedRows/FixedCols never exceed Rows/Cols: shrinking the
    // grid below them lowers them, raising them grows the grid.
    int rows() const { return int(m_cells.size()); }
    int cols() const { return m_cols; }
    void setRows(int rows);
    void setCols(int cols);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int n);
    void setFixedCols(int n);
    bool contains(int row, int col) const { return row >= 0 && row < rows() && col >= 0 && col < m_cols; }
    bool isFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

    // A cell's value and its text (Null reads ""; out of range reads Null).
    const QVariant& value(int row, int col) const;
    QString text(int row, int col) const;
    void setValue(int row, int col, const QVariant& value);

    // Inserts a row at `row` (rows() appends) holding `cells` from column 0.
    void insertRow(int row, const QStringList& cells);
    void removeRow(int row);

    // Empties every cell and drops every cell's colours and boldness; the
    // dimensions, column alignments and fixed counts stay.
    void clear();

    // Replaces the whole matrix: row 0 the headers, then one row per result
    // row; with a fixed column the values start at column 1 behind an empty
    // fixed column 0. New columns reset the model; the same columns keep it,
    // the rows replaced in place.
    void bind(const QStringList& headers, std::vector<std::vector<QVariant>>&& rows, bool withFixedColumn);
    // The same with the first page of `source` (its columns the headers),
    // keeping the source to read the rest as the views ask for it. Throws,
    // changing nothing, when the first page cannot be read.
    void bind(std::unique_ptr<platform::RowSource> source, bool withFixedColumn);
    // Reads pages until the model holds at least `rows` rows or the source
    // has none left; whether it holds them.
    bool fetchTo(int rows);
    // How many rows a page read from a source holds.
    static constexpr int kPageRows = 256;

    // Cell formatting; an invalid colour means the grid's default.
    QColor backColor(int row, int col) const;
    QColor foreColor(int row, int col) const;
    bool fontBold(int row, int col) const;
    void setBackColor(int row, int col, const QColor& color);
    void setForeColor(int row, int col, const QColor& color);
    void setFontBold(int row, int col, bool bold);
    // Every cell of one row outside the fixed columns at once (one repaint).
    void setRowColors(int row, const QColor& fore, const QColor& back);

    // Alignment of a column's data cells and of its fixed cells.
    FlexAlignment colAlignment(int col) const;
    FlexAlignment fixedAlignment(int col) const;
    void setColAlignment(int col, FlexAlignment alignment);
    void setFixedAlignment(int col, FlexAlignment alignment);

    // How fixed cells are drawn unless a cell has colours of its own.
    QColor fixedBackColor() const { return m_fixedBack; }
    QColor fixedForeColor() const { return m_fixedFore; }
    void setFixedColors(const QColor& fore, const QColor& back);
    bool fixedFontBold() const { return m_fixedBold; }
    void setFixedFontBold(bool bold);

    // Held: cell changes are not announced one by one; releasing announces
    // them all at once. For filling a large grid.
    void holdChanges(bool hold);
    // Counts the changes of the cells, their number and their styles (held
    // ones too), but not rows read from a bound source onto the end: what
    // was measured of the rows held stays good while it stays the same.
    quint64 revision() const { return m_revision; }

signals:
    // A page of the bound source could not be read (the error's text); no
    // more are read. Sent queued: the view that asked is not waiting on it.
    void readFailed(const QString& error);
    // A page read from the bound source was added at the end: rows first
    // to last.
    void pageRead(int first, int last);

private:
    struct CellStyle {
        QColor back;
        QColor fore;
        bool bold = false;
    };
    struct ColumnFormat {
        FlexAlignment data = FlexAlignment::General;
        FlexAlignment fixed = FlexAlignment::General;
    };

    CellStyle* styleFor(int row, int col);
    const CellStyle* styleAt(int row, int col) const;
    Qt::Alignment alignmentOf(int row, int col) const;
    void cellChanged(int row, int col);
    void changed(int top, int left, int bottom, int right, const QList<int>& roles = {});
    void allChanged();
    void setRowCount(int rows);
    void unshift(int row);
    // Ends the reading of the bound source (its rows stay).
    void stopReading() { m_source.reset(); }
    // Reads the source's next `count` rows onto the end; false when the
    // read failed (readFailed has been sent, the reading ended).
    bool readPage(int count);

    // m_cells[r] may be shorter than m_cols: missing cells are empty.
    std::vector<std::vector<QVariant>> m_cells;
    // Empty leading cells a row does not store: a bound row keeps the
    // result's vector as it came, behind the empty fixed column, so
    // m_cells[r][c - m_shift[r]] is cell (r, c).
    std::vector<unsigned char> m_shift;
    // Parallel to m_cells; an empty vector is a row without formatting.
    std::vector<std::vector<CellStyle>> m_styles;
    std::vector<ColumnFormat> m_columns;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    QColor m_fixedBack{240, 240, 240};
    QColor m_fixedFore{Qt::black};
    bool m_fixedBold = false;
    bool m_held = false;
    bool m_changedWhileHeld = false;
    // The rows not read yet of the bound list, and how many leading empty
    // cells its rows stand behind.
    std::unique_ptr<platform::RowSource> m_source;
    unsigned char m_sourceShift = 0;
    quint64 m_revision = 0;
};

} // namespace platform::ui
