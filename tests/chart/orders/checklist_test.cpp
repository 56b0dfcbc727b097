// The check-box list of exams: each item's name and codes shown whole, the
// codes at the list's right edge; a click or Space turns a tick over.
#include "chart/orders/CheckList.h"
#include "chart/orders/ExamListEntry.h"
#include "testkit/ShownWhole.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace chart::orders;

namespace {

// Longer than 45 characters; the shown name keeps only its first 45.
const QString kLongName = QStringLiteral("Glycosylated haemoglobin with estimated average");

QStringList entries()
{
    // As the cases below show, the shown codes put department and section first and the code
    // after, padded. LB, CH and 12 show as LBCH   12, while CHE with L021 fills LBCHEL021 with no
    // padding. The fourth item's blank name shows as a null name.
    return {ExamListEntry(QStringLiteral("Blood urea nitrogen"), QStringLiteral("LB"), QStringLiteral("12"), QStringLiteral("CH")),
            ExamListEntry(kLongName, QStringLiteral("LB"), QStringLiteral("L021"), QStringLiteral("CHE")),
            ExamListEntry(QStringLiteral("Chest pa"), QStringLiteral("XR"), QStringLiteral("X001")),
            ExamListEntry(QStringLiteral(" "), QStringLiteral("LB"), QStringLiteral("7"), QStringLiteral("HE")),
            OthersEntry(QStringLiteral("Physical therapy"), QStringLiteral("PT"))};
}

} // namespace

TEST(ExamListEntryTest, ShownPartsAreTheNameAndTheCodesAfterTheGap)
{
    // The last case has no wide gap, so it is taken as all name: outer blanks are trimmed, the
    // inner double blank is kept, and codes are empty.
    const struct {
        const char* name;
        QString entry, shownName, shownCodes;
    } cases[] = {
        {"laboratory", entries()[0], QStringLiteral("Blood urea nitrogen"), QStringLiteral("LBCH   12")},
        {"a 45-character name", entries()[1], kLongName.left(45), QStringLiteral("LBCHEL021")},
        {"x-ray", entries()[2], QStringLiteral("Chest pa"), QStringLiteral("XR X001")},
        {"a Null laboratory name", entries()[3], QString(), QStringLiteral("LBHE    7")},
        {"other departments", entries()[4], QStringLiteral("Physical therapy"), QStringLiteral("PT")},
        {"no gap: all name", QStringLiteral(" Two  blanks "), QStringLiteral("Two  blanks"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EntryShown shown = EntryShownParts(c.entry);
        EXPECT_EQ(shown.name, c.shownName);
        EXPECT_EQ(shown.codes, c.shownCodes);
    }
}

TEST(CheckListTest, ShowsNamesAndCodesWholeAndScrollsSidewaysOnlyWhenTooNarrow)
{
    const struct {
        const char* name;
        bool withLongest;  // the 45-character name among the items
        int width;
        bool scrolls;
    } cases[] = {
        {"short names at a common list's width", false, 310, false},
        {"the longest name at the pick list's width", true, 520, false},
        {"narrower than the longest name and its codes", true, 310, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckList list;
        QStringList items = entries();
        // Without the longest entry, four short items remain for the 310-pixel width.
        if (!c.withLongest)
            items.removeAt(1);
        for (const QString& e : items)
            list.AddItem(e);
        list.resize(c.width, 200);
        list.show();
        QApplication::processEvents();
        // Sideways scrolling is judged by the scroll bar's range: a maximum above 0 means the
        // content is wider than the viewport.
        EXPECT_EQ(list.horizontalScrollBar()->maximum() > 0, c.scrolls);
        // Cut items are checked only when no scrolling is expected, since part of a scrolling
        // list's text lies outside its viewport.
        if (!c.scrolls) {
            EXPECT_EQ(testkit::CutItems(list).join(u'\n').toStdString(), "");
        }
        // The text read back is the item's own.
        for (int i = 0; i < list.count(); ++i)
            EXPECT_TRUE(items.contains(list.List(i))) << list.List(i).toStdString();
    }
}

TEST(CheckListTest, AClickOrSpaceTurnsTheTickOver)
{
    CheckList list;
    for (const QString& e : entries())
        list.AddItem(e);
    list.resize(330, 200);
    list.show();
    QApplication::processEvents();
    QSignalSpy clicks(&list, &CheckList::Click);
    // Row 2 is the Chest pa item, and both clicks land on the centre of its rectangle.
    const int row = 2;
    const QPoint onName = list.visualItemRect(list.item(row)).center();
    const struct {
        const char* name;
        std::function<void()> act;
        bool ticked;
    } steps[] = {
        {"a click ticks", [&] { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onName); }, true},
        {"Space unticks", [&] { QTest::keyClick(&list, Qt::Key_Space); }, false},
        {"a second click ticks again", [&] { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onName); }, true},
    };
    // Each step must keep the current row, set the tick as listed and emit Click exactly once
    // more, so n is the expected signal count: 3 after the three steps.
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(list.currentRow(), row);
        EXPECT_EQ(list.Selected(row), s.ticked);
        EXPECT_EQ(clicks.count(), ++n);
    }
}
