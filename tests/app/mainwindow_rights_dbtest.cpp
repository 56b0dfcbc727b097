// The user's saved rights in the main window's menus and toolbar.
#include "mainwindow_support.h"
#include "shared/ProgramValues.h"

#include <QAction>
#include <QDialog>

using namespace mainwindow_test;

namespace {

QStringList words(const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); }

const QStringList kGoverned = words(
    "mnuAssessmentEntry mnuAssessmentStatus mnuRehabNotes Toolbar1.Buttons(2) mnuResult mnuReport mnuModalities "
    "mnuSoftGoods mnuInterpretation");

class MainWindowRights : public MainWindowDb {
protected:
    // The governed controls the rights leave enabled. A control that can be
    // seen is enabled exactly then (a hidden one reads disabled whatever).
    QStringList enabledGoverned()
    {
        QStringList out;
        for (const QString& name : kGoverned) {
            if (window->granted(name))
                out << name;
            if (window->shown(name))
                EXPECT_EQ(window->control(name)->isEnabled(), window->granted(name)) << name.toStdString();
        }
        return out;
    }
};

TEST_F(MainWindowRights, EachDemoUserGetsTheMenusOfTheirRights)
{
    const struct {
        const char* employee;
        const char* afterLoad;          // Notes is disabled by the load whatever the rights
        const char* afterInterpretation;
    } cases[] = {
        {"0001",
         "mnuAssessmentEntry mnuAssessmentStatus mnuRehabNotes mnuResult mnuReport mnuModalities mnuSoftGoods "
         "mnuInterpretation",
         "mnuAssessmentEntry mnuAssessmentStatus mnuRehabNotes Toolbar1.Buttons(2) mnuResult mnuReport mnuModalities "
         "mnuSoftGoods mnuInterpretation"},
        {"0002", "mnuRehabNotes mnuResult mnuModalities mnuSoftGoods",
         "mnuRehabNotes Toolbar1.Buttons(2) mnuResult mnuModalities mnuSoftGoods"},
        {"0003", "mnuAssessmentEntry mnuAssessmentStatus", "mnuAssessmentEntry mnuAssessmentStatus"},
        {"0004", "mnuReport", "mnuReport"},
        {"0005", "", ""},
    };
    for (const auto& c : cases) {
        logIn(QString::fromLatin1(c.employee));
        load();
        EXPECT_EQ(enabledGoverned(), words(c.afterLoad)) << c.employee;
        script->answerModal(QDialog::Rejected);  // the interpretation build window
        window->mnuInterpretation_Click();
        EXPECT_EQ(enabledGoverned(), words(c.afterInterpretation)) << c.employee;
        // A menu hidden by the load stays hidden when a right enables it.
        EXPECT_FALSE(window->shown(QStringLiteral("mnuRehabNotes"))) << c.employee;
        EXPECT_FALSE(window->shown(QStringLiteral("mnuModalities"))) << c.employee;
        window.reset();
    }
}

TEST_F(MainWindowRights, RightsEditedMeanwhileTakeEffectAtBuildInterpretation)
{
    logIn(QStringLiteral("0003"));
    load();
    EXPECT_EQ(enabledGoverned(), words("mnuAssessmentEntry mnuAssessmentStatus"));
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserRights SET EmployeeRights = '| 7 |12' WHERE EmployeeID = '0003'"));
    EXPECT_EQ(enabledGoverned(), words("mnuAssessmentEntry mnuAssessmentStatus"));
    script->answerModal(QDialog::Rejected);
    window->mnuInterpretation_Click();
    EXPECT_EQ(enabledGoverned(), words("mnuResult mnuModalities"));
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
    script = std::make_unique<platform::ui::DialogScript>();
    script->answer(platform::ui::MsgBoxResult::OK);
    load();
    EXPECT_TRUE(enabledGoverned().isEmpty());
    ASSERT_EQ(script->texts().size(), 1);
    EXPECT_TRUE(script->texts().first().startsWith(QStringLiteral("Your rights could not be read")));
}

} // namespace
