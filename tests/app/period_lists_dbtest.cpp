// Every window that lists a period says in words why its list is empty when
// the period ends before it starts, and says nothing once it does not; one
// Enter in its search box searches once.
#include "app/Startup.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/dates/DateRule.h"
#include "shared/windows/WindowRegistry.h"
#include "testkit/TestDatabase.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QDateEdit>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::ui::DialogScript;

// Each test runs on the test database: SetUp points both program connections at it, so a window's
// queries and its log writes all go through conn(), and TearDown resets the program values.
class PeriodLists : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        // The values are reset before the two connections are set, so whatever a previous test
        // left in them does not carry into this one.
        shared::ResetValues();
        shared::Values().cnSQL = &conn();
        shared::Values().cnLog = &conn();
    }
    void TearDown() override
    {
        // The values are reset before the base TearDown, while the connection they point at is
        // still there.
        shared::ResetValues();
        testkit::DbTest::TearDown();
    }
};

// A window from the registry, shown off the screen (null when none is named so).
std::unique_ptr<QWidget> shownWindow(const char* name)
{
    std::unique_ptr<QWidget> window(shared::WindowRegistry::instance().create(QString::fromLatin1(name)));
    if (window) {
        // With WA_DontShowOnScreen the window is shown, so show-time handling runs and isVisibleTo
        // answers as for a real window, yet nothing appears on the screen.
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
    }
    return window;
}

// The data rows a window's list shows.
int listed(QWidget& window, const char* list)
{
    // Row 0 of a grid is its header, so counting starts at 1. A row whose columns 1 and 2 are both
    // empty is not counted, so a grid that keeps a blank row still counts 0.
    if (auto* grid = window.findChild<platform::ui::FlexGrid*>(QString::fromLatin1(list))) {
        int rows = 0;
        for (int r = 1; r < grid->Rows(); ++r)
            rows += grid->TextMatrix(r, 1).isEmpty() && grid->TextMatrix(r, 2).isEmpty() ? 0 : 1;
        return rows;
    }
    if (auto* tree = window.findChild<QTreeWidget*>(QString::fromLatin1(list)))
        return tree->topLevelItemCount();
    // The -1 also makes the caller's EXPECT_EQ fail, so a misnamed list is reported twice rather
    // than passing.
    ADD_FAILURE() << "no list " << list;
    return -1;
}

TEST_F(PeriodLists, AListWhosePeriodEndsBeforeItStartsSaysWhyItIsEmpty)
{
    const struct {
        const char* window;
        const char* start;
        const char* end;
        const char* search;
        const char* list;
        const char* listed;
    } cases[] = {
        {"frmAssessStatus", "txtStartDAte", "txtEndDate", "cmdSearch", "MSHFlexAssess", "assessments"},
        {"frmTrails", "dptStart", "dptEnd", "cmdPrint", "ListView1", "log entries"},
        {"frmViewReferral", "txtStartDAte", "txtEndDate", "cmdSearch", "grdReferral", "referrals"},
    };
    // The period starts today and ends yesterday, so it ends before it starts.
    const QDate today = QDate::currentDate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        DialogScript script;
        const std::unique_ptr<QWidget> window = shownWindow(c.window);
        ASSERT_NE(window, nullptr);
        auto* start = window->findChild<QDateEdit*>(QString::fromLatin1(c.start));
        auto* end = window->findChild<QDateEdit*>(QString::fromLatin1(c.end));
        auto* search = window->findChild<QAbstractButton*>(QString::fromLatin1(c.search));
        auto* note = window->findChild<QLabel*>(QStringLiteral("lblPeriod"));
        ASSERT_TRUE(start && end && search && note);

        start->setDate(today);
        end->setDate(today.addDays(-1));
        search->click();
        EXPECT_EQ(listed(*window, c.list), 0);
        EXPECT_TRUE(note->isVisibleTo(window.get()));
        // The note must equal what EmptyPeriodNote gives for these two dates and this window's
        // word, and must also begin with the fixed wording. A change to either the window or the
        // helper therefore fails here.
        EXPECT_EQ(note->text(), shared::EmptyPeriodNote(today, today.addDays(-1), QString::fromLatin1(c.listed)));
        EXPECT_TRUE(note->text().startsWith(QStringLiteral("No %1 are listed: the end date ").arg(QLatin1String(c.listed))));

        // A period of one day says nothing, whatever it lists.
        end->setDate(today);
        // A second search with the two dates equal must hide the note and clear its text.
        search->click();
        EXPECT_FALSE(note->isVisibleTo(window.get()));
        EXPECT_TRUE(note->text().isEmpty());
        window->close();
    }
}

TEST_F(PeriodLists, OneEnterInTheSearchBoxSearchesOnceAsTheSearchButtonDoes)
{
    const struct {
        const char* window;
        const char* box;
        const char* search;
        const char* list;
    } cases[] = {
        {"frmAssessStatus", "txtSearch", "cmdSearch", "MSHFlexAssess"},
        {"frmViewReferral", "txtSearch", "cmdSearch", "grdReferral"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        DialogScript script;
        const std::unique_ptr<QWidget> window = shownWindow(c.window);
        ASSERT_NE(window, nullptr);
        auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(c.box));
        auto* search = window->findChild<QAbstractButton*>(QString::fromLatin1(c.search));
        ASSERT_TRUE(box && search);
        box->setText(QStringLiteral("SERRANO"));

        quint64 before = conn().statementsRun();
        search->click();
        // oneSearch is the number of statements one click of the button runs. The ASSERT_GT stops
        // a click that runs none, because Enter would then pass the equality below at zero.
        const quint64 oneSearch = conn().statementsRun() - before;
        ASSERT_GT(oneSearch, 0u);
        const int shown = listed(*window, c.list);

        // The box takes focus so that the Return key goes to it.
        box->setFocus();
        before = conn().statementsRun();
        QTest::keyClick(box, Qt::Key_Return);
        // Enter must run exactly as many statements as one click. A second search set off by the
        // same key would double the count.
        EXPECT_EQ(conn().statementsRun() - before, oneSearch);
        // The list after Enter must hold as many rows as after the click.
        EXPECT_EQ(listed(*window, c.list), shown);
        window->close();
    }
}

} // namespace
