// The user-log viewer: the login records with their details, the user-ID
// search box with its key filter and type-ahead, and the printed log.
#include "admin/frmUserLogs.h"
#include "admin_support.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "shared/report/frmReportViewer.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace admin_test;
using admin::frmUserLogs;
using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;

namespace {

class UserLogs : public AdminDb {
protected:
    void SetUp() override
    {
        AdminDb::SetUp();
        // Two users whose IDs begin with letters, logged in last.
        const auto login = [&](long long key, const char* employee) {
            conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserLogin (logsequence, EmployeeID, LoginDate, "
                                       "LogOutDate, Remarks) VALUES (?, ?, ?, ?, 'LogIn:Exit program;')"),
                        {key, QString::fromLatin1(employee), QDateTime(QDate(2026, 12, 14), QTime(9, 0)),
                         QDateTime(QDate(2026, 12, 14), QTime(10, 0))});
        };
        login(990001, "B200");
        login(990002, "A100");
        window = std::make_unique<frmUserLogs>();
        window->show();
        window->Form_Activate();
    }
    void TearDown() override
    {
        window.reset();
        AdminDb::TearDown();
    }
    // The user ID of the grid's current row.
    QString current() { return window->gridLog->TextMatrix(window->gridLog->Row(), 1); }
    void clickRow(int row)
    {
        window->gridLog->setRow(row);
        window->gridLog_Click();
    }
    // The five values the printed log got, and its caption.
    struct Printed {
        QStringList values;
        QString caption;
        QString firstPage;
    };
    void expectPrint(Printed& printed)
    {
        script->answerModal([&printed](QDialog& d) {
            for (const auto& f : shared::OpenReport()->parameterFields())
                printed.values << f.currentValue().toString();
            printed.caption = d.windowTitle();
            if (const auto* doc = static_cast<shared::frmReportViewer&>(d).document()) {
                printed.firstPage = doc->pageText(0);
                // REHABMED_REPORT_PNG=/tmp/listuserlogs.png: the first page as an image, to look at.
                if (const QString png = qEnvironmentVariable("REHABMED_REPORT_PNG"); !png.isEmpty())
                    platform::report::renderPage(*doc, 0, 110).save(png);
            }
            return int(QDialog::Rejected);
        });
    }
    void print(QRadioButton* option)
    {
        window->cmdPrint_Click();
        if (option)
            option->setChecked(true);
        window->cmdPrint1_Click();
    }
    std::unique_ptr<frmUserLogs> window;
};

TEST_F(UserLogs, ListsEveryLoginNewestFirstAndShowsTheClickedOne)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("User Logs Viewer"));
    // The demo's eleven logins, this session's and the two above.
    EXPECT_EQ(window->gridLog->Rows() - 1, 14);
    EXPECT_EQ(column(*window->gridLog, 1).mid(0, 2), words("A100 B200"));
    EXPECT_EQ(window->gridLog->ColWidth(0), 0);  // the key, out of sight
    EXPECT_EQ(window->gridLog->ColWidth(4), 0);
    EXPECT_EQ(window->txtStartDate->text(), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_TRUE(logRemarks().endsWith(QStringLiteral("Open User Logs;")));

    const int staff = rowOf(*window->gridLog, 1, QStringLiteral("0002"));
    clickRow(staff);
    // REHABMED_WINDOW_PNG=/tmp/frmUserLogs.png: the window as it looks now.
    if (const QString png = qEnvironmentVariable("REHABMED_WINDOW_PNG"); !png.isEmpty())
        window->grab().save(png);
    EXPECT_EQ(window->txtUserID->text(), QStringLiteral("0002"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("BAUTISTA, CARLO DIZON"));
    EXPECT_FALSE(window->txtLogin->text().isEmpty());
    EXPECT_TRUE(window->txtActivities->toPlainText().startsWith(QStringLiteral("LogIn:")));
    EXPECT_EQ(window->shownLogKey(), window->gridLog->TextMatrix(staff, 0));

    // A click on the header row clears the panel and looks nothing up.
    clickRow(0);
    EXPECT_TRUE(window->txtUserID->text().isEmpty());
    EXPECT_TRUE(window->shownLogKey().isEmpty());
}

TEST_F(UserLogs, TypeAheadFindsAnOlderUserBeyondTheRowsRead)
{
    // A busy user logs in 2001 times after A100's last login.
    conn().transaction([&] {
        for (long long k = 1; k <= 2001; ++k)
            conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserLogin (logsequence, EmployeeID, LoginDate, "
                                       "Remarks) VALUES (?, '0001', ?, 'LogIn:')"),
                        {990002 + k, QDateTime(QDate(2026, 12, 15), QTime(8, 0)).addSecs(k)});
    });
    window->Form_Activate();
    ASSERT_TRUE(window->gridLog->hasMoreRows());
    window->txtSearch->clear();
    window->txtSearch_KeyPress('A');
    EXPECT_EQ(current(), QStringLiteral("A100"));
    // Every login stays in the list: read on, it holds them all.
    window->gridLog->fetchTo(14 + 2001 + 1);
    EXPECT_EQ(window->gridLog->Rows() - 1, 14 + 2001);
}

TEST_F(UserLogs, SearchBoxKeysAreFilteredAndMoveTheCurrentRow)
{
    const struct {
        const char* box;  // the text before the key
        int key;
        int kept;          // the key typed instead, 0 dropped
        const char* row;   // the user ID the current row shows after; "-" unchanged
    } cases[] = {
        {"", 'a', 'A', "A100"},    // lower case comes in capitals and selects
        {"", ',', 0, "-"},         // no leading comma
        {"", ' ', 0, "-"},         // nor a leading blank
        {"  ", ',', 0, "-"},
        {"A1,", ',', 0, "-"},      // a second comma
        {"A1", ',', ',', "-"},     // the first one passes; no user ID holds it
        {"", '#', 0, "-"},         // outside the allowed set
        {"", '?', 0, "-"},
        {"", '(', 0, "-"},
        {"000", '2', '2', "0002"},
        {"B", 'x', 'X', "-"},
        {"B", 8, 8, "A100"},       // Backspace with one character: the first row
        {"B2", 8, 8, "B200"},      // with more: the text before the deletion
        {"B", '/', '/', "A100"},   // the slash is taken like Backspace
        {"000", 13, 13, "-"},      // Enter does nothing more
    };
    for (const auto& c : cases) {
        const int last = window->gridLog->Rows() - 1;
        window->gridLog->setRow(last);
        window->txtSearch->setText(QString::fromLatin1(c.box));
        EXPECT_EQ(window->txtSearch_KeyPress(qint16(c.key)), c.kept) << c.box << " + " << c.key;
        const QString expected = QString::fromLatin1(c.row);
        if (expected == QLatin1String("-"))
            EXPECT_EQ(window->gridLog->Row(), last) << c.box << " + " << c.key;
        else
            EXPECT_EQ(current(), expected) << c.box << " + " << c.key;
    }
}

TEST_F(UserLogs, EveryKeyGoingDownSearchesWithTheTextBeforeIt)
{
    window->txtSearch->setFocus();
    QTest::keyClick(window->txtSearch, Qt::Key_A);  // searches for "", then types A and selects
    EXPECT_EQ(window->txtSearch->text(), QStringLiteral("A"));
    EXPECT_EQ(current(), QStringLiteral("A100"));
    EXPECT_EQ(window->gridLog->Rows() - 1, 14);
    QTest::keyClicks(window->txtSearch, QStringLiteral("100"));
    EXPECT_EQ(window->txtSearch->text(), QStringLiteral("A100"));
    // Shift alone searches with "A100": only that user's logins are left.
    QTest::keyClick(window->txtSearch, Qt::Key_Shift);
    EXPECT_EQ(column(*window->gridLog, 1), words("A100"));
    // A user ID that matches nobody leaves the list as it was.
    window->txtSearch->setText(QStringLiteral("ZZZ"));
    window->cmdSearch_Click();
    EXPECT_EQ(column(*window->gridLog, 1), words("A100"));
    // Coming back to the window lists everyone again.
    window->Form_Activate();
    EXPECT_EQ(window->gridLog->Rows() - 1, 14);
    // CANCEL empties the box.
    window->cmdNo_Click();
    EXPECT_TRUE(window->txtSearch->text().isEmpty());
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(UserLogs, ThePrintedLogGetsItsFiveValuesInEachMode)
{
    Printed all;
    expectPrint(all);
    print(window->optAll);
    EXPECT_EQ(all.values, (QStringList{"3", "", "", "Demo General Hospital ", "1 Demo Avenue, Demo City"}));
    EXPECT_EQ(all.caption, QStringLiteral("User Logs"));
    EXPECT_TRUE(all.firstPage.contains(QStringLiteral("USER LOGS")));
    EXPECT_TRUE(all.firstPage.contains(QStringLiteral("User ID: A100")));
    EXPECT_FALSE(window->frPrint->isVisible());

    Printed one;
    expectPrint(one);
    window->txtSearch->setText(QStringLiteral(" 0002 "));
    print(window->optUser);
    EXPECT_EQ(one.values, (QStringList{"1", "0002", "", "Demo General Hospital ", "1 Demo Avenue, Demo City"}));
    EXPECT_TRUE(one.firstPage.contains(QStringLiteral("BAUTISTA, CARLO DIZON")));
    EXPECT_FALSE(one.firstPage.contains(QStringLiteral("A100")));

    const int staff = rowOf(*window->gridLog, 1, QStringLiteral("0003"));
    clickRow(staff);
    const QString shown = window->gridLog->TextMatrix(staff, 0);
    // Type-ahead moves the current row; the log shown is the one printed.
    window->txtSearch->setText(QString());
    window->txtSearch_KeyPress('A');
    ASSERT_EQ(current(), QStringLiteral("A100"));
    Printed selected;
    expectPrint(selected);
    print(window->optSelect);
    EXPECT_EQ(selected.values, (QStringList{"2", shown, "", "Demo General Hospital ", "1 Demo Avenue, Demo City"}));
    EXPECT_TRUE(selected.firstPage.contains(QStringLiteral("User ID: 0003")));
    EXPECT_FALSE(selected.firstPage.contains(QStringLiteral("A100")));
    EXPECT_EQ(selected.firstPage.count(QStringLiteral("User ID:")), 1);

    EXPECT_TRUE(logRemarks().endsWith(QStringLiteral(" Print User Logs;Click print User Logs;")));
    EXPECT_EQ(logRemarks().count(QStringLiteral("Click print User Logs;")), 3);
}

TEST_F(UserLogs, PrintingRefusesAnEmptyUserAndNoChosenLog)
{
    script->answer(MsgBoxResult::OK);
    print(window->optUser);
    EXPECT_EQ(script->lastText(), QStringLiteral("Cannot Print Your Request because the User ID is blank."));
    EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
    EXPECT_FALSE(window->frPrint->isVisible());

    script->answer(MsgBoxResult::OK);
    print(window->optSelect);
    EXPECT_EQ(script->lastText(), QStringLiteral("Cannot Print Your Request because you did not choose any user."));
    EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
    EXPECT_TRUE(script->shown(DialogKind::Modal).empty());
    EXPECT_EQ(logRemarks().count(QStringLiteral("Click print User Logs;")), 0);

    // No option chosen: only the first remark, and the options stay open.
    window->cmdPrint_Click();
    window->optSelect->setAutoExclusive(false);
    window->optSelect->setChecked(false);
    window->cmdPrint1_Click();
    EXPECT_TRUE(window->frPrint->isVisible());
    EXPECT_EQ(logRemarks().count(QStringLiteral(" Print User Logs;")), 3);
}

TEST_F(UserLogs, PrintTestSetsTheRadiologyReportsFieldsByName)
{
    shared::Values().strCompanyName = QStringLiteral("  Demo General Hospital  ");
    window->PrintTest();
    platform::report::Report* report = shared::OpenReport();
    ASSERT_NE(report, nullptr);
    QStringList fields;
    for (const auto& f : report->parameterFields())
        fields << f.name() + u'=' + f.currentValue().toString();
    EXPECT_EQ(fields, (QStringList{"Type=", "UserID=", "Date=", "HospitalName=Demo General Hospital",
                                   "Address=1 Demo Avenue, Demo City"}));
    for (const auto& t : report->tables())
        EXPECT_TRUE(t.location().startsWith(QStringLiteral("RADIOLOGY."), Qt::CaseInsensitive)) << t.location().toStdString();
    EXPECT_TRUE(script->shown().empty());  // neither previewed nor printed
    EXPECT_GT(report->run().pageCount(), 0);
}

TEST_F(UserLogs, CancelLogsAndCloses)
{
    window->cmdClose_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(logRemarks().endsWith(QStringLiteral("Open User Logs; Cancel;")));
}

} // namespace
