// The user rights editor: finding an employee, the ticks of the saved
// rights, and the save of the rights text with its build-file log line.
#include "admin/frmUserRights.h"
#include "admin_support.h"
#include "his/db/demo/DemoCases.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace admin_test;
using admin::frmUserRights;
using platform::ui::DialogKind;
using platform::ui::MsgBoxIcon;
using platform::ui::MsgBoxResult;
namespace cases = his::db::demo::cases;

namespace {

// Each test starts from a freshly shown editor with nothing chosen.
class UserRights : public AdminDb {
protected:
    void SetUp() override
    {
        AdminDb::SetUp();
        window = std::make_unique<frmUserRights>();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        AdminDb::TearDown();
    }
    // Searches for the typed code and chooses the first employee found.
    void choose(const QString& typed)
    {
        window->txtEmployeeID->setText(typed);
        window->cmdSearch_Click();
        // The double-click takes whichever grid row is current after the search.
        window->grdUsers_DblClick();
    }
    void setSaved(const QString& employee, const QString& rights)
    {
        // Deleting first leaves exactly one rights row for the employee, whatever was stored
        // before.
        conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ?"), {employee});
        conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
                    {employee, rights});
    }
    QVariant saved(const QString& employee)
    {
        // A QVariant is returned so a missing row (invalid) can be told apart from an empty saved
        // text.
        return conn().scalar(QStringLiteral("SELECT EmployeeRights FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ?"),
                             {employee});
    }
    QStringList buildLog()
    {
        // Only rows from the last day, in LogID order, as "EmployeeID DeptCode Remarks", for
        // example "0001 PT SAVE/EDIT USER RIGHTS; EMPLOYEEID:0008".
        const auto rows = conn().query(
            QStringLiteral("SELECT EmployeeID, DeptCode, Remarks FROM build_file.tbBuildUpdateLog WHERE TransDate >= ? "
                           "ORDER BY LogID"),
            {QDateTime::currentDateTime().addDays(-1)});
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, 0) + u' ' + rows.text(r, 1) + u' ' + rows.text(r, 2);
        return out;
    }
    void tick(const QStringList& codes)
    {
        const QStringList listed = window->ListedCodes();
        for (const QString& code : codes)
            window->lstRights->item(int(listed.indexOf(code)))->setCheckState(Qt::Checked);
    }
    std::unique_ptr<frmUserRights> window;
};

TEST_F(UserRights, OpensWithTheActiveRightsAndNothingChosen)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("User Rights"));
    EXPECT_EQ(window->ListedCodes(), words("1 2 3 4 5 6 7 8 9 10 11 12 13"));  // not the retired 14
    EXPECT_TRUE(window->TickedCodes().isEmpty());
    // The rights and Save stay disabled until an employee is chosen.
    EXPECT_FALSE(window->Frame2->isEnabled());
    EXPECT_FALSE(window->cmdSave->isEnabled());
    EXPECT_FALSE(window->fmeUsers->isVisible());
    EXPECT_TRUE(window->lstRights->item(0)->text().startsWith(QStringLiteral("Assessment Entry   ")));
}

TEST_F(UserRights, ASearchListsTheDepartmentAndTheChoiceTicksTheSavedRights)
{
    // Lower-case text containing an apostrophe still finds the one matching employee, 0008.
    window->txtEmployeeID->setText(QStringLiteral("o'neil"));
    QTest::keyClick(window->txtEmployeeID, Qt::Key_Return);  // Enter searches
    ASSERT_TRUE(window->fmeUsers->isVisible());
    EXPECT_EQ(column(*window->grdUsers, 1), words("0008"));
    EXPECT_EQ(column(*window->grdUsers, 2), QStringList{QStringLiteral("O'NEIL, MARIA SANTOS")});

    // A search that finds nobody leaves the list as it was, without a word.
    window->txtEmployeeID->setText(QStringLiteral("ZZZ"));
    window->cmdSearch_Click();
    EXPECT_EQ(column(*window->grdUsers, 1), words("0008"));

    window->txtEmployeeID->setText(QString());
    // An empty box lists all six employees of the department.
    window->cmdSearch_Click();
    EXPECT_EQ(column(*window->grdUsers, 1), words("0001 0002 0003 0004 0005 0008"));
    window->grdUsers->setRow(rowOf(*window->grdUsers, 1, QStringLiteral("0002")));
    QTest::keyClick(window->grdUsers, Qt::Key_Return);  // Enter chooses
    EXPECT_EQ(window->txtEmployeeID->text(), QStringLiteral("0002"));
    EXPECT_EQ(window->txtEmployee->text(), QStringLiteral("BAUTISTA, CARLO DIZON"));
    // These are the ticks for 0002's rights as saved in the demo data.
    EXPECT_EQ(window->TickedCodes(), words("3 4 6 7 12 13"));
    EXPECT_FALSE(window->fmeUsers->isVisible());
    EXPECT_TRUE(window->Frame2->isEnabled());
    EXPECT_TRUE(window->cmdSave->isEnabled());

    // An employee with no saved rights: nothing ticked, nothing said.
    choose(QStringLiteral("0008"));
    EXPECT_EQ(window->txtEmployeeID->text(), QStringLiteral("0008"));
    EXPECT_TRUE(window->TickedCodes().isEmpty());
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(UserRights, TheSavedTextIsReadFromItsFirstBar)
{
    const struct {
        const char* saved;
        const char* ticked;
    } cases[] = {
        {"|2|7", "2 7"},
        {"2|7", "7"},
        {"7", ""},
        {"|7", "7"},       // code 7 is read from its entry's last two characters
        {"|13|1", "1 13"}, // the list's order
        {"|14|3", "3"},    // a retired right is not listed
        {"|07|8", "8"},
        {"", ""},
    };
    // Each case overwrites 0005's saved text and chooses 0005 again. The "" case expecting no
    // ticks shows that a new choice clears the previous case's ticks.
    for (const auto& c : cases) {
        setSaved(QStringLiteral("0005"), QString::fromLatin1(c.saved));
        choose(QStringLiteral("0005"));
        EXPECT_EQ(window->TickedCodes(), words(c.ticked)) << c.saved;
    }
}

TEST_F(UserRights, SaveWritesTheTicksInListOrderAndSaysSoAfterTheCommit)
{
    choose(QStringLiteral("0008"));
    // The codes are ticked out of order. They are saved in list order with a leading bar:
    // "|1|3|12".
    tick(words("12 1 3"));
    script->answer(MsgBoxResult::OK);
    window->cmdSave->click();
    EXPECT_EQ(saved(QStringLiteral("0008")).toString(), QStringLiteral("|1|3|12"));
    // The message text comes out only after the commit, and the editor then closes as Accepted.
    ASSERT_EQ(script->texts(), QStringList{QStringLiteral("User Rights Updated. Re-LogIn the Module.")});
    EXPECT_EQ(script->last()->icon, MsgBoxIcon::Information);
    EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // The log line names the logged-in user 0001 and the PT department.
    EXPECT_EQ(buildLog(), QStringList{QStringLiteral("0001 PT SAVE/EDIT USER RIGHTS; EMPLOYEEID:0008")});
}

TEST_F(UserRights, NothingTickedSavesNoRightAndARetiredRightIsDropped)
{
    // Retired right 14 is not listed, so it can't be ticked; saving the ticks unchanged writes
    // "|1|2".
    setSaved(QStringLiteral("0003"), QStringLiteral("|1|14|2"));
    choose(QStringLiteral("0003"));
    script->answer(MsgBoxResult::OK);
    window->cmdSave_Click();
    EXPECT_EQ(saved(QStringLiteral("0003")).toString(), QStringLiteral("|1|2"));

    // A fresh editor, because the save above closed the first one.
    window = std::make_unique<frmUserRights>();
    window->show();
    choose(QStringLiteral("0003"));
    // Select All, then unticked: every entry unticked, the saved ones too.
    window->chkSelectAll->click();
    EXPECT_EQ(window->TickedCodes(), window->ListedCodes());
    window->chkSelectAll->click();
    EXPECT_TRUE(window->TickedCodes().isEmpty());
    script->answer(MsgBoxResult::OK);
    window->cmdSave_Click();
    // With nothing ticked, the row still exists and holds an empty text.
    ASSERT_TRUE(saved(QStringLiteral("0003")).isValid());
    EXPECT_EQ(saved(QStringLiteral("0003")).toString(), QString());
}

TEST_F(UserRights, ACodeTypedAfterTheChoiceIsTheOneSavedTo)
{
    // After choosing 0002, another code is typed and Save pressed: the ticks
    // go under the typed code, and the log line names the typed text.
    const QVariant before0002 = saved(QStringLiteral("0002"));
    const struct {
        const char* typed;
        bool byButton;
        const char* savedTo;  // "" refused: nobody has the code
        const char* logged;
    } roads[] = {
        {"0008", true, "0008", "0001 PT SAVE/EDIT USER RIGHTS; EMPLOYEEID:0008"},
        {" 0003", false, "0003", "0001 PT SAVE/EDIT USER RIGHTS; EMPLOYEEID: 0003"},
        {"0099", false, "", ""},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.typed);
        // Each road starts from a fresh editor with 0002 chosen.
        window = std::make_unique<frmUserRights>();
        window->show();
        choose(QStringLiteral("0002"));
        // The expected ticks are worked out before the tick: 0002's saved codes plus 8.
        const QStringList ticks = window->TickedCodes() + words("8");
        tick(words("8"));
        window->txtEmployeeID->setText(QString::fromLatin1(road.typed));
        // The choice stays open: its name, its ticks and Save.
        EXPECT_EQ(window->txtEmployee->text(), QStringLiteral("BAUTISTA, CARLO DIZON"));
        EXPECT_TRUE(window->cmdSave->isEnabled());
        EXPECT_TRUE(window->Frame2->isEnabled());
        const QStringList logBefore = buildLog();
        script->clearShown();
        script->answer(MsgBoxResult::OK);
        // Both the button and the direct slot call are covered.
        road.byButton ? window->cmdSave->click() : window->cmdSave_Click();
        const QString to = QString::fromLatin1(road.savedTo);
        // Refused road: a message appears, nothing is saved for 0099, no log line is written and
        // the editor stays open.
        if (to.isEmpty()) {
            EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The user rights were not saved.")))
                << script->lastText().toStdString();
            EXPECT_FALSE(saved(QStringLiteral("0099")).isValid());
            EXPECT_EQ(buildLog(), logBefore);
            EXPECT_TRUE(window->isVisible());
        } else {
            EXPECT_EQ(script->texts(), QStringList{QStringLiteral("User Rights Updated. Re-LogIn the Module.")});
            QStringList listedTicks;
            // The expected text follows list order. For 0002, "3 4 6 7 12 13" plus 8 gives
            // "|3|4|6|7|8|12|13".
            for (const QString& code : window->ListedCodes())
                if (ticks.contains(code))
                    listedTicks << code;
            EXPECT_EQ(saved(to).toString(), QStringLiteral("|") + listedTicks.join(u'|'));
            // The log line keeps the typed text exactly, so the leading blank appears as
            // "EMPLOYEEID: 0003".
            EXPECT_EQ(buildLog(), logBefore + QStringList{QString::fromLatin1(road.logged)});
            EXPECT_EQ(window->result(), QDialog::Accepted);
        }
    }
    // None of the roads changes 0002's own saved rights.
    EXPECT_EQ(saved(QStringLiteral("0002")), before0002);
}

TEST_F(UserRights, TheRightsAndTheirLogLineLandTogether)
{
    choose(QStringLiteral("0004"));
    tick(words("1"));
    // Without its counter row the log line can't be written, so the save fails.
    conn().exec(QStringLiteral("DELETE FROM build_file.tbCounter WHERE CounterName = 'BUILDLOG'"));
    script->answer(MsgBoxResult::OK);
    window->cmdSave_Click();
    EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The user rights were not saved.")));
    // The rights text is left as the demo saved it: the rights and the log line are written
    // together or not at all.
    EXPECT_EQ(saved(QStringLiteral("0004")).toString(), QStringLiteral("|3|8|9|10"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(UserRights, F12OpensTheAccessSettingsAndClosesTheEditorAfterThem)
{
    bool hiddenMeanwhile = false;
    // The check runs while the settings modal is open, so it sees the editor already hidden.
    script->answerModal([&](QDialog& settings) {
        hiddenMeanwhile = !window->isVisible();
        EXPECT_EQ(settings.objectName(), QStringLiteral("frmProgSettings"));
        return int(QDialog::Rejected);
    });
    QTest::keyClick(window->txtEmployeeID, Qt::Key_F12);
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_FALSE(window->isVisible());
    // Once the settings close, the editor is closed as Rejected, and exactly one modal was shown.
    EXPECT_EQ(window->result(), QDialog::Rejected);
    ASSERT_EQ(script->shown(DialogKind::Modal).size(), 1u);
}

TEST_F(UserRights, ADoubleClickBeforeAnySearchChoosesNobody)
{
    // The grid is still empty, so nobody is chosen and Save stays disabled.
    window->grdUsers_DblClick();
    EXPECT_TRUE(window->txtEmployeeID->text().isEmpty());
    EXPECT_FALSE(window->cmdSave->isEnabled());
}

} // namespace
