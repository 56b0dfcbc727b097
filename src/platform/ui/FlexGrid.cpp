/*
 * Runs a spreadsheet-like grid on a QTableView. A FlexGridModel holds the cells, the fixed rows
 * and columns, the colours and any bound rows. The grid itself keeps the current cell (m_row,
 * m_col), the selection's other corner (m_rowSel, m_colSel), column widths and row heights in
 * twips, and turns the view's moves, clicks and keys into its own signals. A second view of the
 * same model, m_frozen, is laid over the top of the viewport so the fixed rows stay put while the
 * data scrolls vertically; its horizontal position follows the grid's. Every change of shape goes
 * through reshape, which silences the view's own current-index moves, then clamps the current cell
 * and brings the view and overlay back in line.
 */
#include "platform/ui/FlexGrid.h"

#include "platform/data/RowSet.h"
#include "platform/ui/FormatString.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/TreePages.h"
#include "platform/ui/ListColumns.h"
#include "platform/ui/ShownText.h"
#include "platform/ui/WidestText.h"
#include "platform/ui/twips.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QtDebug>

#include <algorithm>

namespace platform::ui {

namespace {

// Default section sizes in twips. The constructor converts them to pixels for the headers, and
// defaultRowPixels never lets a row be shorter than the font's height plus 4 pixels.
constexpr int kDefaultColWidthTwips = 960;
constexpr int kDefaultRowHeightTwips = 240;

// Applied to both the grid and its overlay so they lay cells out alike. Zero minimum section sizes
// let a given width or height be honoured down to nothing. Per-pixel scrolling keeps scroll bar
// values in pixels, which the overlay copies from the grid.
void configureView(QTableView* view)
{
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->verticalHeader()->setMinimumSectionSize(0);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setCornerButtonEnabled(false);
    view->setWordWrap(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// Both the main Return key and the keypad Enter count as Enter.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

FlexGrid::FlexGrid(QWidget* parent)
    : QTableView(parent), m_model(new FlexGridModel(this)), m_frozen(new QTableView(this))
{
    // Starts as a 2 x 2 grid with one fixed row and one fixed column, the fixed cells in the
    // palette's button colours.
    m_model->setCols(2);
    m_model->setRows(2);
    m_model->setFixedRows(1);
    m_model->setFixedCols(1);
    m_model->setFixedColors(palette().color(QPalette::ButtonText), palette().color(QPalette::Button));
    // Both width vectors hold exactly Cols() entries. In m_colWidths, -1 means the header's
    // default width; in m_fittedWidths, kNotFitted means no fit overrides the given width.
    // columnsReshaped resizes both when the model's columns change.
    m_colWidths.assign(2, -1);
    m_fittedWidths.assign(2, kNotFitted);

    configureView(this);
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    horizontalHeader()->setDefaultSectionSize(twipsToPixels(kDefaultColWidthTwips));
    verticalHeader()->setDefaultSectionSize(defaultRowPixels());

    // The fixed rows: a second view of the same cells laid over the top of
    // the viewport, following the data horizontally and never vertically.
    configureView(m_frozen);
    // Sharing the model means any cell change shows in both views without copying.
    m_frozen->setModel(m_model);
    // The keyboard always stays with the grid; clicks on the overlay are handled by eventFilter
    // instead of by the overlay.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    // The fixed rows are drawn in the grid's own font, which is the font
    // their widths are measured in. Left to inherit it, the overlay of a grid
    // under a style sheet would draw them in the application's font.
    m_frozen->setFont(font());
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fixed rows never show a selection, even when a by-row selection spans them in the grid.
    m_frozen->setSelectionMode(QAbstractItemView::NoSelection);
    // Same default sizes in both views, so columns and rows line up across the seam.
    m_frozen->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // Routes every mouse and wheel event on the overlay through eventFilter before the overlay
    // sees it.
    m_frozen->viewport()->installEventFilter(this);
    // Puts the grid's viewport below the overlay so the fixed rows are painted over the data
    // scrolled beneath them.
    viewport()->stackUnder(m_frozen);

    // The range is copied before the value, so the overlay's setValue is not clamped by a range
    // the overlay worked out for itself. Its columns then stay exactly above the grid's.
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int value) {
        QScrollBar* bar = m_frozen->horizontalScrollBar();
        bar->setRange(horizontalScrollBar()->minimum(), horizontalScrollBar()->maximum());
        bar->setValue(value);
    });
    // Pins the overlay at its first row: anything that scrolls it vertically is undone at once, so
    // the fixed rows never move.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int value) {
        if (value != 0)
            m_frozen->verticalScrollBar()->setValue(0);
    });
    // Any change in the number of columns resizes the width vectors and reapplies every width.
    connect(m_model, &QAbstractItemModel::modelReset, this, &FlexGrid::columnsReshaped);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &FlexGrid::columnsReshaped);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, &FlexGrid::columnsReshaped);
    // Rows read as the list is scrolled are fitted as the rows bound were.
    connect(m_model, &FlexGridModel::pageRead, this, [this](int first, int last) {
        if (m_fitsToText)
            fitColumns();
        emit RowsRead(first, last);
    });
    // Queued, so TellRestNotRead runs from the event loop after the failing read has returned, not
    // in the middle of it.
    connect(m_model, &FlexGridModel::readFailed, this, &TellRestNotRead, Qt::QueuedConnection);

    // The first non-fixed cell starts out current, matching the one fixed row and one fixed column
    // set above.
    m_row = m_rowSel = 1;
    m_col = m_colSel = 1;
    // Brings widths, the view's current index and the overlay's geometry in line with the starting
    // model.
    applyColumns();
    syncView();
    updateFrozenRows();
}

FlexGrid::~FlexGrid() = default;

// Every change of the grid's shape goes through here: the views' own moves of
// their current index during the change are not the user's, so they raise no
// cell signals; afterwards the current cell is kept inside the grid.
template <class Change>
void FlexGrid::reshape(Change&& change)
{
    {
        // The rollback restores m_syncing's earlier value rather than false, so a reshape inside
        // another stays quiet until the outer one ends.
        QScopedValueRollback<bool> quiet(m_syncing, true);
        change();
    }
    // Runs after the change, so a shrink leaves the current cell and the selection corner on the
    // last row or column. For example, setRows(3) with m_row at 7 moves it to row 2.
    clampCurrent();
    syncView();
    updateFrozenRows();
}

// ---------------------------------------------------------------- dimensions

int FlexGrid::Rows() const { return m_model->rows(); }
int FlexGrid::Cols() const { return m_model->cols(); }
int FlexGrid::FixedRows() const { return m_model->fixedRows(); }
int FlexGrid::FixedCols() const { return m_model->fixedCols(); }

void FlexGrid::setRows(int rows)
{
    reshape([&] {
        m_model->setRows(rows);
        // Heights of rows at or past the new count are dropped, so rows added later start at the
        // default height. A negative count drops every height.
        m_rowHeights.erase(m_rowHeights.lower_bound(std::max(rows, 0)), m_rowHeights.end());
    });
}

void FlexGrid::setCols(int cols)
{
    reshape([&] { m_model->setCols(cols); });
}

void FlexGrid::setFixedRows(int rows)
{
    reshape([&] { m_model->setFixedRows(rows); });
    // Reapplied afterwards because the set of rows the overlay must size has changed.
    applyRows();
}

void FlexGrid::setFixedCols(int cols)
{
    reshape([&] { m_model->setFixedCols(cols); });
}

// ---------------------------------------------------------------------- text

QString FlexGrid::TextMatrix(int row, int col) const { return m_model->text(row, col); }

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    // A cell outside the grid is only warned about; the model is left untouched.
    if (!m_model->contains(row, col)) {
        qWarning("FlexGrid %s: no cell (%d, %d) in a grid of %d x %d", qPrintable(objectName()), row, col, Rows(),
                 Cols());
        return;
    }
    m_model->setValue(row, col, text);
}

QString FlexGrid::Text() const { return TextMatrix(m_row, m_col); }
void FlexGrid::setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

void FlexGrid::setFormatString(const QString& format)
{
    m_formatString = format;
    // Parsed once, outside reshape, and used both for the column count and for the header and
    // alignment of each column.
    const GridFormat parsed = parseFormatString(format);
    reshape([&] {
        // A format with no columns keeps the grid's current column count.
        if (!parsed.columns.empty())
            m_model->setCols(int(parsed.columns.size()));
        // Row 0 holds the headers, so at least one fixed row is needed to show them.
        if (m_model->fixedRows() < 1)
            m_model->setFixedRows(1);
        for (int c = 0; c < int(parsed.columns.size()); ++c) {
            const FormatColumn& column = parsed.columns[size_t(c)];
            // A column with no alignment in the format gets General, applied to its data cells and
            // its fixed cell alike.
            const FlexAlignment alignment = column.alignment.value_or(FlexAlignment::General);
            m_model->setValue(0, c, column.header);
            m_model->setColAlignment(c, alignment);
            m_model->setFixedAlignment(c, alignment);
        }
        // Row headers go down column 0 starting at row 1. Three headers, for example, need 4 rows;
        // the grid grows to that count but never shrinks here.
        if (!parsed.rowHeaders.isEmpty() && m_model->cols() > 0) {
            const int needed = int(parsed.rowHeaders.size()) + 1;
            if (m_model->rows() < needed)
                m_model->setRows(needed);
            if (m_model->fixedCols() < 1)
                m_model->setFixedCols(1);
            for (int i = 0; i < parsed.rowHeaders.size(); ++i)
                m_model->setValue(i + 1, 0, parsed.rowHeaders[i]);
        }
    });
    // Fixed rows may have been added, so every row is laid out again.
    applyRows();
}

void FlexGrid::Clear() { m_model->clear(); }

// Keeps only the fixed rows, dropping every data row along with its height.
void FlexGrid::clearRows() { setRows(FixedRows()); }

void FlexGrid::AddItem(const QString& item, int index)
{
    // An index below 0 or past the last row appends the item at the end.
    if (index < 0 || index > Rows())
        index = Rows();
    reshape([&] {
        // Tab characters in the item separate the new row's cells.
        m_model->insertRow(index, item.split(QLatin1Char('\t')));
        std::map<int, int> shifted;
        // Heights move with their rows. With heights at rows 2 and 5, inserting at 3 leaves them
        // at 2 and 6.
        for (const auto& [row, twips] : m_rowHeights)
            shifted[row >= index ? row + 1 : row] = twips;
        m_rowHeights.swap(shifted);
    });
    applyRows();
}

void FlexGrid::RemoveItem(int row)
{
    // A row outside the grid is ignored and nothing is emitted.
    if (row < 0 || row >= Rows())
        return;
    reshape([&] {
        m_model->removeRow(row);
        std::map<int, int> shifted;
        // The removed row's height is dropped and later rows move up. With heights at 2 and 5,
        // removing row 2 leaves a single height at 4.
        for (const auto& [r, twips] : m_rowHeights)
            if (r != row)
                shifted[r > row ? r - 1 : r] = twips;
        m_rowHeights.swap(shifted);
    });
    applyRows();
}

// ------------------------------------------------------------------- binding

void FlexGrid::bindWith(const std::function<void()>& bind)
{
    reshape([&] {
        bind();
        // Bound rows are new data, so only the fixed rows keep their heights.
        m_rowHeights.erase(m_rowHeights.lower_bound(m_model->fixedRows()), m_rowHeights.end());
        // The current cell goes to the first data cell, or to the last cell when there are none.
        // With one fixed row and one row in all, min(1, 0) gives row 0.
        m_row = m_rowSel = std::min(FixedRows(), std::max(Rows() - 1, 0));
        m_col = m_colSel = std::min(FixedCols(), std::max(Cols() - 1, 0));
    });
    applyRows();
}

void FlexGrid::bindRows(const QStringList& headers, std::vector<std::vector<QVariant>>&& rows, bool withFixedColumn)
{
    bindWith([&] { m_model->bind(headers, std::move(rows), withFixedColumn); });
}

void FlexGrid::bindRows(std::unique_ptr<platform::RowSource> source, bool withFixedColumn)
{
    bindWith([&] { m_model->bind(std::move(source), withFixedColumn); });
}

bool FlexGrid::fetchTo(int row)
{
    return m_model->fetchTo(row + 1);
}


void FlexGrid::bindRows(platform::RowSet&& rows, bool withFixedColumn)
{
    // The headers are copied first; the rows are then moved on to the model rather than copied.
    const QStringList headers = rows.columns();
    bindRows(headers, std::move(rows.rows()), withFixedColumn);
}

void FlexGrid::bindRows(const platform::RowSet& rows, bool withFixedColumn)
{
    // The source is const, so its rows are copied before being handed to the model.
    auto copy = rows.rows();
    bindRows(rows.columns(), std::move(copy), withFixedColumn);
}

// ----------------------------------------------------- current cell, selection

void FlexGrid::clampCurrent()
{
    // An empty grid clamps to (0, 0), a cell that does not exist; applySelection then clears the
    // selection instead of selecting it.
    const int lastRow = std::max(Rows() - 1, 0);
    const int lastCol = std::max(Cols() - 1, 0);
    m_row = std::clamp(m_row, 0, lastRow);
    m_col = std::clamp(m_col, 0, lastCol);
    m_rowSel = std::clamp(m_rowSel, 0, lastRow);
    m_colSel = std::clamp(m_colSel, 0, lastCol);
}

// NoUpdate moves only the view's current index, and applySelection then sets the selection.
// m_syncing keeps currentChanged from treating this move as the user's.
void FlexGrid::syncView()
{
    QScopedValueRollback<bool> quiet(m_syncing, true);
    selectionModel()->setCurrentIndex(m_model->index(m_row, m_col), QItemSelectionModel::NoUpdate);
    applySelection();
}

void FlexGrid::applySelection()
{
    // With no current cell, as in an empty grid, nothing is selected.
    if (!m_model->contains(m_row, m_col)) {
        selectionModel()->clearSelection();
        return;
    }
    const bool byRow = selectionByRow();
    const int top = std::min(m_row, m_rowSel);
    const int bottom = std::max(m_row, m_rowSel);
    // A by-row selection always spans every column. With m_row 5 and m_rowSel 2, rows 2 to 5 are
    // selected.
    const int left = byRow ? 0 : std::min(m_col, m_colSel);
    const int right = byRow ? Cols() - 1 : std::max(m_col, m_colSel);
    // A rebind that keeps the current cell keeps the selection too; selecting
    // it again would cost more than looking.
    const QItemSelection shown = selectionModel()->selection();
    // The selection is left alone when it is already exactly this one rectangle.
    if (shown.size() == 1 && shown.front().top() == top && shown.front().left() == left &&
        shown.front().bottom() == bottom && shown.front().right() == right)
        return;
    selectionModel()->select(QItemSelection(m_model->index(top, left), m_model->index(bottom, right)),
                             QItemSelectionModel::ClearAndSelect);
}

// LeaveCell fires before the move; EnterCell and RowColChange fire after it, then SelChange.
// SelChange also fires when only the selection corner collapses back onto an unchanged current
// cell.
void FlexGrid::moveCurrent(int row, int col, bool notify)
{
    const bool moved = row != m_row || col != m_col;
    const bool selectionMoved = moved || m_rowSel != row || m_colSel != col;
    if (moved && notify)
        emit LeaveCell();
    m_row = m_rowSel = row;
    m_col = m_colSel = col;
    syncView();
    if (moved && notify) {
        emit EnterCell();
        emit RowColChange();
    }
    if (selectionMoved && notify)
        emit SelChange();
}

// Moves made by the view itself, such as clicks and arrow keys, reach the grid here. Moves made
// during syncView or reshape are skipped by m_syncing, and an invalid index is ignored.
void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    if (current.row() != m_row || current.column() != m_col)
        moveCurrent(current.row(), current.column(), true);
}

void FlexGrid::setRow(int row)
{
    if (row < 0 || row >= Rows()) {
        qWarning("FlexGrid %s: no row %d in a grid of %d rows", qPrintable(objectName()), row, Rows());
        return;
    }
    // Keeps the current column and collapses the selection onto the new cell.
    moveCurrent(row, m_col, true);
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols()) {
        qWarning("FlexGrid %s: no column %d in a grid of %d columns", qPrintable(objectName()), col, Cols());
        return;
    }
    moveCurrent(m_row, col, true);
}

void FlexGrid::setRowSel(int row)
{
    // An out-of-range or unchanged corner is ignored silently, with no warning and no SelChange.
    if (row < 0 || row >= Rows() || row == m_rowSel)
        return;
    m_rowSel = row;
    applySelection();
    emit SelChange();
}

void FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= Cols() || col == m_colSel)
        return;
    m_colSel = col;
    applySelection();
    emit SelChange();
}

bool FlexGrid::selectionByRow() const { return selectionBehavior() == QAbstractItemView::SelectRows; }

void FlexGrid::setSelectionByRow(bool byRow)
{
    // The selection is reapplied at once so it widens to whole rows, or narrows back to its
    // rectangle.
    setSelectionBehavior(byRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    applySelection();
}

// The overlay's height in pixels: the sum of the fixed rows' heights.
int FlexGrid::frozenHeight() const
{
    int height = 0;
    for (int r = 0; r < FixedRows(); ++r)
        height += rowHeight(r);
    return height;
}

// The first data row visible below the overlay. rowAt gives -1 below the last row, and that case
// falls back to the first data row, or to the last row when there are no data rows.
int FlexGrid::TopRow() const
{
    const int row = rowAt(frozenHeight());
    if (row < 0)
        return std::min(FixedRows(), std::max(Rows() - 1, 0));
    return std::max(row, FixedRows());
}

void FlexGrid::setTopRow(int row)
{
    if (row < 0 || row >= Rows())
        return;
    // Brought up to date first, so the scroll range covers rows added since the last layout.
    updateGeometries();
    // Puts the row's top just under the overlay. A row at 200 pixels under a 20-pixel overlay
    // gives a value of 180, and a value below 0 is clamped to 0.
    verticalScrollBar()->setValue(std::max(verticalHeader()->sectionPosition(row) - frozenHeight(), 0));
}

void FlexGrid::ensureVisible(int row)
{
    if (row < 0 || row >= Rows())
        return;
    // Aims at the current column, or at the first visible column when that one is hidden; the loop
    // stops at the last column if all are hidden.
    int col = std::clamp(m_col, 0, std::max(Cols() - 1, 0));
    for (int c = 0; isColumnHidden(col) && c < Cols(); ++c)
        col = c;
    updateGeometries();
    scrollTo(m_model->index(row, col), EnsureVisible);
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The view's own scroll can leave the row under the fixed rows, so it is corrected afterwards.
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || index.row() < FixedRows())
        return;
    const int covered = frozenHeight();
    const int top = rowViewportPosition(index.row());
    // Scrolls up by the covered part. A row whose top is at 5 pixels under a 20-pixel overlay
    // scrolls back by 15 pixels.
    if (top < covered)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (covered - top));
}

// -------------------------------------------------------------------- layout

int FlexGrid::defaultRowPixels() const
{
    // A 16-pixel font height, for example, asks for at least 20 pixels.
    return std::max(twipsToPixels(kDefaultRowHeightTwips), fontMetrics().height() + 4);
}

int FlexGrid::ColWidth(int col) const
{
    // The width in effect, fitted or given. GivenColWidth reports only the given width. A default
    // width is reported as the header's default in twips.
    return col < 0 || col >= Cols() ? 0 : twipsOrDefault(widthTwips(col));
}

int FlexGrid::GivenColWidth(int col) const
{
    return col < 0 || col >= Cols() ? 0 : twipsOrDefault(m_colWidths[size_t(col)]);
}

int FlexGrid::twipsOrDefault(int twips) const
{
    return twips < 0 ? pixelsToTwips(horizontalHeader()->defaultSectionSize()) : twips;
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols())
        return;
    // Anything below -1 means the default. Setting a width drops any fitted width, and a width of
    // 0 hides the column in both views.
    m_colWidths[size_t(col)] = std::max(twips, -1);
    m_fittedWidths[size_t(col)] = kNotFitted;
    applyColumn(col);
    updateFrozenRows();
}

int FlexGrid::TextWidth(int col) const
{
    if (col < 0 || col >= Cols())
        return 0;
    // Rounded up, so the twips convert back to at least the measured pixels.
    return pixelsToTwipsAtLeast(textPixels(col));
}

int FlexGrid::widestText(int col, int from) const
{
    QFont boldFont = font();
    boldFont.setBold(true);
    // Bold cells are measured in a bold copy of the grid's font, since they take more room.
    WidestText plain(font()), bold(boldFont);
    for (int r = from; r < Rows(); ++r) {
        // Bold as the model gives it to the view: a bold cell, or a fixed one
        // when the fixed cells are bold.
        const bool isBold = m_model->fontBold(r, col) || (m_model->fixedFontBold() && m_model->isFixed(r, col));
        (isBold ? bold : plain).add(ShownStart(m_model->text(r, col)));
    }
    return std::max(plain.pixels(), bold.pixels());
}

int FlexGrid::textPixels(int col) const
{
    // Any model change since the last measure clears every cached width.
    if (m_measuredRevision != m_model->revision()) {
        m_measured.clear();
        m_measuredRevision = m_model->revision();
    }
    m_measured.resize(size_t(Cols()));
    Measured& measured = m_measured[size_t(col)];
    // Fewer rows than were measured means rows were removed, so the column is measured again from
    // scratch. Otherwise only the appended rows are measured: 100 rows measured and 150 now
    // measures rows 100 to 149 and keeps the larger width.
    if (measured.rows > Rows())
        measured = {};
    if (measured.rows < Rows()) {
        measured.pixels = std::max(measured.pixels, widestText(col, measured.rows));
        measured.rows = Rows();
    }
    const int widest = measured.pixels;
    if (widest == 0)
        return 0;
    // The item view draws the text inside a margin on either side, and the
    // grid line takes the cell's last pixel.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // With a margin of 3 and the grid shown, for example, 80 pixels of text need 80 + 6 + 1 + 1 =
    // 88.
    return widest + 2 * margin + (showGrid() ? 1 : 0) + 1;
}

int FlexGrid::pixelsToTwipsAtLeast(int px)
{
    int twips = pixelsToTwips(px);
    // Converting pixels to twips can fall short, so the twips are raised one at a time until they
    // cover the pixels again.
    while (twipsToPixels(twips) < px)
        ++twips;
    return twips;
}

void FlexGrid::FitColumnsToText()
{
    // Once set, the fit is also redone on each resize and after each page of rows read; nothing
    // here turns it off.
    m_fitsToText = true;
    fitColumns();
}

void FlexGrid::fitColumns()
{
    // From the widths the window gave, not from an earlier fit's: a grid
    // grown since gives its columns their room back.
    const int cols = Cols();
    std::vector<int> designed(size_t(cols), 0), width(size_t(cols), 0), needed(size_t(cols), 0);
    for (int c = 0; c < cols; ++c) {
        const int given = m_colWidths[size_t(c)];
        designed[size_t(c)] = given < 0 ? horizontalHeader()->defaultSectionSize() : twipsToPixels(given);
        // A hidden column, with no width, is not measured and stays hidden.
        if (designed[size_t(c)] <= 0)
            continue;
        needed[size_t(c)] = textPixels(c);
        // A column is never made narrower than its given width.
        width[size_t(c)] = std::max(designed[size_t(c)], needed[size_t(c)]);
    }
    // The room inside the frame, less a vertical scroll bar the rows need.
    int room = contentsRect().width();
    if (verticalHeader()->length() > contentsRect().height())
        room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // ShareColumnRoom receives the widths, needs and room, and the loop below uses the widths it
    // leaves in `width`.
    ShareColumnRoom(width, needed, room);
    for (int c = 0; c < cols; ++c) {
        if (width[size_t(c)] <= 0)
            continue;
        // A column at the width it was given keeps the twips it was given.
        const int fitted = width[size_t(c)] == designed[size_t(c)] ? kNotFitted : pixelsToTwipsAtLeast(width[size_t(c)]);
        // Only a column whose fitted width changed is reapplied.
        if (fitted != m_fittedWidths[size_t(c)]) {
            m_fittedWidths[size_t(c)] = fitted;
            applyColumn(c);
        }
    }
    updateFrozenRows();
}

int FlexGrid::widthTwips(int col) const
{
    const int fitted = m_fittedWidths[size_t(col)];
    return fitted != kNotFitted ? fitted : m_colWidths[size_t(col)];
}

void FlexGrid::applyColumn(int col)
{
    // A fitted width takes precedence over the given width.
    const int twips = widthTwips(col);
    const int px = twips < 0 ? horizontalHeader()->defaultSectionSize() : twipsToPixels(twips);
    for (QTableView* view : {static_cast<QTableView*>(this), m_frozen}) {
        // Zero or negative pixels hide the column in both views, rather than giving it a width of
        // 0.
        view->setColumnHidden(col, px <= 0);
        if (px > 0)
            view->setColumnWidth(col, px);
    }
}

void FlexGrid::applyColumns()
{
    for (int c = 0; c < Cols(); ++c)
        applyColumn(c);
}

void FlexGrid::columnsReshaped()
{
    // New columns start at the default width with no fit; the vectors lose entries from the end
    // when the model has fewer columns.
    m_colWidths.resize(size_t(Cols()), -1);
    m_fittedWidths.resize(size_t(Cols()), kNotFitted);
    applyColumns();
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows())
        return 0;
    const auto it = m_rowHeights.find(row);
    // A row with no height of its own reports the default section size in twips.
    return it != m_rowHeights.end() ? it->second : pixelsToTwips(verticalHeader()->defaultSectionSize());
}

void FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= Rows())
        return;
    // A negative height removes the row's own height, restoring the default.
    if (twips < 0)
        m_rowHeights.erase(row);
    else
        m_rowHeights[row] = twips;
    applyRow(row);
    updateFrozenRows();
}

void FlexGrid::applyRow(int row)
{
    const auto it = m_rowHeights.find(row);
    const int px = it != m_rowHeights.end() ? twipsToPixels(it->second) : verticalHeader()->defaultSectionSize();
    setRowHidden(row, px <= 0);
    if (px > 0)
        QTableView::setRowHeight(row, px);
    // Fixed rows are also sized in the overlay, so the overlay's rows cover the grid's rows
    // exactly.
    if (row < FixedRows()) {
        m_frozen->setRowHidden(row, px <= 0);
        if (px > 0)
            m_frozen->setRowHeight(row, px);
    }
}

// Rows keep their heights through inserts and removals, but a reset or a
// change of the fixed rows needs them laid out again.
void FlexGrid::applyRows()
{
    // Fixed rows are applied even without a height of their own, because the overlay needs the
    // default height too; data rows only when they have their own height.
    for (int r = 0; r < FixedRows(); ++r)
        applyRow(r);
    for (const auto& [row, twips] : m_rowHeights)
        if (row >= FixedRows() && row < Rows())
            applyRow(row);
    updateFrozenRows();
}

FlexAlignment FlexGrid::ColAlignment(int col) const { return m_model->colAlignment(col); }
void FlexGrid::setColAlignment(int col, FlexAlignment alignment) { m_model->setColAlignment(col, alignment); }
FlexAlignment FlexGrid::FixedAlignment(int col) const { return m_model->fixedAlignment(col); }
void FlexGrid::setFixedAlignment(int col, FlexAlignment alignment) { m_model->setFixedAlignment(col, alignment); }

void FlexGrid::updateFrozenRows()
{
    const int height = frozenHeight();
    const QRect area = viewport()->geometry();
    // Laid over the viewport's top, never taller than the viewport.
    m_frozen->setGeometry(area.x(), area.y(), area.width(), std::min(height, area.height()));
    // Hidden when no fixed row has any height.
    m_frozen->setVisible(height > 0);
    QScrollBar* bar = m_frozen->horizontalScrollBar();
    bar->setRange(horizontalScrollBar()->minimum(), horizontalScrollBar()->maximum());
    bar->setValue(horizontalScrollBar()->value());
}

void FlexGrid::updateGeometries()
{
    // The base class may add or remove scroll bars and resize the viewport, so the overlay is
    // placed again afterwards.
    QTableView::updateGeometries();
    updateFrozenRows();
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // Room changes with the size, so a grid fitted to text shares its columns out again.
    if (m_fitsToText)
        fitColumns();
    updateFrozenRows();
}

void FlexGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Cached widths were measured in the old font.
        m_measured.clear();
        // The overlay is given the font explicitly, as in the constructor.
        m_frozen->setFont(font());
        verticalHeader()->setDefaultSectionSize(defaultRowPixels());
        m_frozen->verticalHeader()->setDefaultSectionSize(defaultRowPixels());
        applyRows();
    }
}

// ---------------------------------------------------------------- formatting

QColor FlexGrid::CellBackColor() const { return m_model->backColor(m_row, m_col); }
void FlexGrid::setCellBackColor(const QColor& color) { m_model->setBackColor(m_row, m_col, color); }
QColor FlexGrid::CellForeColor() const { return m_model->foreColor(m_row, m_col); }
void FlexGrid::setCellForeColor(const QColor& color) { m_model->setForeColor(m_row, m_col, color); }
bool FlexGrid::CellFontBold() const { return m_model->fontBold(m_row, m_col); }
void FlexGrid::setCellFontBold(bool bold) { m_model->setFontBold(m_row, m_col, bold); }

QColor FlexGrid::cellBackColor(int row, int col) const { return m_model->backColor(row, col); }
void FlexGrid::setCellBackColor(int row, int col, const QColor& color) { m_model->setBackColor(row, col, color); }
QColor FlexGrid::cellForeColor(int row, int col) const { return m_model->foreColor(row, col); }
void FlexGrid::setCellForeColor(int row, int col, const QColor& color) { m_model->setForeColor(row, col, color); }
bool FlexGrid::cellFontBold(int row, int col) const { return m_model->fontBold(row, col); }
void FlexGrid::setCellFontBold(int row, int col, bool bold) { m_model->setFontBold(row, col, bold); }

void FlexGrid::setRowColors(int row, const QColor& fore, const QColor& back) { m_model->setRowColors(row, fore, back); }

QColor FlexGrid::BackColorFixed() const { return m_model->fixedBackColor(); }
void FlexGrid::setBackColorFixed(const QColor& color) { m_model->setFixedColors(m_model->fixedForeColor(), color); }
bool FlexGrid::fixedFontBold() const { return m_model->fixedFontBold(); }
void FlexGrid::setFixedFontBold(bool bold) { m_model->setFixedFontBold(bold); }

QRect FlexGrid::cellRect(int row, int col) const
{
    if (!m_model->contains(row, col))
        return {};
    // visualRect is in viewport coordinates; adding the viewport's position gives grid
    // coordinates. A cell with no visible area gives an empty rect.
    const QRect rect = visualRect(m_model->index(row, col));
    return rect.isEmpty() ? QRect() : rect.translated(viewport()->pos());
}

// The current cell's place in twips; each is 0 when the cell cannot be seen.
int FlexGrid::CellLeft() const { return pixelsToTwips(cellRect(m_row, m_col).x()); }
int FlexGrid::CellTop() const { return pixelsToTwips(cellRect(m_row, m_col).y()); }
int FlexGrid::CellWidth() const { return pixelsToTwips(cellRect(m_row, m_col).width()); }
int FlexGrid::CellHeight() const { return pixelsToTwips(cellRect(m_row, m_col).height()); }

void FlexGrid::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    // holdChanges is switched on the model along with the drawing.
    m_model->holdChanges(!on);
    // Only the cell areas stop drawing: nothing else in the grid shows the
    // cells, and each widget switched walks all of its children.
    m_frozen->viewport()->setUpdatesEnabled(on);
    viewport()->setUpdatesEnabled(on);  // switched on, it repaints itself
}

// --------------------------------------------------------------------- input

QPoint FlexGrid::trackMouse(const QMouseEvent* event, const QTableView* view)
{
    // Records the cell under the pointer (-1 outside any cell) and returns the point in grid
    // coordinates, so clicks on either view report positions alike.
    const QPoint pos = event->position().toPoint();
    m_mouseRow = view->rowAt(pos.y());
    m_mouseCol = view->columnAt(pos.x());
    return view->viewport()->mapTo(this, pos);
}

void FlexGrid::notifyRelease(const QMouseEvent* event, QPoint pos)
{
    emit MouseUp(event->button(), event->modifiers(), pos);
    // The release that ends a double click is no second click.
    if (event->button() == Qt::LeftButton && !m_afterDoubleClick)
        emit Click();
    m_afterDoubleClick = false;
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = trackMouse(event, this);
    m_afterDoubleClick = false;
    // Only the left button moves the current cell.
    if (event->button() == Qt::LeftButton) {
        // The base class moves the current cell, which reaches the grid through currentChanged.
        // The grid's rectangle is then reimposed over whatever the view selected.
        QTableView::mousePressEvent(event);
        applySelection();
    } else {
        // Other buttons take focus, but the view never sees them, so the current cell stays where
        // it is.
        setFocus(Qt::MouseFocusReason);
        event->accept();
    }
    emit MouseDown(event->button(), event->modifiers(), pos);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = trackMouse(event, this);
    if (event->button() == Qt::LeftButton) {
        // Only the left button goes to the view, matching the press.
        QTableView::mouseReleaseEvent(event);
        applySelection();
    }
    notifyRelease(event, pos);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    trackMouse(event, this);
    // Other buttons' double clicks are swallowed without a DblClick.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    // Set after the base class runs, so the release that follows emits MouseUp but not Click.
    m_afterDoubleClick = true;
    emit DblClick();
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other object get the base class's handling.
    if (watched != m_frozen->viewport())
        return QTableView::eventFilter(watched, event);
    // The fixed rows take clicks for the grid: the current cell stays.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Swallowed before the overlay sees it, so its current index never changes. The grid takes
        // focus and reports MouseDown, as it does for a click elsewhere.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = trackMouse(mouse, m_frozen);
        m_afterDoubleClick = false;
        setFocus(Qt::MouseFocusReason);
        emit MouseDown(mouse->button(), mouse->modifiers(), pos);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        notifyRelease(mouse, trackMouse(mouse, m_frozen));
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        trackMouse(mouse, m_frozen);
        if (mouse->button() == Qt::LeftButton) {
            m_afterDoubleClick = true;
            emit DblClick();
        }
        return true;
    }
    // Moves are swallowed, so the overlay never drag-selects.
    case QEvent::MouseMove:
        return true;
    case QEvent::Wheel:
        // Wheel turns over the fixed rows scroll the data underneath.
        QCoreApplication::sendEvent(viewport(), event);
        return true;
    // Every other event reaches the overlay as usual.
    default:
        return false;
    }
}

bool FlexGrid::keysHeard() const
{
    // True when something is connected to KeyDown or KeyPress.
    return isSignalConnected(QMetaMethod::fromSignal(&FlexGrid::KeyDown))
           || isSignalConnected(QMetaMethod::fromSignal(&FlexGrid::KeyPress));
}

bool FlexGrid::actsOn(const QKeyEvent& key) const
{
    // Enter, Space and Delete each map to their own GridKey. Backspace or a key that types a
    // printable character counts as Typed; any other key is never acted on.
    if (isEnter(key.key()))
        return actsOn(GridKey::Enter);
    if (key.key() == Qt::Key_Space)
        return actsOn(GridKey::Space);
    if (key.key() == Qt::Key_Delete)
        return actsOn(GridKey::Delete);
    const QString text = key.text();
    const bool types = key.key() == Qt::Key_Backspace || (!text.isEmpty() && text.front().isPrint());
    return types && actsOn(GridKey::Typed);
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    // Esc is the window's own key (a dialog cancels on it), never a key for
    // its handlers to act on the row with first: a list that picks its row
    // at any key would pick it and then be cancelled.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    // Asked before the window hears the key: its handler may close the
    // window.
    const bool enterIsTheWindows = isEnter(event->key()) && actsOn(GridKey::Enter);
    // KeyDown fires for every key but Esc. KeyPress fires only for a key that types text, and
    // carries its first character's code.
    emit KeyDown(event->key(), event->modifiers());
    const QString text = event->text();
    if (!text.isEmpty())
        emit KeyPress(text.front().unicode(), text);
    // Movement keys and Copy get the view's own handling; movement reaches the grid through
    // currentChanged.
    if (MovesAlong(event->key()) || event->matches(QKeySequence::Copy)) {
        QTableView::keyPressEvent(event);
        return;
    }
    // No typing into the grid and no search by typed letters. Enter heard by
    // the window was its act and ends here: passed on, the window's default
    // button would act on it a second time. The function keys and an Enter
    // nobody heard go on to the window.
    if ((!text.isEmpty() && text.front().isPrint()) || enterIsTheWindows)
        event->accept();
    else
        event->ignore();
}

} // namespace platform::ui
