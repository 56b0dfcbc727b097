/*
 * Holds the grid's cells as a table model. Each row has a vector of values, a shift counting
 * leading columns held implicitly empty, and lazily sized cell styles; each column has its
 * alignments. FlexGrid changes it through the setters, each of which tells the views through the
 * matching begin/end calls or dataChanged, and holdChanges gathers dataChanged into one
 * whole-table change. Bound rows may come from a RowSource a page at a time: the views call
 * canFetchMore and fetchMore at the end of the rows, and readPage appends. Every change made here
 * bumps m_revision except the rows readPage appends.
 */
#include "platform/ui/FlexGridModel.h"

#include "platform/data/RowSet.h"

#include <QBrush>
#include <QFont>

#include <algorithm>

namespace platform::ui {

namespace {

// One shared empty value, so value() can return a reference for cells that hold nothing.
const QVariant& nullValue()
{
    static const QVariant v;
    return v;
}

// Decides right alignment for General columns: a numeric type, or a string that, trimmed, parses
// whole as a double (" 12.5 " yes, "12 kg" and "" no).
bool looksNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    case QMetaType::QString: {
        // No number is written in more characters (a remark may hold millions).
        constexpr qsizetype kLongestNumber = 64;
        // Checked on the stored string before toString and trimmed copy it, so a long text costs
        // no copy.
        if (static_cast<const QString*>(v.constData())->size() > kLongestNumber)
            return false;
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return false;
        bool ok = false;
        s.toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

// An explicit alignment wins; General puts numbers right and everything else left.
Qt::Alignment horizontal(FlexAlignment a, bool numeric)
{
    switch (a) {
    case FlexAlignment::Left:
        return Qt::AlignLeft;
    case FlexAlignment::Centre:
        return Qt::AlignHCenter;
    case FlexAlignment::Right:
        return Qt::AlignRight;
    case FlexAlignment::General:
        break;
    }
    return numeric ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int FlexGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows(); }

int FlexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cols; }

// Reads through the row's shift: with shift 1 and stored {a, b}, column 0 reads null, column 1 a,
// column 2 b and column 3 null, since a row may store fewer cells than there are columns.
const QVariant& FlexGridModel::value(int row, int col) const
{
    if (!contains(row, col))
        return nullValue();
    const int shift = m_shift[size_t(row)];
    if (col < shift)
        return nullValue();
    const auto& cells = m_cells[size_t(row)];
    const size_t at = size_t(col - shift);
    return at < cells.size() ? cells[at] : nullValue();
}

// Makes the row's stored cells start at column 0 before a write by column index: shift 1 and {a,
// b} become {null, a, b}.
void FlexGridModel::unshift(int row)
{
    auto& shift = m_shift[size_t(row)];
    if (shift == 0)
        return;
    auto& cells = m_cells[size_t(row)];
    cells.insert(cells.begin(), size_t(shift), QVariant());
    shift = 0;
}

QString FlexGridModel::text(int row, int col) const { return platform::RowSet::toText(value(row, col)); }

// A row never styled has no styles, and null here means the defaults.
const FlexGridModel::CellStyle* FlexGridModel::styleAt(int row, int col) const
{
    if (!contains(row, col))
        return nullptr;
    const auto& styles = m_styles[size_t(row)];
    return size_t(col) < styles.size() ? &styles[size_t(col)] : nullptr;
}

// Grows the row's styles to the full column count on the first write, so every column in range can
// be addressed afterwards.
FlexGridModel::CellStyle* FlexGridModel::styleFor(int row, int col)
{
    if (!contains(row, col))
        return nullptr;
    auto& styles = m_styles[size_t(row)];
    if (styles.size() < size_t(m_cols))
        styles.resize(size_t(m_cols));
    return &styles[size_t(col)];
}

// Indexes m_columns unchecked, so the caller passes a column inside the grid, as data() does after
// contains(). Fixed cells take the column's fixed alignment; only General looks at the value.
Qt::Alignment FlexGridModel::alignmentOf(int row, int col) const
{
    const ColumnFormat& format = m_columns[size_t(col)];
    const FlexAlignment a = isFixed(row, col) ? format.fixed : format.data;
    const bool numeric = a == FlexAlignment::General && looksNumeric(value(row, col));
    return horizontal(a, numeric) | Qt::AlignVCenter;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    const int col = index.column();
    if (!index.isValid() || !contains(row, col))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(row, col);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(row, col));
    // A data cell without a colour returns nothing, leaving the view's own background and
    // selection colours.
    case Qt::BackgroundRole: {
        const CellStyle* s = styleAt(row, col);
        if (s && s->back.isValid())
            return QBrush(s->back);
        return isFixed(row, col) ? QVariant(QBrush(m_fixedBack)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const CellStyle* s = styleAt(row, col);
        if (s && s->fore.isValid())
            return QBrush(s->fore);
        // Fixed cells are disabled items; naming their colour keeps them
        // from being drawn greyed.
        return isFixed(row, col) ? QVariant(QBrush(m_fixedFore)) : QVariant();
    }
    // A bold cell returns a default font with bold set.
    case Qt::FontRole: {
        const CellStyle* s = styleAt(row, col);
        if ((s && s->bold) || (m_fixedBold && isFixed(row, col))) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    default:
        return {};
    }
}

// Fixed cells get no flags, so the view does not select them and header cells stay out of any
// selection.
Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || isFixed(index.row(), index.column()))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Resizes the three parallel row vectors together; callers wrap it in the begin/end row calls. New
// rows hold no cells, shift 0 and no styles.
void FlexGridModel::setRowCount(int rows)
{
    ++m_revision;
    m_cells.resize(size_t(rows));
    m_shift.resize(size_t(rows));
    m_styles.resize(size_t(rows));
}

// Any change of count drops a source being read, since the rows no longer follow it. Shrinking
// below FixedRows lowers FixedRows too.
void FlexGridModel::setRows(int n)
{
    n = std::max(n, 0);
    const int old = rows();
    if (n != old)
        stopReading();
    if (n > old) {
        beginInsertRows({}, old, n - 1);
        setRowCount(n);
        endInsertRows();
    } else if (n < old) {
        beginRemoveRows({}, n, old - 1);
        setRowCount(n);
        endRemoveRows();
    }
    if (m_fixedRows > n)
        setFixedRows(n);
}

// Growing only adds column formats: rows keep their stored cells and read null beyond them.
// Shrinking cuts each row to the cells still shown, counting its shift: with n 3 and shift 1, two
// stored cells stay.
void FlexGridModel::setCols(int n)
{
    ++m_revision;
    n = std::max(n, 0);
    const int old = m_cols;
    if (n > old) {
        beginInsertColumns({}, old, n - 1);
        m_cols = n;
        m_columns.resize(size_t(n));
        endInsertColumns();
    } else if (n < old) {
        beginRemoveColumns({}, n, old - 1);
        m_cols = n;
        m_columns.resize(size_t(n));
        for (size_t r = 0; r < m_cells.size(); ++r) {
            const size_t kept = size_t(std::max(n - m_shift[r], 0));
            if (m_cells[r].size() > kept)
                m_cells[r].resize(kept);
        }
        for (auto& styles : m_styles)
            if (styles.size() > size_t(n))
                styles.resize(size_t(n));
        endRemoveColumns();
    }
    if (m_fixedCols > n)
        setFixedCols(n);
}

// Growing beyond the rows adds empty rows first, which also ends any reading. Every cell is then
// announced, since which cells are fixed, and so their colours, flags and alignments, has moved.
void FlexGridModel::setFixedRows(int n)
{
    n = std::max(n, 0);
    if (n > rows())
        setRows(n);
    if (n == m_fixedRows)
        return;
    m_fixedRows = n;
    allChanged();
}

// As setFixedRows, for columns.
void FlexGridModel::setFixedCols(int n)
{
    n = std::max(n, 0);
    if (n > m_cols)
        setCols(n);
    if (n == m_fixedCols)
        return;
    m_fixedCols = n;
    allChanged();
}

// The revision moves even for an empty range or while held, so anything keyed on it sees every
// edit. While held nothing is emitted; holdChanges emits once on release.
void FlexGridModel::changed(int top, int left, int bottom, int right, const QList<int>& roles)
{
    ++m_revision;
    if (top > bottom || left > right)
        return;
    if (m_held) {
        m_changedWhileHeld = true;
        return;
    }
    emit dataChanged(index(top, left), index(bottom, right), roles);
}

void FlexGridModel::cellChanged(int row, int col) { changed(row, col, row, col); }

// With no rows or no columns the range is empty and nothing is emitted.
void FlexGridModel::allChanged() { changed(0, 0, rows() - 1, m_cols - 1); }

// Releasing after held changes emits one whole-table change in place of each one made.
void FlexGridModel::holdChanges(bool hold)
{
    m_held = hold;
    if (!hold && m_changedWhileHeld) {
        m_changedWhileHeld = false;
        allChanged();
    }
}

// Writes outside contains() are ignored. A short row grows to the full column count so that col
// can be addressed.
void FlexGridModel::setValue(int row, int col, const QVariant& v)
{
    if (!contains(row, col))
        return;
    unshift(row);
    auto& cells = m_cells[size_t(row)];
    if (cells.size() <= size_t(col))
        cells.resize(size_t(m_cols));
    cells[size_t(col)] = v;
    cellChanged(row, col);
}

// The row is clamped into [0, rows()], so an index past the end appends. Texts beyond the column
// count are dropped, and missing ones read null.
void FlexGridModel::insertRow(int row, const QStringList& cells)
{
    row = std::clamp(row, 0, rows());
    stopReading();
    ++m_revision;
    std::vector<QVariant> values;
    values.reserve(size_t(m_cols));
    for (int c = 0; c < m_cols && c < cells.size(); ++c)
        values.emplace_back(cells[c]);
    beginInsertRows({}, row, row);
    m_cells.insert(m_cells.begin() + row, std::move(values));
    m_shift.insert(m_shift.begin() + row, 0);
    m_styles.insert(m_styles.begin() + row, std::vector<CellStyle>{});
    endInsertRows();
}

// An index out of range is ignored; removing into the fixed rows lowers FixedRows with it.
void FlexGridModel::removeRow(int row)
{
    if (row < 0 || row >= rows())
        return;
    stopReading();
    ++m_revision;
    beginRemoveRows({}, row, row);
    m_cells.erase(m_cells.begin() + row);
    m_shift.erase(m_shift.begin() + row);
    m_styles.erase(m_styles.begin() + row);
    endRemoveRows();
    if (m_fixedRows > rows())
        setFixedRows(rows());
}

// Blanks the values only, keeping each row's length and shift, so the dimensions stay; styles are
// dropped whole.
void FlexGridModel::clear()
{
    stopReading();
    for (auto& cells : m_cells)
        for (auto& v : cells)
            v = QVariant();
    for (auto& styles : m_styles)
        styles = {};
    allChanged();
}

// Row 0 holds the headers, behind an explicit empty cell when there is a fixed column. Data rows
// get shift 1 instead, so column 0 reads empty without an insert into each row. Values beyond the
// header count are cut.
void FlexGridModel::bind(const QStringList& headers, std::vector<std::vector<QVariant>>&& rows, bool withFixedColumn)
{
    stopReading();
    ++m_revision;
    const int offset = withFixedColumn ? 1 : 0;
    const int cols = int(headers.size()) + offset;

    std::vector<QVariant> headerRow;
    headerRow.reserve(size_t(cols));
    if (withFixedColumn)
        headerRow.emplace_back();
    for (const QString& h : headers)
        headerRow.emplace_back(h);
    for (auto& row : rows)
        if (row.size() > size_t(headers.size()))
            row.resize(size_t(headers.size()));
    const auto shift = static_cast<unsigned char>(offset);
    // No formatting survives; each row keeps its room for the next.
    for (auto& styles : m_styles)
        styles.clear();

    // The same columns as bound before: the rows are replaced in place and
    // only the difference in their number is removed or inserted, so the
    // views keep their columns (widths, hidden ones) and re-lay nothing.
    if (!m_cells.empty() && cols == m_cols && m_fixedRows == 1 && m_fixedCols == offset && m_shift[0] == 0) {
        // before counts the data rows held, after those bound: 10 held and 4 bound removes rows 5
        // to 10 and replaces 1 to 4; 4 held and 10 bound replaces 1 to 4 and inserts 5 to 10.
        const int before = int(m_cells.size()) - 1;
        const int after = int(rows.size());
        if (after < before) {
            beginRemoveRows({}, after + 1, before);
            m_cells.resize(size_t(after) + 1);
            m_shift.resize(m_cells.size());
            m_styles.resize(m_cells.size());
            endRemoveRows();
        }
        m_cells[0] = std::move(headerRow);
        const int kept = std::min(before, after);
        for (int r = 0; r < kept; ++r) {
            m_cells[size_t(r) + 1] = std::move(rows[size_t(r)]);
            m_shift[size_t(r) + 1] = shift;
        }
        if (after > before) {
            beginInsertRows({}, before + 1, after);
            for (int r = kept; r < after; ++r)
                m_cells.push_back(std::move(rows[size_t(r)]));
            m_shift.resize(m_cells.size(), shift);
            m_styles.resize(m_cells.size());
            endInsertRows();
        }
        rows.clear();
        // Only the header and the replaced rows need dataChanged; inserted rows were announced by
        // their insert.
        changed(0, 0, kept, m_cols - 1);
        return;
    }

    // A different shape resets the model. Column formats are resized, keeping the alignments of
    // the columns that remain, and the fixed rows and columns become 1 and offset.
    beginResetModel();
    m_cells.clear();
    m_cells.reserve(rows.size() + 1);
    m_cells.push_back(std::move(headerRow));
    for (auto& row : rows)
        m_cells.push_back(std::move(row));
    rows.clear();
    m_shift.assign(m_cells.size(), shift);
    m_shift[0] = 0;
    m_styles.resize(m_cells.size());
    m_cols = cols;
    m_columns.resize(size_t(cols));
    m_fixedRows = 1;
    m_fixedCols = offset;
    endResetModel();
}

// source->next runs before any change, so a throw there leaves the model as it was. The source is
// kept only when more remains; the inner bind first stops any earlier reading.
void FlexGridModel::bind(std::unique_ptr<platform::RowSource> source, bool withFixedColumn)
{
    platform::RowSet first = source->next(kPageRows);
    bind(first.columns(), std::move(first.rows()), withFixedColumn);
    if (!source->atEnd()) {
        m_source = std::move(source);
        m_sourceShift = static_cast<unsigned char>(withFixedColumn ? 1 : 0);
    }
}

// Qt's views ask this when scrolled to the end of the rows; only the top level has rows to fetch.
bool FlexGridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_source && !m_source->atEnd();
}

void FlexGridModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        readPage(kPageRows);
}

// A failing read ends the reading and is reported through readFailed, keeping the rows held; false
// tells fetchTo to stop. At the end the source is dropped before the rows go in, so canFetchMore
// is already false when the views see them. m_revision is not bumped here.
bool FlexGridModel::readPage(int count)
{
    platform::RowSet page;
    try {
        page = m_source->next(count);
    } catch (const std::exception& e) {
        stopReading();
        emit readFailed(QString::fromUtf8(e.what()));
        return false;
    }
    if (m_source->atEnd())
        stopReading();
    if (page.isEmpty())
        return true;
    // Cut to the columns the grid has now (a window may have dropped some).
    const size_t kept = size_t(std::max(m_cols - m_sourceShift, 0));
    const int first = rows();
    beginInsertRows({}, first, first + page.rowCount() - 1);
    for (auto& row : page.rows()) {
        if (row.size() > kept)
            row.resize(kept);
        m_cells.push_back(std::move(row));
    }
    m_shift.resize(m_cells.size(), m_sourceShift);
    m_styles.resize(m_cells.size());
    endInsertRows();
    // Tells FlexGrid which rows are new, first to last inclusive, once the views have them.
    emit pageRead(first, rows() - 1);
    return true;
}

// wanted is a row count: reading goes on until that many rows are held, the source ends or a read
// fails. Each read asks for the shortfall, at least one page and at most sixteen: 3 pages short
// reads 3 at once, and 40 short reads 16, 16, then 8.
bool FlexGridModel::fetchTo(int wanted)
{
    // Larger pages when a window asks for a row far down.
    constexpr int kLargestPage = 16 * kPageRows;
    while (rows() < wanted && canFetchMore())
        if (!readPage(std::clamp(wanted - rows(), kPageRows, kLargestPage)))
            break;
    return rows() >= wanted;
}

// An invalid colour for a cell never styled, which data() treats as the default.
QColor FlexGridModel::backColor(int row, int col) const
{
    const CellStyle* s = styleAt(row, col);
    return s ? s->back : QColor();
}

QColor FlexGridModel::foreColor(int row, int col) const
{
    const CellStyle* s = styleAt(row, col);
    return s ? s->fore : QColor();
}

bool FlexGridModel::fontBold(int row, int col) const
{
    const CellStyle* s = styleAt(row, col);
    return s && s->bold;
}

void FlexGridModel::setBackColor(int row, int col, const QColor& color)
{
    if (CellStyle* s = styleFor(row, col)) {
        s->back = color;
        cellChanged(row, col);
    }
}

void FlexGridModel::setForeColor(int row, int col, const QColor& color)
{
    if (CellStyle* s = styleFor(row, col)) {
        s->fore = color;
        cellChanged(row, col);
    }
}

void FlexGridModel::setFontBold(int row, int col, bool bold)
{
    if (CellStyle* s = styleFor(row, col)) {
        s->bold = bold;
        cellChanged(row, col);
    }
}

// Colours only the data columns, from FixedCols on. A row outside the grid, or a grid without data
// columns, is left alone, and one change covers the span.
void FlexGridModel::setRowColors(int row, const QColor& fore, const QColor& back)
{
    if (!contains(row, m_fixedCols))
        return;
    for (int c = m_fixedCols; c < m_cols; ++c) {
        CellStyle* s = styleFor(row, c);
        s->fore = fore;
        s->back = back;
    }
    changed(row, m_fixedCols, row, m_cols - 1);
}

// A column out of range reads General.
FlexAlignment FlexGridModel::colAlignment(int col) const
{
    return col >= 0 && col < m_cols ? m_columns[size_t(col)].data : FlexAlignment::General;
}

FlexAlignment FlexGridModel::fixedAlignment(int col) const
{
    return col >= 0 && col < m_cols ? m_columns[size_t(col)].fixed : FlexAlignment::General;
}

// Announces only the alignment role, over the whole column with its fixed rows.
void FlexGridModel::setColAlignment(int col, FlexAlignment alignment)
{
    if (col < 0 || col >= m_cols)
        return;
    m_columns[size_t(col)].data = alignment;
    changed(0, col, rows() - 1, col, {Qt::TextAlignmentRole});
}

void FlexGridModel::setFixedAlignment(int col, FlexAlignment alignment)
{
    if (col < 0 || col >= m_cols)
        return;
    m_columns[size_t(col)].fixed = alignment;
    changed(0, col, rows() - 1, col, {Qt::TextAlignmentRole});
}

// Every cell is announced, as any may be fixed.
void FlexGridModel::setFixedColors(const QColor& fore, const QColor& back)
{
    m_fixedFore = fore;
    m_fixedBack = back;
    allChanged();
}

void FlexGridModel::setFixedFontBold(bool bold)
{
    m_fixedBold = bold;
    allChanged();
}

} // namespace platform::ui
