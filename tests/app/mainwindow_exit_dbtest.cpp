// Leaving the program: the exit question, the log-out on the user's login
// row, and the load that stops when a drug component cannot connect.
#include "mainwindow_support.h"
#include "shared/ProgramValues.h"

#include <QTimer>

using namespace mainwindow_test;
using namespace platform::ui;

namespace {

// Fixture that reads the user's login row and checks the exit question's every attribute.
class MainWindowExit : public MainWindowDb {
protected:
    void TearDown() override
    {
        // The drug connectors are static hooks; resetting them before the base tear-down keeps a
        // failing connector set by one test out of the tests after it.
        app::frmPTMenu::DrugListConnector() = nullptr;
        app::frmPTMenu::DrugConnector() = nullptr;
        MainWindowDb::TearDown();
    }
    // The newest login row of employee 0001, by highest logsequence; each check reads row 0.
    his::db::RowSet loginRow()
    {
        return conn().query(QStringLiteral("SELECT Remarks, LogOutDate FROM clinical_area.tbPT_UserLogin "
                                           "WHERE EmployeeID = '0001' ORDER BY logsequence DESC LIMIT 1"));
    }
    // Every attribute of the question is checked, so a change of text, title, icon or buttons
    // fails here.
    void expectExitQuestion(const DialogRecord& r)
    {
        EXPECT_EQ(r.kind, DialogKind::Message);
        EXPECT_EQ(r.text, QStringLiteral("Exit Program?"));
        EXPECT_EQ(r.title, QStringLiteral("Rehabilitation Medicine System"));
        EXPECT_EQ(r.icon, MsgBoxIcon::Question);
        EXPECT_EQ(r.buttons, MsgBoxButtons::OKCancel);
    }
};

TEST_F(MainWindowExit, CancelKeepsTheProgramAndWritesNothing)
{
    openLoginRow();
    load();
    script->clearShown();
    // Cancel makes close() return false: the close is refused.
    script->answer(MsgBoxResult::Cancel);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(script->shown().size(), 1u);
    expectExitQuestion(script->shown().front());

    const auto row = loginRow();
    // Remarks still hold only "LogIn:" and LogOutDate stays null, so nothing was written.
    EXPECT_EQ(row.text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:"));
    EXPECT_TRUE(row.isNull(0, QStringLiteral("LogOutDate")));
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_TRUE(window->tmrNotice->isActive());
}

TEST_F(MainWindowExit, OkLogsExitProgramAndClosesTheLoginRow)
{
    openLoginRow();
    load();
    script->clearShown();
    // Answers are taken in order: Cancel for the first close, OK for the second.
    script->answer(MsgBoxResult::Cancel).answer(MsgBoxResult::OK);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->close());
    ASSERT_EQ(script->shown().size(), 2u);
    expectExitQuestion(script->shown().back());

    const auto row = loginRow();
    // OK appends "Exit program;" to the row's Remarks and sets its LogOutDate; both timers stop.
    EXPECT_EQ(row.text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:Exit program;"));
    EXPECT_FALSE(row.isNull(0, QStringLiteral("LogOutDate")));
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_FALSE(window->tmrNotice->isActive());
    // Only one question, however the window is closed afterwards.
    window->close();
    EXPECT_EQ(script->shown().size(), 2u);
}

TEST_F(MainWindowExit, TheToolbarsExitAsksTheSameQuestion)
{
    openLoginRow();
    load();
    script->clearShown();
    script->answer(MsgBoxResult::OK);
    // The tool bar's lowercase "exit" key goes through the same question and log-out.
    window->Toolbar1_ButtonClick(QStringLiteral("exit"));
    ASSERT_EQ(script->shown().size(), 1u);
    expectExitQuestion(script->shown().front());
    EXPECT_FALSE(loginRow().isNull(0, QStringLiteral("LogOutDate")));
}

TEST_F(MainWindowExit, ADrugComponentThatCannotConnectStopsTheLoad)
{
    const struct {
        bool listFails;
        const char* message;
    } cases[] = {{true, "Cannot load supplies list."}, {false, "Cannot load supplies information."}};
    for (const auto& c : cases) {
        // c is captured by reference, valid while this loop turn lasts.
        app::frmPTMenu::DrugListConnector() = [&](his::db::Connection&) { return !c.listFails; };
        app::frmPTMenu::DrugConnector() = [](his::db::Connection&) { return false; };
        openLoginRow();

        // Cancel: the window stays, its load cut short.
        newScript();
        // The first answer acknowledges the error, the second cancels the exit question.
        script->answer(MsgBoxResult::OK).answer(MsgBoxResult::Cancel);
        load();
        QStringList texts = script->texts();
        EXPECT_EQ(texts, (QStringList{QString::fromLatin1(c.message), QStringLiteral("Exit Program?")}));
        EXPECT_EQ(script->shown(DialogKind::Message).front().icon, MsgBoxIcon::Critical);
        // The title without its caption and mnuMedCert still shown prove the load stopped before
        // both of those steps.
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Rehabilitation Medicine"));  // no caption
        EXPECT_TRUE(window->shown(QStringLiteral("mnuMedCert")));                      // no site switches
        EXPECT_TRUE(loginRow().isNull(0, QStringLiteral("LogOutDate")));

        // OK: the program ends, the login row closed.
        newScript();
        script->answer(MsgBoxResult::OK).answer(MsgBoxResult::OK);
        load();
        EXPECT_EQ(script->texts(), (QStringList{QString::fromLatin1(c.message), QStringLiteral("Exit Program?")}));
        EXPECT_EQ(loginRow().text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:Exit program;"));
        EXPECT_FALSE(loginRow().isNull(0, QStringLiteral("LogOutDate")));
        // It is not shown afterwards.
        window->show();
        EXPECT_FALSE(window->isVisible());
    }
}

} // namespace
