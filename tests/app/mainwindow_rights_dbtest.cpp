// The user's saved rights in the main window's menus and toolbar.
#include "mainwindow_support.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportHandlers.h"

#include <QAction>
#include <QDialog>

using namespace mainwindow_test;

namespace {

QStringList words(const char* text)
{
    QStringList out = QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
    out.sort();
    return out;
}

// The main window as a user sees it: which menus and buttons show enabled,
// and which of them the user's rights open beyond what a user without any
// right sees. Site "DOV", where the modalities and soft-goods menus show.
class MainWindowRights : public MainWindowDb {
protected:
    void SetUp() override
    {
        MainWindowDb::SetUp();
        shared::Values().strClientName = QStringLiteral("DOV");
        conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserRights SET EmployeeRights = '' WHERE EmployeeID = '0005'"));
        m_none = usableWithoutRights();
    }
    // Every control that shows and is enabled, by name.
    QStringList usable() const
    {
        QStringList out;
        for (const QString& name : window->controlNames())
            if (window->shown(name) && window->control(name)->isEnabled())
                out << name;
        out.sort();
        return out;
    }
    // What the current user can use that a user without rights cannot, and
    // checks that the rights take nothing away.
    QStringList openedByRights()
    {
        const QStringList now = usable();
        QStringList opened, closed;
        for (const QString& name : now)
            if (!m_none.contains(name))
                opened << name;
        for (const QString& name : m_none)
            if (!now.contains(name))
                closed << name;
        EXPECT_EQ(closed, QStringList()) << "a right never disables a control";
        return opened;
    }
    // Loads the window afresh and uses Build Interpretation, which applies
    // the rights again (the load alone leaves Notes disabled).
    void loadAndReapply()
    {
        load();
        script->answerModal(QDialog::Rejected);  // the interpretation build window
        window->mnuInterpretation_Click();
    }

private:
    // What a window of its own shows employee 0005, who holds no right.
    QStringList usableWithoutRights()
    {
        const QString employee = shared::Values().strCurrentEmployeeCode;
        auto currentUser = std::move(user);
        logIn(QStringLiteral("0005"));
        loadAndReapply();
        const QStringList none = usable();
        window.reset();
        user = std::move(currentUser);
        shared::Values().objCurrentUser = user.get();
        shared::Values().strCurrentEmployeeCode = employee;
        return none;
    }
    QStringList m_none;  // seen once, before the test changes any right
};

TEST_F(MainWindowRights, EachRightOpensItsOwnControlsAndNoOther)
{
    const struct {
        const char* right;
        const char* opens;
    } cases[] = {
        {"1", "mnuAssessmentEntry"},
        {"2", "mnuAssessmentStatus"},
        {"3", ""},  // the patient list's charging right only
        {"4", ""},  // its menu, "Rehab. Notes", never shows
        {"5", ""},
        {"6", "Toolbar1.Buttons(2)"},
        {"7", "mnuResult"},
        {"8", "mnuReport"},
        {"9", ""},
        {"10", ""},
        {"11", "mnuInterpretation"},
        {"12", "mnuModalities"},
        {"13", "mnuSoftGoods"},
        {"14", ""},
    };
    logIn(QStringLiteral("0005"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right);
        conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserRights SET EmployeeRights = ? WHERE EmployeeID = '0005'"),
                    {QStringLiteral("|") + QString::fromLatin1(c.right)});
        loadAndReapply();
        EXPECT_EQ(openedByRights(), words(c.opens));
        window.reset();
    }
}

TEST_F(MainWindowRights, EachDemoUserGetsTheMenusOfTheirRights)
{
    const struct {
        const char* employee;
        const char* afterLoad;          // Notes is disabled by the load whatever the rights
        const char* afterInterpretation;
    } cases[] = {
        {"0001",
         "mnuAssessmentEntry mnuAssessmentStatus mnuResult mnuReport mnuModalities mnuSoftGoods mnuInterpretation",
         "mnuAssessmentEntry mnuAssessmentStatus Toolbar1.Buttons(2) mnuResult mnuReport mnuModalities mnuSoftGoods "
         "mnuInterpretation"},
        {"0002", "mnuResult mnuModalities mnuSoftGoods", "Toolbar1.Buttons(2) mnuResult mnuModalities mnuSoftGoods"},
        {"0003", "mnuAssessmentEntry mnuAssessmentStatus", "mnuAssessmentEntry mnuAssessmentStatus"},
        {"0004", "mnuReport", "mnuReport"},
        {"0005", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.employee);
        logIn(QString::fromLatin1(c.employee));
        load();
        EXPECT_EQ(openedByRights(), words(c.afterLoad));
        script->answerModal(QDialog::Rejected);  // the interpretation build window
        window->mnuInterpretation_Click();
        EXPECT_EQ(openedByRights(), words(c.afterInterpretation));
        // A menu hidden by the load stays hidden when a right enables it.
        EXPECT_FALSE(window->shown(QStringLiteral("mnuRehabNotes")));
        window.reset();
    }
}

TEST_F(MainWindowRights, ThePatientLedgerButtonNeedsNoRight)
{
    // The button runs the ledger routine for any user; the Report menu
    // still needs report right 8.
    shared::ReportHandlers reports;
    int printed = 0;
    reports.add(QStringLiteral("Show_PatientLedger"), [&](QWidget*) { ++printed; });
    reports.add(QStringLiteral("mnuPatientsLedger"), [](QWidget*) {});
    for (const char* employee : {"0005", "0004"}) {  // no right; |3|8|9|10
        SCOPED_TRACE(employee);
        logIn(QString::fromLatin1(employee));
        script->answerModalAlways(QStringLiteral("frmSplash"), QDialog::Accepted);
        window = std::make_unique<app::frmPTMenu>(windows.registry, &reports);
        window->Form_Load();
        EXPECT_TRUE(window->toolbarButton(5)->isEnabled());
        EXPECT_EQ(window->control(QStringLiteral("mnuReport"))->isEnabled(), QLatin1String(employee) == "0004");
        const int before = printed;
        window->Toolbar1_ButtonClick(QStringLiteral("Ledger"));
        EXPECT_EQ(printed, before + 1);
        window.reset();
    }
}

TEST_F(MainWindowRights, RightsEditedMeanwhileTakeEffectAtBuildInterpretation)
{
    logIn(QStringLiteral("0003"));
    load();
    EXPECT_EQ(openedByRights(), words("mnuAssessmentEntry mnuAssessmentStatus"));
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserRights SET EmployeeRights = '| 7 |12' WHERE EmployeeID = '0003'"));
    EXPECT_EQ(openedByRights(), words("mnuAssessmentEntry mnuAssessmentStatus"));
    script->answerModal(QDialog::Rejected);
    window->mnuInterpretation_Click();
    EXPECT_EQ(openedByRights(), words("mnuResult mnuModalities"));
    // The interpretation build window opened after the rights were applied.
    EXPECT_EQ(modals(*script).last(), QStringLiteral("frmBuildPTNotes"));
}

TEST_F(MainWindowRights, AGrantedItemWhoseWindowIsNotBuiltStaysDisabled)
{
    windows.registry.addUnavailable(QStringLiteral("frmAssessment"), QStringLiteral("Cash Assessment Entry"));
    load();
    EXPECT_TRUE(window->granted(QStringLiteral("mnuAssessmentEntry")));
    EXPECT_FALSE(window->control(QStringLiteral("mnuAssessmentEntry"))->isEnabled());
    EXPECT_TRUE(window->control(QStringLiteral("mnuAssessmentStatus"))->isEnabled());
}

TEST_F(MainWindowRights, AFailedReadLeavesTheGovernedItemsDisabledAndSaysSo)
{
    conn().exec(QStringLiteral("DROP TABLE clinical_area.tbPT_DumpUserRights"));
    newScript();
    script->answer(platform::ui::MsgBoxResult::OK);
    load();
    EXPECT_EQ(openedByRights(), QStringList());
    ASSERT_EQ(script->texts().size(), 1);
    EXPECT_TRUE(script->texts().first().startsWith(QStringLiteral("Your rights could not be read")));
}

} // namespace
