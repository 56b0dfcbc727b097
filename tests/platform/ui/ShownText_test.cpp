// A list shows a long text by its start in its row, fits its columns to what
// it shows, and gives the whole text where the user asks for it: Ctrl+C, the
// cell's tooltip, and the program's own reads.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListColumns.h"
#include "platform/ui/ShownText.h"
#include "testkit/ShownWhole.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace platform::ui;

namespace {

// The remark of the report: a paste of 5,252,000 characters.
QString longRemark()
{
    static const QString text = [] {
        QString t = QStringLiteral("UPDATE PRECAUTIONS OF 0000012: ")
                    + QStringLiteral("No heat on left arm; patient is diabetic. ").repeated(125100);
        t.truncate(5252000);
        return t;
    }();
    return text;
}

const QChar kEllipsis(0x2026);

} // namespace

TEST(ShownText, ARowShowsATextOnOneLineAndALongOneByItsStart)
{
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"a name", QStringLiteral("DELA CRUZ, JUAN"), QStringLiteral("DELA CRUZ, JUAN")},
        {"as long as a row shows", QString(kShownCharacters, u'x'), QString(kShownCharacters, u'x')},
        {"one character longer", QString(kShownCharacters + 1, u'x'), QString(kShownCharacters, u'x') + kEllipsis},
        // A character is a code point: an emoji is one, held in two units.
        {"as many characters of two units each", emoji.repeated(kShownCharacters), emoji.repeated(kShownCharacters)},
        {"one character of two units longer", emoji.repeated(kShownCharacters + 1),
         emoji.repeated(kShownCharacters) + kEllipsis},
        {"a pair ending the characters shown", QString(kShownCharacters - 1, u'x') + emoji + u'y',
         QString(kShownCharacters - 1, u'x') + emoji + kEllipsis},
        {"a pair at the end", QString(kShownCharacters - 1, u'x') + emoji, QString(kShownCharacters - 1, u'x') + emoji},
        // A cut parts no letter from its accent, no flag's two halves.
        {"an accent across the end", QString(kShownCharacters - 1, u'x') + QStringLiteral("e\u0301y"),
         QString(kShownCharacters - 1, u'x') + kEllipsis},
        {"a flag across the end", QString(kShownCharacters - 1, u'x') + QString::fromUtf16(u"\U0001F1F5\U0001F1ED") + u'y',
         QString(kShownCharacters - 1, u'x') + kEllipsis},
        {"an accent after the end", QString(kShownCharacters, u'x') + QStringLiteral("\u0301y"),
         QString(kShownCharacters - 1, u'x') + kEllipsis},
        {"line breaks", QStringLiteral("No heat.\r\nDiabetic.\n\nCheck skin.\u2029Daily."),
         QStringLiteral("No heat. Diabetic. Check skin. Daily.")},
        {"the report's remark", longRemark(), longRemark().left(kShownCharacters) + kEllipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownStart(c.text), c.shown);
        EXPECT_EQ(WholeTextTip(c.text).isEmpty(), c.shown == c.text);
    }
}

TEST(ShownText, TheTipOfATextShownInPartHoldsItWholeOrTellsItsLength)
{
    const QString lines = QStringLiteral("<b>No heat</b> & no ice.\n") + QString(1200, u'x');
    const QString tip = WholeTextTip(lines);
    EXPECT_TRUE(Qt::mightBeRichText(tip));
    EXPECT_TRUE(tip.contains(lines.toHtmlEscaped())) << "the whole text, as written";

    const QString remark = longRemark();
    const QString longTip = WholeTextTip(remark);
    EXPECT_TRUE(longTip.contains(remark.left(kTipCharacters).toHtmlEscaped()));
    EXPECT_FALSE(longTip.contains(remark.left(kTipCharacters + 1).toHtmlEscaped()));
    EXPECT_TRUE(longTip.contains(QStringLiteral("5,252,000 characters in all; Ctrl+C copies the whole text.")))
        << longTip.right(200).toStdString();

    // Counted in characters, an emoji being one.
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    const QString emojis = emoji.repeated(kTipCharacters + 500);
    const QString emojiTip = WholeTextTip(emojis);
    EXPECT_TRUE(emojiTip.contains(emoji.repeated(kTipCharacters) + kEllipsis));
    EXPECT_TRUE(emojiTip.contains(QStringLiteral("2,500 characters in all"))) << emojiTip.right(200).toStdString();
}

namespace {

// A list of one kind holding a short row and the long remark in its second
// column, shown and fitted as the windows fit it.
struct ShownList {
    const char* name;
    std::function<QAbstractItemView*(const QStringList& remarks)> make;
    std::function<void(QAbstractItemView&)> fit;
    // The whole text a cell holds, as the program reads it.
    std::function<QString(QAbstractItemView&, int row)> read;
};

const ShownList kLists[] = {
    {"grid",
     [](const QStringList& remarks) {
         auto* grid = new FlexGrid;
         std::vector<std::vector<QVariant>> rows;
         for (const QString& r : remarks)
             rows.push_back({QStringLiteral("12/17/2026 04:51:59 PM"), r});
         grid->bindRows({QStringLiteral("Trans. Date #"), QStringLiteral("Remarks #")}, std::move(rows));
         return grid;
     },
     [](QAbstractItemView& v) { static_cast<FlexGrid&>(v).FitColumnsToText(); },
     [](QAbstractItemView& v, int row) { return static_cast<FlexGrid&>(v).TextMatrix(row + 1, 2); }},
    {"tree list",
     [](const QStringList& remarks) {
         auto* list = new QTreeWidget;
         list->setHeaderLabels({QStringLiteral("Trans. Date #"), QStringLiteral("Remarks #")});
         for (const QString& r : remarks)
             list->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("12/17/2026 04:51:59 PM"), r}));
         return list;
     },
     [](QAbstractItemView& v) { FitColumnsToText(static_cast<QTreeView&>(v)); },
     [](QAbstractItemView& v, int row) { return static_cast<QTreeWidget&>(v).topLevelItem(row)->text(1); }},
    {"tree list fitted before it shows",
     [](const QStringList& remarks) {
         auto* list = new QTreeWidget;
         list->setHeaderLabels({QStringLiteral("Trans. Date #"), QStringLiteral("Remarks #")});
         for (const QString& r : remarks)
             list->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("12/17/2026 04:51:59 PM"), r}));
         list->resize(900, 300);
         FitColumnsToText(*list);
         return list;
     },
     [](QAbstractItemView&) {},
     [](QAbstractItemView& v, int row) { return static_cast<QTreeWidget&>(v).topLevelItem(row)->text(1); }},
    {"table",
     [](const QStringList& remarks) {
         auto* table = new QTableView;
         auto* model = new QStandardItemModel(int(remarks.size()), 2, table);
         for (int r = 0; r < remarks.size(); ++r) {
             model->setItem(r, 0, new QStandardItem(QStringLiteral("12/17/2026 04:51:59 PM")));
             model->setItem(r, 1, new QStandardItem(remarks[r]));
         }
         table->setModel(model);
         return table;
     },
     [](QAbstractItemView& v) { static_cast<QTableView&>(v).resizeColumnsToContents(); },
     [](QAbstractItemView& v, int row) { return v.model()->index(row, 1).data().toString(); }},
};

// The cells the view does not draw whole; the list, as wide as the start of
// the remark, scrolls sideways.
QStringList cut(QAbstractItemView& view)
{
    QStringList cells;
    if (auto* grid = qobject_cast<FlexGrid*>(&view))
        cells = testkit::CutCells(*grid);
    else if (auto* tree = qobject_cast<QTreeView*>(&view))
        cells = testkit::CutColumns(*tree);
    else
        cells = testkit::CutTableCells(static_cast<QTableView&>(view));
    cells.removeIf([](const QString& c) { return c.endsWith(QLatin1String(": scrolls sideways")); });
    return cells;
}

// The cell of the remark in the given row: its model index, where the view
// shows it.
QModelIndex remarkCell(QAbstractItemView& view, int row)
{
    const bool grid = qobject_cast<FlexGrid*>(&view) != nullptr;
    return view.model()->index(grid ? row + 1 : row, grid ? 2 : 1);
}

} // namespace

// Every kind of list: the row shows the remark's start, which is drawn whole
// in a column fitted to it (as wide as for the start alone); Ctrl+C on the
// cell and the program's read give the whole remark, and the cell's tooltip
// the tip of the whole.
TEST(ShownText, EveryListShowsAndFitsTheStartAndGivesTheWholeWhereAsked)
{
    const QString remark = longRemark();
    for (const ShownList& kind : kLists) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<QAbstractItemView> view(kind.make({QStringLiteral("LogIn:"), remark}));
        view->resize(900, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_NE(qobject_cast<ShownTextDelegate*>(view->itemDelegate()), nullptr);
        kind.fit(*view);
        QApplication::processEvents();
        EXPECT_EQ(cut(*view).join(u'\n').toStdString(), "");
        const int fitted = view->visualRect(remarkCell(*view, 1)).width();

        std::unique_ptr<QAbstractItemView> startOnly(kind.make({QStringLiteral("LogIn:"), ShownStart(remark)}));
        startOnly->resize(900, 300);
        startOnly->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(startOnly.get()));
        kind.fit(*startOnly);
        QApplication::processEvents();
        EXPECT_EQ(fitted, startOnly->visualRect(remarkCell(*startOnly, 1)).width());

        EXPECT_EQ(kind.read(*view, 1), remark);
        view->setCurrentIndex(remarkCell(*view, 1));
        view->setFocus();
        QApplication::clipboard()->clear();
        QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text().size(), remark.size());
        EXPECT_TRUE(QApplication::clipboard()->text() == remark);

        view->scrollTo(remarkCell(*view, 1));
        const QPoint at = view->visualRect(remarkCell(*view, 1)).topLeft() + QPoint(5, 5);
        QHelpEvent ask(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &ask);
        EXPECT_EQ(QToolTip::text(), WholeTextTip(remark));
        QToolTip::hideText();
        QApplication::clipboard()->clear();
    }
}

// A list with a delegate of its own keeps it; one with Qt's own gets the
// list's delegate once it is polished.
TEST(ShownText, EveryViewWithQtsOwnDelegateTakesTheListsOnce)
{
    QListWidget plain;
    QListWidget own;
    // A window's delegate that does not name itself to Qt (no Q_OBJECT).
    struct Drawn : QStyledItemDelegate {
        using QStyledItemDelegate::QStyledItemDelegate;
    };
    auto* drawn = new Drawn(&own);
    own.setItemDelegate(drawn);
    EXPECT_EQ(qobject_cast<ShownTextDelegate*>(plain.itemDelegate()), nullptr) << "not yet polished";
    plain.ensurePolished();
    own.ensurePolished();
    auto* taken = qobject_cast<ShownTextDelegate*>(plain.itemDelegate());
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(own.itemDelegate(), drawn);
    plain.show();
    EXPECT_EQ(plain.itemDelegate(), taken);
}
