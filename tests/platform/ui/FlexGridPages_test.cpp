// A grid bound to a list that grows with the hospital: it reads the list a
// page at a time as it is shown and scrolled, and holds every row of it, in
// its order, once, with the current cell where the user left it.
#include "platform/data/RowSource.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <stdexcept>

using platform::RowSet;
using platform::ui::FlexGrid;
using platform::ui::FlexGridModel;

namespace {

// A list of `count` rows ("r1", "r2", …, and a second column), which counts
// the rows read from it (the count outlives it) and can fail from a given
// page on.
class NumberedRows final : public platform::RowSource {
public:
    explicit NumberedRows(int count, int failingPage = -1, std::shared_ptr<int> read = std::make_shared<int>(0))
        : m_count(count), m_failingPage(failingPage), m_read(std::move(read))
    {
    }
    RowSet next(int count) override
    {
        if (m_pages++ == m_failingPage)
            throw std::runtime_error("the server went away");
        RowSet page(QStringList{QStringLiteral("Name"), QStringLiteral("Note")});
        for (int& read = *m_read; read < m_count && page.rowCount() < count; ++read)
            page.appendRow({QStringLiteral("r%1").arg(read + 1), m_wide == read + 1 ? QString(80, u'W') : QString()});
        return page;
    }
    bool atEnd() const override { return *m_read >= m_count; }

    // The row (from 1) whose note is a long text.
    void widenRow(int row) { m_wide = row; }

private:
    int m_count;
    int m_failingPage;
    std::shared_ptr<int> m_read;
    int m_pages = 0;
    int m_wide = 0;
};

struct ShownList {
    FlexGrid grid;
    std::shared_ptr<int> read = std::make_shared<int>(0);  // rows read from the list

    explicit ShownList(int count, int failingPage = -1)
    {
        grid.resize(300, 240);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.bindRows(std::make_unique<NumberedRows>(count, failingPage, read));
    }
    // The user drags the scroll bar to its end, as often as it takes.
    void scrollToTheEnd()
    {
        for (int pass = 0; pass < 1000; ++pass) {
            QScrollBar* bar = grid.verticalScrollBar();
            bar->setValue(bar->maximum());
            QApplication::processEvents();
            if (!grid.hasMoreRows())
                return;
        }
    }
    // Every data row's first column, in the grid's order.
    QStringList names() const
    {
        QStringList out;
        for (int r = 1; r < grid.Rows(); ++r)
            out << grid.TextMatrix(r, 1);
        return out;
    }
};

QStringList numbered(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("r%1").arg(i);
    return out;
}

} // namespace

TEST(FlexGridPages, AListOpensWithOnePageAndScrolledToItsEndHoldsEveryRowInOrderOnce)
{
    constexpr int page = FlexGridModel::kPageRows;
    for (const int count : {0, 1, page - 1, page, page + 1, 2 * page, 2 * page + 1, 5 * page + 17}) {
        SCOPED_TRACE(testing::Message() << count << " rows");
        ShownList list(count);
        QApplication::processEvents();
        // Opened: the rows the grid shows and no more than a page.
        EXPECT_LE(*list.read, page);
        EXPECT_EQ(list.grid.Rows() - 1, std::min(count, page));
        EXPECT_EQ(list.grid.hasMoreRows(), count > page);

        list.scrollToTheEnd();
        EXPECT_FALSE(list.grid.hasMoreRows());
        EXPECT_EQ(list.names(), numbered(count));
        EXPECT_EQ(list.grid.Rows() - 1, count);
    }
}

TEST(FlexGridPages, ReadingOnKeepsTheCurrentCellAndTheSelectionAndSaysNothingOfThem)
{
    ShownList list(3 * FlexGridModel::kPageRows);
    list.grid.setSelectionByRow(true);
    list.grid.setRow(7);
    QSignalSpy entered(&list.grid, &FlexGrid::EnterCell);
    QSignalSpy left(&list.grid, &FlexGrid::LeaveCell);
    QSignalSpy selected(&list.grid, &FlexGrid::SelChange);

    // The wheel, then the scroll bar, down to the end.
    for (int turn = 0; turn < 40 && list.grid.hasMoreRows(); ++turn) {
        QWheelEvent wheel(QPointF(50, 50), list.grid.viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -1200),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list.grid.viewport(), &wheel);
        QApplication::processEvents();
    }
    list.scrollToTheEnd();

    EXPECT_EQ(list.grid.Rows() - 1, 3 * FlexGridModel::kPageRows);
    EXPECT_EQ(list.grid.Row(), 7);
    EXPECT_EQ(list.grid.Text(), QStringLiteral("r7"));
    EXPECT_EQ(list.grid.gridModel()->index(7, 1), list.grid.currentIndex());
    EXPECT_EQ(list.grid.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list.grid.selectionModel()->selectedRows().front().row(), 7);
    EXPECT_EQ(entered.count(), 0);
    EXPECT_EQ(left.count(), 0);
    EXPECT_EQ(selected.count(), 0);
}

TEST(FlexGridPages, KeysThatGoDownReadOnAndAWindowReadsToTheRowItWants)
{
    ShownList list(2 * FlexGridModel::kPageRows + 3);
    list.grid.setFocus();
    // The user holds Page Down past the rows first read.
    for (int i = 0; i < 200 && list.grid.Row() < FlexGridModel::kPageRows + 5; ++i) {
        QTest::keyClick(&list.grid, Qt::Key_PageDown);
        QApplication::processEvents();
    }
    EXPECT_GE(list.grid.Row(), FlexGridModel::kPageRows + 5);
    EXPECT_EQ(list.grid.Text(), QStringLiteral("r%1").arg(list.grid.Row()));

    // A window asks for a row further than read, and for one past the end.
    EXPECT_TRUE(list.grid.fetchTo(2 * FlexGridModel::kPageRows + 1));
    EXPECT_EQ(list.grid.TextMatrix(2 * FlexGridModel::kPageRows + 1, 1),
              QStringLiteral("r%1").arg(2 * FlexGridModel::kPageRows + 1));
    EXPECT_FALSE(list.grid.fetchTo(2 * FlexGridModel::kPageRows + 4));
    EXPECT_EQ(list.names(), numbered(2 * FlexGridModel::kPageRows + 3));
}

TEST(FlexGridPages, AWindowThatChangesTheRowsItselfEndsTheReading)
{
    const std::vector<std::pair<const char*, std::function<void(FlexGrid&)>>> changes = {
        {"fewer rows", [](FlexGrid& g) { g.setRows(10); }},
        {"a row added", [](FlexGrid& g) { g.AddItem(QStringLiteral("\tmine")); }},
        {"a row removed", [](FlexGrid& g) { g.RemoveItem(3); }},
        {"cleared", [](FlexGrid& g) { g.Clear(); }},
        {"bound again", [](FlexGrid& g) { g.bindRows(QStringList{QStringLiteral("Name")}, {{QStringLiteral("x")}}); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        ShownList list(3 * FlexGridModel::kPageRows);
        change(list.grid);
        const int rows = list.grid.Rows();
        EXPECT_FALSE(list.grid.hasMoreRows());
        list.scrollToTheEnd();
        EXPECT_EQ(list.grid.Rows(), rows);
        EXPECT_LE(*list.read, FlexGridModel::kPageRows);
    }
}

TEST(FlexGridPages, APageThatCannotBeReadIsToldOnceAndTheRowsHeldStay)
{
    platform::ui::DialogScript script;
    script.answer(platform::ui::MsgBoxResult::OK);
    ShownList list(4 * FlexGridModel::kPageRows, 2);
    list.grid.setRow(5);
    list.scrollToTheEnd();
    QApplication::processEvents();

    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.shown().front().text.startsWith(QStringLiteral("The rest of the list could not be read.")));
    EXPECT_TRUE(script.shown().front().text.contains(QStringLiteral("the server went away")));
    EXPECT_FALSE(list.grid.hasMoreRows());
    EXPECT_EQ(list.names(), numbered(2 * FlexGridModel::kPageRows));
    EXPECT_EQ(list.grid.Row(), 5);
}

TEST(FlexGridPages, AFirstPageThatCannotBeReadIsThrownAndLeavesTheGridAsItWas)
{
    FlexGrid grid;
    grid.bindRows(QStringList{QStringLiteral("Name")}, {{QStringLiteral("before")}});
    EXPECT_THROW(grid.bindRows(std::make_unique<NumberedRows>(10, 0)), std::runtime_error);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("before"));
}

TEST(FlexGridPages, AFittedListWidensAColumnForALongTextReadLater)
{
    FlexGrid grid;
    grid.resize(900, 240);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    auto source = std::make_unique<NumberedRows>(3 * FlexGridModel::kPageRows);
    source->widenRow(2 * FlexGridModel::kPageRows + 9);
    grid.bindRows(std::move(source));
    grid.setColWidth(2, 600);
    grid.FitColumnsToText();
    const int before = grid.ColWidth(2);
    EXPECT_EQ(before, 600);

    ASSERT_TRUE(grid.fetchTo(3 * FlexGridModel::kPageRows));
    EXPECT_GT(grid.ColWidth(2), before);
    EXPECT_EQ(grid.ColWidth(2), grid.TextWidth(2));
}

// What was measured of the rows held is kept for the rows read later, and
// forgotten at any change of the cells, held from drawing or not.
TEST(FlexGridPages, AFitMeasuresAgainTheCellsChangedSinceTheLast)
{
    for (const bool held : {false, true}) {
        FlexGrid grid;
        grid.bindRows(QStringList{QStringLiteral("Name")}, {{QStringLiteral("a")}, {QStringLiteral("b")}});
        grid.setColWidth(1, 200);
        grid.FitColumnsToText();
        const int before = grid.ColWidth(1);
        grid.setRedraw(!held);
        grid.setTextMatrix(2, 1, QString(80, u'W'));
        grid.FitColumnsToText();
        EXPECT_GT(grid.ColWidth(1), before) << "held " << held;
        grid.setTextMatrix(2, 1, QStringLiteral("b"));
        grid.FitColumnsToText();
        EXPECT_EQ(grid.ColWidth(1), before) << "held " << held;
        grid.setRedraw(true);
    }
}
