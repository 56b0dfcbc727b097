// The grid as windows use it: the cell matrix with its fixed cells, colours,
// binding a result, the current cell's signals and the mouse and keys.
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/twips.h"
#include "testkit/HeldKeys.h"
#include "testkit/ShownWhole.h"

#include <QApplication>
#include <QBrush>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::FlexAlignment;
using platform::ui::FlexGrid;
using platform::ui::GridKey;
using platform::ui::GridKeys;
using platform::ui::AnyTypedKey;
using testkit::HeldKeyRepeats;
using platform::ui::KeyStroke;
using platform::ui::SendKeyStroke;

namespace {

// One log of the grid's signals in the order they came, each with the
// current cell at that moment.
struct SignalLog {
    QStringList events;
    explicit SignalLog(FlexGrid& grid)
    {
        // note makes one slot per signal. The inner lambda copies name, so each connection keeps
        // its own label while sharing the log and the grid. Row() and Col() are read when the
        // signal fires, which is what lets LeaveCell show the old cell and EnterCell the new one.
        auto note = [this, &grid](const char* name) {
            return [this, &grid, name] {
                events << QStringLiteral("%1(%2,%3)").arg(QLatin1String(name)).arg(grid.Row()).arg(grid.Col());
            };
        };
        // The grid is the context object, so these slots run in the grid's thread and are
        // disconnected when the grid is destroyed.
        QObject::connect(&grid, &FlexGrid::LeaveCell, &grid, note("Leave"));
        QObject::connect(&grid, &FlexGrid::EnterCell, &grid, note("Enter"));
        QObject::connect(&grid, &FlexGrid::Click, &grid, note("Click"));
        QObject::connect(&grid, &FlexGrid::DblClick, &grid, note("DblClick"));
    }
};

// Builds count rows of cols texts, each "r<row>c<col>" counted from 1. For example numberedRows(2,
// 3) gives r1c1, r1c2, r1c3 and r2c1, r2c2, r2c3, and a count of 0 gives an empty vector.
std::vector<std::vector<QVariant>> numberedRows(int count, int cols)
{
    // The outer vector is sized up front so rows[r] can be indexed directly, and each inner row is
    // then filled column by column with emplace_back.
    std::vector<std::vector<QVariant>> rows(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < cols; ++c)
            rows[size_t(r)].emplace_back(QStringLiteral("r%1c%2").arg(r + 1).arg(c + 1));
    return rows;
}

// A shown grid of 200 data rows under one header row, with a fixed column 0.
struct ShownGrid {
    FlexGrid grid;
    ShownGrid()
    {
        // Binding puts the three headers in row 0 behind an added fixed column 0, as the binding
        // tests show. That gives 201 rows and 4 columns, with data in rows 1 to 200.
        grid.bindRows({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Amount")}, numberedRows(200, 3));
        // Widths are given in twips, as the layout tests check, not in pixels.
        grid.setColWidth(0, 600);
        grid.resize(420, 300);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // cellRect is in the grid's own coordinates. The grid is a top-level window here, so the mouse
    // tests can pass this point straight to its window handle.
    QPoint centre(int row, int col) const { return grid.cellRect(row, col).center(); }
};

} // namespace

// An unbound grid is 2 by 2 with one fixed row and one fixed column. That leaves (1,1) as the only
// data cell, and it is current.
TEST(FlexGridCells, NewGridHasOneFixedRowAndColumnAndCurrentCellInTheData)
{
    FlexGrid grid;
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
}

// The grid is 5 rows by 4 columns. Writes outside it are dropped without growing it, and reads
// outside it, a negative row included, return an empty string.
TEST(FlexGridCells, TextMatrixHoldsHeaderAndDataCellsWithinTheGrid)
{
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(5);
    grid.setTextMatrix(0, 1, QStringLiteral("Department"));
    grid.setTextMatrix(3, 0, QStringLiteral("3"));
    grid.setTextMatrix(3, 2, QStringLiteral("PT"));
    // Row 5 is one past the last of five rows (0 to 4), and column 4 in the next line is one past
    // the last of four columns.
    grid.setTextMatrix(5, 1, QStringLiteral("outside"));
    grid.setTextMatrix(1, 4, QStringLiteral("outside"));

    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Department"));
    EXPECT_EQ(grid.TextMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("PT"));
    EXPECT_EQ(grid.TextMatrix(2, 2), QString());
    EXPECT_EQ(grid.TextMatrix(5, 1), QString());
    EXPECT_EQ(grid.TextMatrix(-1, 0), QString());
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.Cols(), 4);

    // Text is the current cell's.
    grid.setRow(3);
    // Text and setText act on the current cell, here (3,2), so setText writes through to
    // TextMatrix(3, 2).
    grid.setCol(2);
    EXPECT_EQ(grid.Text(), QStringLiteral("PT"));
    grid.setText(QStringLiteral("MD"));
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("MD"));
}

// The current cell starts at (4,3), the last cell of the 5 by 4 grid.
TEST(FlexGridCells, ShrinkingDropsCellsAndKeepsTheCurrentCellInside)
{
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(5);
    grid.setTextMatrix(4, 3, QStringLiteral("last"));
    grid.setTextMatrix(1, 1, QStringLiteral("kept"));
    grid.setRow(4);
    grid.setCol(3);
    QSignalSpy entered(&grid, &FlexGrid::EnterCell);

    // Shrinking to 3 by 3 moves the current cell to the last row and column left, (2,2), and the
    // move is not announced with EnterCell.
    grid.setRows(3);
    grid.setCols(3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(entered.count(), 0);

    // Growing back gives empty cells where the dropped ones were, while cells that were never
    // dropped keep their text.
    grid.setRows(5);
    grid.setCols(4);
    EXPECT_EQ(grid.TextMatrix(4, 3), QString());
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("kept"));

    // clearRows leaves only the header row, so there is no data row for the current cell and Row()
    // falls to 0.
    grid.clearRows();
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Row(), 0);
}

// With two fixed rows and one fixed column in a 4 by 3 grid, any cell in row 0, row 1 or column 0
// is fixed. Fixed cells cannot be selected and are painted in BackColorFixed, while data cells
// give no background role, so the view's own background shows.
TEST(FlexGridCells, FixedCellsAreGreyAndCannotBeSelected)
{
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(4);
    grid.setFixedRows(2);
    const auto* model = grid.gridModel();
    struct Case {
        int row, col;
        bool fixed;
    };
    // The cases are the corner, the header row, the second fixed row, the fixed column beside a
    // data row, and two data cells.
    for (const Case& c : {Case{0, 0, true}, Case{0, 2, true}, Case{1, 2, true}, Case{3, 0, true}, Case{2, 1, false},
                          Case{3, 2, false}}) {
        SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.col);
        const QModelIndex index = model->index(c.row, c.col);
        EXPECT_EQ(bool(model->flags(index) & Qt::ItemIsSelectable), !c.fixed);
        const QVariant back = model->data(index, Qt::BackgroundRole);
        if (c.fixed)
            EXPECT_EQ(back.value<QBrush>().color(), grid.BackColorFixed());
        else
            EXPECT_FALSE(back.isValid());
    }
}

// AddItem splits its text on tabs from column 0, so the leading tab leaves the fixed column empty.
// Without an index the row is appended; with index 2 it goes before row 2, which pushes MD from
// row 2 to row 3.
TEST(FlexGridCells, AddItemAndRemoveItemInsertAndDropWholeRows)
{
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(1);
    grid.AddItem(QStringLiteral("\tPT\tTherapy"));
    grid.AddItem(QStringLiteral("\tMD\tFee"));
    grid.AddItem(QStringLiteral("\tLB\tLaboratory"), 2);
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("PT"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("LB"));
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("Fee"));

    // Removing row 1 moves every later row up by one, so LB becomes row 1 and MD row 2.
    grid.RemoveItem(1);
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("LB"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("MD"));
}

// The colour and bold setters act only on the current cell (2,3). The model gives them back
// through the background, foreground and font roles, and any cell that was never set returns an
// invalid colour or false.
TEST(FlexGridFormatting, CellColoursAndBoldBelongToOneCell)
{
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(4);
    grid.setRow(2);
    grid.setCol(3);
    grid.setCellBackColor(QColor(197, 226, 254));
    grid.setCellForeColor(Qt::red);
    grid.setCellFontBold(true);

    EXPECT_EQ(grid.cellBackColor(2, 3), QColor(197, 226, 254));
    EXPECT_EQ(grid.cellForeColor(2, 3), QColor(Qt::red));
    EXPECT_TRUE(grid.cellFontBold(2, 3));
    EXPECT_FALSE(grid.cellBackColor(2, 2).isValid());
    EXPECT_FALSE(grid.cellForeColor(1, 3).isValid());
    EXPECT_FALSE(grid.cellFontBold(3, 3));

    const auto* model = grid.gridModel();
    const QModelIndex cell = model->index(2, 3);
    EXPECT_EQ(model->data(cell, Qt::BackgroundRole).value<QBrush>().color(), QColor(197, 226, 254));
    EXPECT_EQ(model->data(cell, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_TRUE(model->data(cell, Qt::FontRole).value<QFont>().bold());

    // The current-cell getters follow the current cell.
    grid.setCol(2);
    // Column 2 of row 2 was never coloured, so the current-cell getter returns an invalid colour.
    EXPECT_FALSE(grid.CellBackColor().isValid());
    grid.setCol(3);
    EXPECT_EQ(grid.CellForeColor(), QColor(Qt::red));
}

// setRowColors colours only the data columns 1 to 3 of the row. Clear empties both the text and
// the formatting but keeps the grid's row and column counts.
TEST(FlexGridFormatting, RowColoursCoverTheDataColumnsAndClearDropsThem)
{
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(3);
    ASSERT_EQ(grid.FixedCols(), 1);
    grid.setTextMatrix(2, 1, QStringLiteral("x"));
    grid.setRowColors(2, Qt::blue, Qt::white);
    for (int c = 1; c < 4; ++c) {
        EXPECT_EQ(grid.cellForeColor(2, c), QColor(Qt::blue)) << c;
        EXPECT_EQ(grid.cellBackColor(2, c), QColor(Qt::white)) << c;
    }
    EXPECT_FALSE(grid.cellForeColor(2, 0).isValid()); // the fixed column keeps the fixed look
    EXPECT_FALSE(grid.cellForeColor(1, 1).isValid());

    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(2, 1), QString());
    EXPECT_FALSE(grid.cellForeColor(2, 1).isValid());
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 4);
}

// While redraw is off, cell writes take effect at once but emit no dataChanged. Turning redraw
// back on emits one dataChanged covering the whole grid, from (0,0) to (49,3).
TEST(FlexGridFormatting, WithRedrawOffChangesShowAllAtOnce)
{
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(50);
    QSignalSpy announced(grid.gridModel(), &QAbstractItemModel::dataChanged);

    grid.setRedraw(false);
    for (int r = 1; r < 50; ++r) {
        grid.setTextMatrix(r, 1, QString::number(r));
        grid.setRowColors(r, Qt::red, Qt::white);
    }
    // No signal is counted here, even for 49 rows of text and colours.
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(grid.TextMatrix(49, 1), QStringLiteral("49")); // the cells themselves changed at once

    grid.setRedraw(true);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.first().at(0).toModelIndex(), grid.gridModel()->index(0, 0));
    EXPECT_EQ(announced.first().at(1).toModelIndex(), grid.gridModel()->index(49, 3));
}

// Widths set in twips read back unchanged. The view's pixel width is twipsToPixels of that value,
// and a width that comes to 0 pixels hides the column and leaves its cellRect empty.
TEST(FlexGridLayout, ColumnWidthsAndRowHeightsAreTwips)
{
    using platform::ui::twipsToPixels;
    FlexGrid grid;
    grid.setCols(5);
    struct Case {
        int col, twips;
    };
    for (const Case& c : {Case{1, 1300}, Case{2, 4500}, Case{3, 1}, Case{4, 0}}) {
        SCOPED_TRACE(c.twips);
        grid.setColWidth(c.col, c.twips);
        EXPECT_EQ(grid.ColWidth(c.col), c.twips);
        const int px = twipsToPixels(c.twips);
        // px is computed from the twips value rather than assumed, so whichever cases round to 0
        // are the ones checked as hidden.
        EXPECT_EQ(grid.isColumnHidden(c.col), px == 0);
        if (px > 0)
            EXPECT_EQ(grid.columnWidth(c.col), px);
        else
            EXPECT_TRUE(grid.cellRect(1, c.col).isEmpty());
    }
    // Column 0 was never given a width here, so it reports the grid's default width.
    EXPECT_GT(grid.ColWidth(0), 0); // the default width

    grid.setRowHeight(1, 600);
    EXPECT_EQ(grid.RowHeight(1), 600);
    EXPECT_EQ(grid.rowHeight(1), twipsToPixels(600));
}

// Three result rows under three headers become 4 rows and 4 columns once the fixed column 0 is
// added. An empty QVariant and a null typed QString both show as an empty cell. The current cell
// is the first data cell, and binding emits no EnterCell.
TEST(FlexGridBinding, ResultRowsBecomeGridRowsBehindAFixedColumn)
{
    FlexGrid grid;
    std::vector<std::vector<QVariant>> rows;
    rows.push_back({QStringLiteral("000123"), 4501, QStringLiteral("DELA CRUZ, JUAN")});
    rows.push_back({QStringLiteral("000124"), QVariant(), QStringLiteral("SANTOS, MARIA")});
    rows.push_back({QStringLiteral("000125"), 4503, QVariant(QMetaType::fromType<QString>())});
    QSignalSpy entered(&grid, &FlexGrid::EnterCell);

    grid.bindRows({QStringLiteral("Hospital #"), QStringLiteral("Admission #"), QStringLiteral("Patient Name")},
                  std::move(rows));

    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    const QStringList expected[] = {
        {"", "Hospital #", "Admission #", "Patient Name"},
        {"", "000123", "4501", "DELA CRUZ, JUAN"},
        {"", "000124", "", "SANTOS, MARIA"},
        {"", "000125", "4503", ""},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(grid.TextMatrix(r, c), expected[r][c]) << "cell " << r << "," << c;
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(entered.count(), 0);

    // General alignment: numbers to the right, text to the left.
    const auto* model = grid.gridModel();
    // horizontal keeps only the horizontal bits of the alignment role. The int 4501 in column 2 is
    // aligned right and the text in column 3 left.
    auto horizontal = [&](int r, int c) {
        return model->data(model->index(r, c), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(horizontal(1, 2), Qt::AlignRight);
    EXPECT_EQ(horizontal(1, 3), Qt::AlignLeft);

    // Bound rows take writes anywhere, the fixed column included, and lose
    // their last cells to fewer columns.
    grid.setTextMatrix(2, 0, QStringLiteral(">"));
    // Bound rows take this write into the fixed column without moving the row's values, which
    // still start at column 1.
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral(">"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("000124"));
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("SANTOS, MARIA"));
    // Narrowing to 3 columns drops column 3's values, and widening back to 4 columns does not
    // bring them back.
    grid.setCols(3);
    grid.setCols(4);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("4501"));
    EXPECT_EQ(grid.TextMatrix(1, 3), QString());
    EXPECT_EQ(grid.TextMatrix(2, 3), QString());
}

// Passing false binds without a fixed column, so headers and values start at column 0. The date
// shows as yyyy-MM-dd and the double as 12.5, and the width set before binding survives it.
TEST(FlexGridBinding, WithoutFixedColumnTheValuesStartAtColumnZero)
{
    FlexGrid grid;
    grid.setColWidth(1, 2000);
    std::vector<std::vector<QVariant>> rows;
    rows.push_back({QDate(2024, 1, 31), 12.5});
    grid.bindRows({QStringLiteral("Date"), QStringLiteral("Amount")}, std::move(rows), false);

    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("Date"));
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("2024-01-31"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("12.5"));
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.ColWidth(1), 2000); // a rebind keeps the layout
}

// Binding again with the same columns replaces the rows (fewer, as many or
// more) and drops their formatting; the view keeps the columns' widths and
// hidden ones and sees exactly the new rows.
TEST(FlexGridBinding, RebindingTheSameColumnsReplacesTheRowsAndKeepsTheLayout)
{
    // The grid is sized but never shown, so these checks rely on the model and the layout alone.
    FlexGrid grid;
    grid.resize(600, 300);
    const QStringList headers{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    grid.bindRows(headers, numberedRows(5, 3));
    grid.setColWidth(1, 2000);
    grid.setColWidth(2, 0);
    grid.setRowColors(3, Qt::red, Qt::white);
    // This is a pixel width, compared after each rebind to show that the column's width is kept.
    const int width = grid.columnWidth(1);

    // The counts are fewer rows, the same count twice, more, none, and then three again after
    // none.
    for (const int count : {2, 2, 7, 0, 3}) {
        grid.bindRows(headers, numberedRows(count, 3));
        EXPECT_EQ(grid.Rows(), count + 1) << count;
        // This checks that the model the view reads reports count+1 rows, not only the grid's own
        // Rows().
        EXPECT_EQ(grid.model()->rowCount(), count + 1) << count;
        EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("a"));
        for (int r = 1; r <= count; ++r)
            EXPECT_EQ(grid.TextMatrix(r, 3), QStringLiteral("r%1c3").arg(r)) << count;
        // The row after the last one is out of range and reads as empty, so no row from an
        // earlier, longer binding lingers.
        EXPECT_EQ(grid.TextMatrix(count + 1, 1), QString()) << count;
        // Row 3 was coloured before the first rebind, and any later binding that reaches row 3 has
        // lost that colour.
        if (count >= 3)
            EXPECT_FALSE(grid.cellForeColor(3, 1).isValid()) << count;
        EXPECT_EQ(grid.columnWidth(1), width) << count;
        EXPECT_TRUE(grid.isColumnHidden(2)) << count;
        // With no data rows the only row left is the header, so the current row is 0.
        EXPECT_EQ(grid.Row(), count > 0 ? 1 : 0) << count;
    }

    // Other columns lay the grid out afresh.
    grid.bindRows({QStringLiteral("x"), QStringLiteral("y")}, numberedRows(2, 2));
    // Two different headers plus the added fixed column give 3 columns, laid out afresh.
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("y"));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("r2c2"));
}

// With 100,000 data rows, Rows() counts the header too and gives 100001. After setRow(99999) the
// current column is still 1, so Text() reads r99999c1.
TEST(FlexGridBinding, ManyRowsBindAndReadBack)
{
    FlexGrid grid;
    grid.bindRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, numberedRows(100000, 3));
    EXPECT_EQ(grid.Rows(), 100001);
    EXPECT_EQ(grid.TextMatrix(100000, 3), QStringLiteral("r100000c3"));
    grid.setRow(99999);
    EXPECT_EQ(grid.Text(), QStringLiteral("r99999c1"));
}

// Every real move emits LeaveCell while Row and Col still hold the old cell, then EnterCell with
// the new one. Setting the row it is already on, or a row that does not exist, emits nothing. So
// RowColChange comes once for each of the two real moves.
TEST(FlexGridCurrentCell, LeaveCellComesBeforeEnterCellAndSeesTheOldCell)
{
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(5);
    SignalLog log(grid);
    QSignalSpy rowCol(&grid, &FlexGrid::RowColChange);

    grid.setRow(3);
    grid.setCol(2);
    grid.setRow(3); // no change, no signals
    grid.setRow(9); // no such row: ignored
    EXPECT_EQ(log.events, (QStringList{"Leave(1,1)", "Enter(3,1)", "Leave(3,1)", "Enter(3,2)"}));
    EXPECT_EQ(rowCol.count(), 2);
}

// setRowSel and setColSel stretch the selection from the current cell (2,2) to (3,3) as a
// rectangle. In by-row mode, setting the row collapses the selection to that whole row.
TEST(FlexGridCurrentCell, SelectionFollowsTheCurrentCellByCellOrByRow)
{
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(5);
    auto selected = [&] {
        QStringList cells;
        for (const QModelIndex& i : grid.selectionModel()->selectedIndexes())
            cells << QStringLiteral("%1,%2").arg(i.row()).arg(i.column());
        cells.sort();
        return cells;
    };
    grid.setRow(2);
    grid.setCol(2);
    EXPECT_EQ(selected(), QStringList{"2,2"});

    grid.setRowSel(3);
    grid.setColSel(3);
    EXPECT_EQ(selected(), (QStringList{"2,2", "2,3", "3,2", "3,3"}));

    grid.setSelectionByRow(true);
    grid.setRow(4); // collapses the selection to the current row
    EXPECT_EQ(grid.RowSel(), 4);
    // Row 4 in a 4-column grid selects data columns 1 to 3 only.
    EXPECT_EQ(selected(), (QStringList{"4,1", "4,2", "4,3"})); // the fixed cell is never selected
}

// In a 3 by 3 grid the data cells are rows 1 and 2 by columns 1 and 2. Of the five keys only the
// first Down and the first Up move the cell, yet KeyDown is still emitted for all five presses.
TEST(FlexGridCurrentCell, ArrowKeysMoveThroughDataCellsOnly)
{
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(3);
    grid.show();
    SignalLog log(grid);
    QSignalSpy keys(&grid, &FlexGrid::KeyDown);

    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Down); // already on the last row
    QTest::keyClick(&grid, Qt::Key_Left); // column 0 is fixed
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Up); // row 0 is fixed
    EXPECT_EQ(log.events, (QStringList{"Leave(1,1)", "Enter(2,1)", "Leave(2,1)", "Enter(1,1)"}));
    EXPECT_EQ(keys.count(), 5);
    EXPECT_EQ(keys.first().at(0).toInt(), int(Qt::Key_Down));
}

// KeyPress gives the character code and its text, and Return comes as 13. The cell's text stays
// empty, so typing is reported to the window and never edits the cell.
TEST(FlexGridCurrentCell, TypedCharactersAreReportedAndNotTypedIn)
{
    FlexGrid grid;
    grid.show();
    QSignalSpy typed(&grid, &FlexGrid::KeyPress);
    QTest::keyClick(&grid, Qt::Key_A);
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_EQ(typed.count(), 2);
    EXPECT_EQ(typed.at(0).at(0).toInt(), int('a'));
    EXPECT_EQ(typed.at(0).at(1).toString(), QStringLiteral("a"));
    EXPECT_EQ(typed.at(1).at(0).toInt(), 13);
    EXPECT_EQ(grid.Text(), QString());
}

// In each case a key press, with or without held repeats, must reach either the window's handler
// or the dialog's default button, at most once and never both.
TEST(FlexGridKeys, OneKeyIsOneActOfTheWindowOrOfItsDefaultButtonNeverBoth)
{
    enum class Listens { Nothing, KeyDown, KeyPress };
    struct Case {
        const char* name;
        Listens listens;
        GridKeys actsOn;   // what the window says it acts on
        Qt::Key key;
        int held;          // repeats of the key held down after its press
        int acts;          // the window's handler
        int buttonPresses; // the button Qt made the dialog's default
        bool closes;       // the key went on and closed the dialog
    };
    // For example "Enter nobody hears" has no slot and acts on nothing, so Enter goes on to Cancel
    // once. In the Esc case, AnyTypedKey does not count Esc as an act, and the key goes on to the
    // dialog, which closes.
    const Case cases[] = {
        {"Enter heard as a typed character", Listens::KeyPress, GridKey::Enter, Qt::Key_Return, 0, 1, 0, false},
        {"Enter heard as a key", Listens::KeyDown, GridKey::Enter, Qt::Key_Return, 0, 1, 0, false},
        {"keypad Enter heard", Listens::KeyPress, GridKey::Enter, Qt::Key_Enter, 0, 1, 0, false},
        {"Enter nobody hears presses the default button", Listens::Nothing, {}, Qt::Key_Return, 0, 0, 1, false},
        {"a window acting on Delete alone leaves Enter to its default button", Listens::KeyDown, GridKey::Delete,
         Qt::Key_Return, 0, 0, 1, false},
        {"Delete in a window acting on Delete", Listens::KeyDown, GridKey::Delete, Qt::Key_Delete, 0, 1, 0, false},
        {"Esc in a list that acts on any key only closes it", Listens::KeyPress, AnyTypedKey, Qt::Key_Escape, 0, 0, 0,
         true},
        {"Enter held down acts once", Listens::KeyPress, GridKey::Enter, Qt::Key_Return, 50, 1, 0, false},
        {"Space held down in a list that acts on any key acts once", Listens::KeyPress, AnyTypedKey, Qt::Key_Space, 50,
         1, 0, false},
        {"Enter held down where nobody hears it presses the default button once", Listens::Nothing, {},
         Qt::Key_Return, 50, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        // The grid and the button are children of the dialog, so each pass builds them afresh and
        // they are destroyed with it.
        auto* grid = new FlexGrid(&dialog);
        grid->bindRows({QStringLiteral("Code"), QStringLiteral("Name")}, numberedRows(3, 2));
        // An auto-default button after the grid, which Qt makes the dialog's
        // default as it shows: the "&Cancel" of a charge list.
        auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
        int acts = 0, presses = 0;
        QObject::connect(cancel, &QPushButton::clicked, &dialog, [&presses] { ++presses; });
        // A window that opens the row on Enter, or on any typed key (the
        // patient pick lists), or removes it on Delete.
        grid->setKeysActedOn(c.actsOn);
        // The KeyDown slot counts Enter or Delete only when the window says it acts on them. The
        // KeyPress slot counts any key with a character code above 0.
        if (c.listens == Listens::KeyDown)
            QObject::connect(grid, &FlexGrid::KeyDown, &dialog, [&acts, &c](int key, Qt::KeyboardModifiers) {
                const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
                acts += (enter && c.actsOn.testFlag(GridKey::Enter))
                                || (key == Qt::Key_Delete && c.actsOn.testFlag(GridKey::Delete))
                            ? 1
                            : 0;
            });
        if (c.listens == Listens::KeyPress)
            QObject::connect(grid, &FlexGrid::KeyPress, &dialog, [&acts](int keyAscii, const QString&) {
                acts += keyAscii > 0 ? 1 : 0;
            });
        // keysHeard must be true exactly when this case connected a KeyDown or KeyPress slot.
        EXPECT_EQ(grid->keysHeard(), c.listens != Listens::Nothing);
        grid->setFocus();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Qt makes the auto-default button the dialog's default only once the dialog is shown, so
        // this check has to follow show().
        ASSERT_TRUE(cancel->isDefault());

        // Keypad Enter needs the keypad modifier to arrive as Qt::Key_Enter.
        QTest::keyPress(grid, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        for (const KeyStroke& stroke : HeldKeyRepeats(c.key, c.held))
            SendKeyStroke(grid, stroke);
        // With no repeats the release is sent here. With repeats, the strokes from HeldKeyRepeats
        // are all that follow the press.
        if (c.held == 0)
            QTest::keyRelease(grid, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(acts, c.acts);
        EXPECT_EQ(presses, c.buttonPresses);
        EXPECT_EQ(dialog.isVisible(), !c.closes);
    }
}

// The click moves the current cell first and then emits Click, so Click already sees (3,2).
// MouseRow and MouseCol give the cell under the pointer.
TEST(FlexGridMouse, ClickMovesToTheCellThenReportsTheClick)
{
    ShownGrid shown;
    FlexGrid& grid = shown.grid;
    SignalLog log(grid);
    QTest::mouseClick(grid.windowHandle(), Qt::LeftButton, {}, shown.centre(3, 2));
    EXPECT_EQ(log.events, (QStringList{"Leave(1,1)", "Enter(3,2)", "Click(3,2)"}));
    EXPECT_EQ(grid.MouseRow(), 3);
    EXPECT_EQ(grid.MouseCol(), 2);
}

// A double click moves the cell once and reports one Click followed by one DblClick.
TEST(FlexGridMouse, DoubleClickReportsOneClickAndOneDoubleClick)
{
    ShownGrid shown;
    FlexGrid& grid = shown.grid;
    SignalLog log(grid);
    QTest::mouseDClick(grid.windowHandle(), Qt::LeftButton, {}, shown.centre(2, 1));
    EXPECT_EQ(log.events, (QStringList{"Leave(1,1)", "Enter(2,1)", "Click(2,1)", "DblClick(2,1)"}));
}

// A click on a header leaves the current cell at (4,1) and emits Click alone, while MouseRow and
// MouseCol still name the header cell (0,2).
TEST(FlexGridMouse, ClickOnAHeaderKeepsTheCurrentCell)
{
    ShownGrid shown;
    FlexGrid& grid = shown.grid;
    grid.setRow(4);
    SignalLog log(grid);
    QTest::mouseClick(grid.windowHandle(), Qt::LeftButton, {}, shown.centre(0, 2));
    EXPECT_EQ(log.events, QStringList{"Click(4,1)"});
    EXPECT_EQ(grid.MouseRow(), 0);
    EXPECT_EQ(grid.MouseCol(), 2);
}

// The right button emits MouseDown with that button but no cell change and no Click.
TEST(FlexGridMouse, RightButtonDoesNotMoveTheCurrentCell)
{
    ShownGrid shown;
    FlexGrid& grid = shown.grid;
    SignalLog log(grid);
    QSignalSpy down(&grid, &FlexGrid::MouseDown);
    QTest::mouseClick(grid.windowHandle(), Qt::RightButton, {}, shown.centre(3, 2));
    EXPECT_TRUE(log.events.isEmpty());
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.first().at(0).value<Qt::MouseButton>(), Qt::RightButton);
}

// The point sits near the header cell's right edge, away from its left-aligned text, so the pixel
// there shows the fixed background colour.
TEST(FlexGridScrolling, HeadersStayInPlaceAndRowsScrollOutFromUnderThem)
{
    ShownGrid shown;
    FlexGrid& grid = shown.grid;
    const QColor fixedColour(10, 200, 10);
    grid.setBackColorFixed(fixedColour);
    const QRect header = grid.cellRect(0, 2);
    const QPoint besideHeaderText(header.right() - 3, header.center().y());

    // After scrolling to row 100, that row is laid out below the header row rather than under it.
    grid.setTopRow(100);
    EXPECT_EQ(grid.TopRow(), 100);
    EXPECT_GE(grid.cellRect(100, 1).top(), header.bottom());
    // The header row is still drawn where it was.
    const QImage shot = grid.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(besideHeaderText)), fixedColour);

    // Moving up from the top row scrolls the row above into view below the
    // headers, not under them.
    grid.setFocus();
    // Row 100 is the top row here, so Up has to scroll row 99 into view.
    grid.setRow(100);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 99);
    EXPECT_GE(grid.cellRect(99, 1).top(), header.bottom());

    // ensureVisible scrolls until the whole of row 180's cell lies inside the viewport.
    grid.ensureVisible(180);
    const QRect last = grid.cellRect(180, 1);
    EXPECT_TRUE(grid.viewport()->geometry().contains(last)) << last.top();
}

// cellRect is in the grid's coordinates. Mapping its centre into the viewport and asking rowAt and
// columnAt finds (2,2) again.
TEST(FlexGridScrolling, CellRectPlacesAnEditorOverTheCell)
{
    ShownGrid shown;
    FlexGrid& grid = shown.grid;
    grid.setRow(2);
    grid.setCol(2);
    const QRect rect = grid.cellRect(2, 2);
    ASSERT_FALSE(rect.isEmpty());
    // The rectangle is in the grid's coordinates: the cell found there is (2, 2).
    const QPoint inViewport = grid.viewport()->mapFrom(&grid, rect.center());
    EXPECT_EQ(grid.rowAt(inViewport.y()), 2);
    EXPECT_EQ(grid.columnAt(inViewport.x()), 2);
    // The rectangle is one pixel narrower than the column so it stays inside the grid line, and
    // CellWidth gives that same width in twips.
    EXPECT_EQ(rect.width(), grid.columnWidth(2) - 1); // inside the grid lines
    EXPECT_EQ(grid.CellWidth(), platform::ui::pixelsToTwips(rect.width()));
}

TEST(FlexGridLayout, FittingToTextWidensCutColumnsFromTheRoomTheGridHas)
{
    // A list laid out by fixed widths: the quantity and the amount too narrow
    // for their texts, the description with width to spare, a hidden column.
    FlexGrid grid;
    grid.bindRows({QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("QTY"), QStringLiteral("Amount"),
                   QStringLiteral("Key")},
                  {{QStringLiteral("1001"), QStringLiteral("HOT PACK"), QStringLiteral("12.00"), QStringLiteral("12,345.00"),
                    QStringLiteral("x")},
                   {QStringLiteral("1002"), QStringLiteral("ULTRASOUND"), QStringLiteral("1.00"), QStringLiteral("450.00"),
                    QStringLiteral("y")}});
    // These are twips for columns 0 to 5. The five headers plus the fixed column make six columns,
    // and the 0 hides the Key column.
    const int widths[] = {15, 700, 4000, 200, 300, 0};
    for (int c = 0; c < 6; ++c)
        grid.setColWidth(c, widths[c]);
    grid.resize(platform::ui::twipsToPixels(5600), 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // CutCells lists the cells whose text does not fit, so it must find some before fitting for
    // the test to mean anything.
    ASSERT_FALSE(testkit::CutCells(grid).isEmpty()) << "the layout cuts the amounts";
    const int description = grid.ColWidth(2);

    grid.FitColumnsToText();
    QApplication::processEvents();
    // Comparing the joined list with "" makes a failure print the cells that are still cut.
    EXPECT_EQ(testkit::CutCells(grid).join(u'\n').toStdString(), "");
    // The cut columns grew from the description's spare width, while Item, which already shows its
    // text, keeps 700.
    EXPECT_LT(grid.ColWidth(2), description) << "the room came from the description";
    EXPECT_GE(grid.ColWidth(2), grid.TextWidth(2));
    EXPECT_TRUE(grid.isColumnHidden(5));
    EXPECT_EQ(grid.ColWidth(1), 700) << "a column that shows its text keeps its width";

    // Too narrow for every text: nothing is cut, the grid scrolls sideways.
    grid.resize(120, 200);
    // When the grid is too narrow for every text, each data column is still at least its text's
    // width and the grid scrolls sideways instead.
    grid.FitColumnsToText();
    QApplication::processEvents();
    for (int c = 1; c <= 4; ++c)
        EXPECT_GE(grid.ColWidth(c), grid.TextWidth(c)) << c;
    EXPECT_GT(grid.horizontalScrollBar()->maximum(), 0);
}

// There are 600 names, each with a character outside Latin-1. The widest name is measured in the
// grid's own font, and the column's text width, converted to pixels, must be at least that.
TEST(FlexGridLayout, ALongListOfNamesOutsideLatin1IsFittedWhole)
{
    // Six hundred names with a typographic apostrophe: more than are shaped
    // one by one, each still shown whole.
    FlexGrid grid;
    grid.setObjectName(QStringLiteral("grdPatients"));
    std::vector<std::vector<QVariant>> rows;
    for (int n = 1; n <= 600; ++n)
        rows.push_back({QString::number(n), QStringLiteral("O\u2019BRIEN, PATIENT %1").arg(n)});
    grid.bindRows({QStringLiteral("No."), QStringLiteral("Patient")}, std::move(rows));
    grid.setColWidth(0, 15);
    grid.setColWidth(1, 600);
    grid.setColWidth(2, 1500);
    grid.resize(platform::ui::twipsToPixels(6000), 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.FitColumnsToText();
    QApplication::processEvents();
    const int widest = QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("O\u2019BRIEN, PATIENT 600"));
    EXPECT_GE(platform::ui::twipsToPixels(grid.TextWidth(2)), widest);
    EXPECT_GE(grid.ColWidth(2), grid.TextWidth(2));
    const QStringList cut = testkit::CutCells(grid);
    EXPECT_TRUE(cut.isEmpty()) << cut.size() << " cells cut, the first " << cut.value(0).toStdString();
}

// Fitted at 200 pixels, column 3 drops below its given 1500 twips, while GivenColWidth keeps the
// 1500. Widening the grid fits it again from the given widths, so 1500 and 700 come back.
TEST(FlexGridLayout, AFittedGridFitsItsColumnsAgainWhenResizedFromTheWidthsItWasGiven)
{
    // Fitted while narrow (a grid on a page not shown yet): the spare
    // width of the description goes; once wide it comes back, and narrow
    // again nothing is cut.
    FlexGrid grid;
    grid.setObjectName(QStringLiteral("grdTable"));
    grid.bindRows({QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("Amount")},
                  {{QStringLiteral("1001"), QStringLiteral("TRANSCUTANEOUS ELECTRICAL NERVE STIMULATION"), QStringLiteral("12,345.00")}});
    const int widths[] = {15, 700, 3000, 1500};
    for (int c = 0; c < 4; ++c)
        grid.setColWidth(c, widths[c]);
    grid.resize(200, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.FitColumnsToText();
    EXPECT_LT(grid.ColWidth(3), 1500);
    EXPECT_EQ(grid.GivenColWidth(3), 1500);

    grid.resize(platform::ui::twipsToPixels(9000), 200);
    QApplication::processEvents();
    EXPECT_EQ(grid.ColWidth(3), 1500);
    EXPECT_EQ(grid.ColWidth(1), 700);
    EXPECT_GE(grid.ColWidth(2), grid.TextWidth(2));

    grid.resize(300, 200);
    QApplication::processEvents();
    QStringList cut = testkit::CutCells(grid);
    // CutCells also reports a grid that scrolls sideways under this text. At 300 pixels that is
    // expected, so it is taken out before checking that no cell is cut.
    cut.removeAll(QStringLiteral("grdTable: scrolls sideways"));
    EXPECT_EQ(cut.join(u'\n').toStdString(), "");

    // A width the window sets holds until it fits the grid again.
    grid.setColWidth(3, 1400);
    EXPECT_EQ(grid.ColWidth(3), 1400);
}

// Every header column starts at 15 twips, so all of them have to be fitted. If the headings were
// measured in one font and drawn in a larger one, CutCells would report them.
TEST(FlexGridLayout, UnderAStyleSheetTheHeadingsAreDrawnInTheGridsOwnFont)
{
    // A frame with a style sheet (a coloured caption), the grid in a font of
    // its own smaller than the program's: the headings are fitted in the
    // grid's font and drawn in it.
    QWidget window;
    auto* frame = new QGroupBox(QStringLiteral("Requests From Nursing"), &window);
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: #000080; }"));
    auto* grid = new FlexGrid(frame);
    grid->setObjectName(QStringLiteral("grdRequest"));
    QFont small = QApplication::font();
    // The grid's font is two points under the program's, but never below 6 points.
    small.setPointSize(std::max(6, small.pointSize() - 2));
    grid->setFont(small);
    grid->bindRows({QStringLiteral("Room"), QStringLiteral("Request #"), QStringLiteral("Station")},
                   {{QStringLiteral("1"), QStringLiteral("P9"), QStringLiteral("2W")}});
    for (int c = 1; c <= 3; ++c)
        grid->setColWidth(c, 15);
    grid->setGeometry(10, 20, 600, 200);
    window.resize(640, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    grid->FitColumnsToText();
    QApplication::processEvents();
    EXPECT_EQ(testkit::CutCells(*grid).join(u'\n').toStdString(), "");
}
