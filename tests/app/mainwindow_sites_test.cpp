// The main window's load without a database: which menus and buttons each
// client site and setting shows, the timers it starts, the caption, and
// items whose window is not part of the program yet.
#include "app/WindowList.h"
#include "shared/windows/WindowRegistry.h"
#include "app/ToolbarButton.h"
#include "app/frmPTMenu.h"
#include "mainwindow_support.h"
#include "platform/agent/Character.h"
#include "platform/ui/DialogScript.h"
#include "shared/ProgramValues.h"

#include <QDialog>
#include <QAction>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using app::frmPTMenu;
using namespace platform::ui;
using shared::Values;

namespace {

// Splits on spaces and skips empty parts, so the trailing space on each constant below adds no
// empty name. Unlike the rights test's version it does not sort, because this file only asks
// whether a name is contained.
QStringList words(const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); }

// The menus and buttons the site and setting switches govern.
const QStringList kWatched = words(
    "mnuMedCert mnuResult mnuResultInquiry mnuDailyCensus mnuWeeklyCensus mnuSpeechReport mnuMonthly mnuCensusIn "
    "mnuCensusOut mnuRehabNotes mnuInpatientCensusReport mnuIncomeReport menuIncomeReportDetailed "
    "menuIncomeReportSummary mnuFinancial mnuProofSheet mnuTreatmentReport mnuDailyPatientCensus mnuPTReport "
    "mnuGymReport mnuPTModReport mnuModalities mnuSoftGoods mnuGym mnuSorted mnuPTDiagnosis mnuPTDiagnosisReport "
    "mnuPTDiagnosisStatReport mnuBillPatienTreport mnuSummaryOfProcedures mnuRehabAuditReport mnuBimonthly "
    "mnuReportDoctors mnuReportDoctorsPD menuStatisticalReport mnuReportChargeAccount mnuTherapist mnuStatisticalReport "
    "mnuGymTherapist mnuSoftGoodsReport menuIncomeReport mnuDischargeNotice mnuStockCardReport mnuPatientsLedger "
    "mnRePrint mnuTechBuildfile mnuInterpretation mnuAssessmentEntry cmdReferral cmdViewReferral cmdRequest cmdGym "
    "cmdPackage cmdSheet");

// Shown at every site with every setting.
const char* kAlways =
    "mnuDischargeNotice mnuStockCardReport mnuPatientsLedger mnRePrint mnuTechBuildfile mnuInterpretation "
    "mnuAssessmentEntry cmdSheet ";
// Shown everywhere but at QEJ.
const char* kNotQEJ =
    "mnuBillPatienTreport mnuSummaryOfProcedures mnuRehabAuditReport mnuBimonthly mnuReportDoctors mnuReportDoctorsPD "
    "menuStatisticalReport ";
// The case table adds these three menus exactly where diagnosis is true, so the flag alone governs
// them at every site, QEJ included.
const char* kDiagnosis = "mnuPTDiagnosis mnuPTDiagnosisReport mnuPTDiagnosisStatReport ";
// These menus appear only in the "DOV" case. The lower-case "dov" case lacks them, as does its gym
// timer.
const char* kDOV =
    "mnuDailyPatientCensus mnuPTReport mnuGymReport mnuPTModReport mnuModalities mnuSoftGoods mnuGym mnuSorted ";

// One load of the main window: a site code, two settings and the expected outcome. shown is a
// std::string so cases can join the constant lists with +. gymTimer is true only for the "DOV"
// case.
struct SiteCase {
    const char* site;
    bool diagnosis;
    bool freeTyping;
    std::string shown;  // every watched control not named here is hidden
    bool gymTimer;
};

// Each case resets the shared values, sets the site and both settings, then loads a fresh window.
// It checks every watched control's visibility both ways, the gym and free-typing timers, and that
// no message text appeared.
TEST(MainWindowSites, MenusAndButtonsBySiteAndSetting)
{
    // Copied into std::string so + concatenates them. Each constant ends in a space, so the joined
    // names stay apart.
    const std::string always = kAlways, notQEJ = kNotQEJ, diagnosis = kDiagnosis, dov = kDOV;
    // Every case but GASTO's includes these two result menus.
    const std::string results = "mnuResult mnuResultInquiry ";
    // What a site with no list of its own shows. The empty code, "dov" and "GASTO " all get it.
    // For example, "GASTO " with both settings off shows exactly this, without GASTO's census
    // menus, which proves a code must match whole.
    const std::string unlisted = always + notQEJ + results + "mnuInpatientCensusReport mnuTreatmentReport ";
    const SiteCase cases[] = {
        {"", true, false, unlisted + diagnosis, false},
        {"", false, true, unlisted + "cmdRequest", false},
        {"GASTO", true, false,
         always + notQEJ + diagnosis +
             "mnuMedCert mnuDailyCensus mnuWeeklyCensus mnuSpeechReport mnuMonthly mnuCensusIn mnuCensusOut "
             "mnuInpatientCensusReport mnuTreatmentReport",
         false},
        {"LUNE", true, false, always + notQEJ + diagnosis + results + "mnuTreatmentReport", false},
        {"ZELKAV", true, false,
         always + notQEJ + diagnosis + results + "mnuInpatientCensusReport cmdReferral cmdViewReferral", false},
        {"ZELTOW", false, true,
         always + notQEJ + results + "mnuInpatientCensusReport cmdReferral cmdViewReferral cmdRequest", false},
        {"DOV", true, false, unlisted + diagnosis + dov, true},
        {"QEJ", true, false,
         always + diagnosis + results +
             "mnuMonthly mnuCensusIn mnuCensusOut mnuIncomeReport menuIncomeReportDetailed menuIncomeReportSummary",
         false},
        {"QEJ", false, true,
         always + results +
             "mnuMonthly mnuCensusIn mnuCensusOut mnuIncomeReport menuIncomeReportDetailed menuIncomeReportSummary "
             "cmdRequest",
         false},
        // Site codes are whole, case-sensitive texts.
        {"dov", true, false, unlisted + diagnosis, false},
        {"GASTO ", false, false, unlisted, false},
    };

    for (const SiteCase& c : cases) {
        // Values() is shared program state, so each case starts from defaults rather than from the
        // previous case's settings.
        shared::ResetValues();
        auto& v = Values();
        v.strClientName = QString::fromLatin1(c.site);
        v.blnIsAllowDiagnosis = c.diagnosis;
        v.blnAllowToProcessFreeTypingRequest = c.freeTyping;

        DialogScript script;
        // Form_Load shows frmSplash modally; this answers it with Accepted every time it appears.
        script.answerModalAlways(QStringLiteral("frmSplash"), QDialog::Accepted);
        frmPTMenu window;
        window.Form_Load();

        // Names not in this list but in kWatched must be hidden, so a missing name fails as surely
        // as an extra one.
        const QStringList expected = QString::fromStdString(c.shown).split(u' ', Qt::SkipEmptyParts);
        for (const QString& name : kWatched) {
            const bool shouldShow = expected.contains(name);
            EXPECT_EQ(window.shown(name), shouldShow)
                << "site '" << c.site << "' diagnosis " << c.diagnosis << " free typing " << c.freeTyping << ": "
                << name.toStdString() << (shouldShow ? " should show" : " should be hidden");
        }
        // Timer5 is expected to run exactly when free typing is on. In this table tmrGym runs only
        // at "DOV".
        EXPECT_EQ(window.tmrGym->isActive(), c.gymTimer) << "site '" << c.site << "'";
        EXPECT_EQ(window.Timer5->isActive(), c.freeTyping) << "site '" << c.site << "'";
        // No site or setting makes the load show a message; any text shown is printed joined by
        // '|'.
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    }
    // Restores defaults so later tests don't inherit the last case's site.
    shared::ResetValues();
}

// With reset values, none of the nine timers runs before Form_Load. After it, five run: Timer1,
// Timer2, Timer7, Timer8 and tmrNotice.
TEST(MainWindowSites, TheLoadStartsTheTimersAtTheirIntervals)
{
    shared::ResetValues();
    DialogScript script;
    script.answerModalAlways(QStringLiteral("frmSplash"), QDialog::Accepted);
    frmPTMenu window;
    // Constructing the window alone starts no timer; only the load does.
    for (QTimer* t : {window.Timer1, window.Timer2, window.Timer5, window.Timer6, window.Timer7, window.Timer8,
                      window.tmrGym, window.tmrNotice, window.tmrMerlin})
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
    window.Form_Load();

    const struct {
        QTimer* timer;
        int interval;
        bool running;
    } timers[] = {
        {window.Timer1, 6000, true},  {window.Timer2, 200, true},   {window.Timer5, 6000, false},
        {window.Timer6, 200, false},  {window.Timer7, 6000, true},  {window.Timer8, 200, true},
        {window.tmrGym, 200, false},  {window.tmrNotice, 5000, true}, {window.tmrMerlin, 5000, false},
    };
    for (const auto& t : timers) {
        EXPECT_EQ(t.timer->interval(), t.interval) << t.timer->objectName().toStdString();
        EXPECT_EQ(t.timer->isActive(), t.running) << t.timer->objectName().toStdString();
    }
    // The splash showed first, modally.
    ASSERT_FALSE(mainwindow_test::modals(script).isEmpty());
    // The splash is the first modal of the load, before anything else it opens.
    EXPECT_EQ(mainwindow_test::modals(script).first(), QStringLiteral("frmSplash"));
    // The characters are loaded and wait hidden.
    ASSERT_NE(window.merlin(), nullptr);
    // Bonzi is reached as a member and Merlin through merlin(). Both must exist after the load yet
    // stay hidden.
    ASSERT_NE(window.Bonzi, nullptr);
    EXPECT_EQ(window.Bonzi->name(), QStringLiteral("Bonzi"));
    EXPECT_FALSE(window.merlin()->isShown());
    EXPECT_FALSE(window.Bonzi->isShown());
}

// The caption comes from the three version macros and is the same at every site. The background
// depends only on a "ZEL" prefix: ZELKAV and ZELTOW get PT_ZELKAV.jpg, while "" and DOV get Main
// Menu1.jpg.
TEST(MainWindowSites, CaptionStatusBarAndBackground)
{
    shared::ResetValues();
    Values().strCompanyName = QStringLiteral("Demo General Hospital");
    // Values are not reset inside the loop. Only the client name changes, so the company name set
    // above holds for every site.
    for (const char* site : {"", "ZELKAV", "ZELTOW", "DOV"}) {
        Values().strClientName = QString::fromLatin1(site);
        DialogScript script;
        script.answerModalAlways(QStringLiteral("frmSplash"), QDialog::Accepted);
        frmPTMenu window;
        window.Form_Load();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Rehabilitation Medicine. Version: %1.%2.%3")
                                            .arg(REHABMED_VERSION_MAJOR)
                                            .arg(REHABMED_VERSION_MINOR)
                                            .arg(REHABMED_VERSION_PATCH));
        EXPECT_TRUE(window.statusPanel(2)->text().startsWith(QStringLiteral("USER: ")));
        // Panel 7's tooltip is today's date in the locale's long format.
        EXPECT_EQ(window.statusPanel(7)->toolTip(), QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
        const bool zel = QString::fromLatin1(site).startsWith(QStringLiteral("ZEL"));
        EXPECT_EQ(window.backgroundPicture(), zel ? QStringLiteral("PT_ZELKAV.jpg") : QStringLiteral("Main Menu1.jpg"));
    }
    shared::ResetValues();
}

TEST(MainWindowSites, ItemsOfWindowsNotYetBuiltAreDisabledNeverFaked)
{
    shared::ResetValues();
    shared::WindowRegistry registry;
    // The program's own registrations come first, then the extra add and addUnavailable calls for
    // these three windows.
    app::RegisterWindows(registry);
    registry.addUnavailable(QStringLiteral("frmAssessment"), QStringLiteral("Cash Assessment Entry"));
    registry.addUnavailable(QStringLiteral("frmSearch"), QStringLiteral("Patient List"));
    registry.add(QStringLiteral("frmPtHistory"), QStringLiteral("Patient's Rehabilition History"),
                 [](QWidget* p) { return new QWidget(p); });
    DialogScript script;
    script.answerModalAlways(QStringLiteral("frmSplash"), QDialog::Accepted);
    // The window is given this registry, whereas the site tests construct it without one.
    frmPTMenu window(registry);
    window.Form_Load();
    // Nothing opened for the unavailable patient list.
    EXPECT_TRUE(mainwindow_test::children(window).isEmpty());
    EXPECT_FALSE(window.control(QStringLiteral("mnuAssessmentEntry"))->isEnabled());
    // Button 1 ("Transactions") is disabled, while button 3 stays enabled because frmPtHistory has
    // a factory here.
    EXPECT_FALSE(window.toolbarButton(1)->isEnabled());
    EXPECT_TRUE(window.toolbarButton(3)->isEnabled());  // frmPtHistory is built
    EXPECT_TRUE(window.toolbarButton(8)->isEnabled());  // Exit needs no window
    // Reports without a handler are disabled as well.
    EXPECT_FALSE(window.control(QStringLiteral("mnuDischargeNotice"))->isEnabled());
    // Running an unavailable item opens nothing and shows nothing.
    script.clearShown();
    // The handlers are called directly, which a disabled action does not block. So this checks
    // that the handlers themselves open and show nothing for an unavailable window. clearShown
    // above makes only these two calls count.
    window.mnuAssessmentEntry_Click();
    window.Toolbar1_ButtonClick(QStringLiteral("pt"));
    EXPECT_TRUE(script.shown().empty());
    EXPECT_TRUE(mainwindow_test::children(window).isEmpty());
    shared::ResetValues();
}

// No Form_Load here, so these captions, keys, tooltips and visibilities are those of the
// constructed window before any load.
TEST(MainWindowSites, ToolbarButtonsAndTheirKeys)
{
    shared::ResetValues();
    DialogScript script;
    script.answerModalAlways(QStringLiteral("frmSplash"), QDialog::Accepted);
    mainwindow_test::StandInWindows windows;
    frmPTMenu window(windows.registry);
    const struct {
        int index;
        const char* caption;
        const char* key;
    } buttons[] = {
        {1, "Transactions", "PT"},
        {2, "Notes", "Notes"},
        {3, "&Monitoring", "monitoring"},
        {4, "&Receivable Entry", "receivable"},
        {5, "&Patient Ledger", "Ledger"},
        {6, "", "mnuSep"},
        {7, "&User Rights", "UserRights"},
        {8, "&Exit", "exit"},
        {9, "Treatment", "Treatment"},
    };
    // Indexes start at 1. Button 6 has an empty caption and key "mnuSep", and is checked below to
    // be a separator.
    for (const auto& b : buttons) {
        QAction* a = window.toolbarButton(b.index);
        ASSERT_NE(a, nullptr) << b.index;
        EXPECT_EQ(a->text(), QString::fromLatin1(b.caption)) << b.index;
        EXPECT_EQ(a->data().toString(), QString::fromLatin1(b.key)) << b.index;
    }
    EXPECT_TRUE(window.toolbarButton(6)->isSeparator());
    EXPECT_EQ(window.cmdPackage->toolTip(), QStringLiteral("Prepaid Requests"));
    EXPECT_EQ(window.cmdGym->toolTip().isEmpty(), false);
    EXPECT_EQ(window.cmdRequest->text(), QStringLiteral("View Request"));
    EXPECT_EQ(window.cmdReferral->text(), QStringLiteral("Nurse Referral"));
    EXPECT_EQ(window.cmdViewReferral->text(), QStringLiteral("View Referral"));
    // The Interpretation menu item is bound to Ctrl+S.
    EXPECT_EQ(window.control(QStringLiteral("mnuInterpretation"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    // At open: the pending button shows until its first recount.
    EXPECT_TRUE(window.shown(QStringLiteral("cmdpending")));
    // Before any load, cmdPackage and cmdGym are hidden while cmdpending shows.
    EXPECT_FALSE(window.shown(QStringLiteral("cmdPackage")));
    EXPECT_FALSE(window.shown(QStringLiteral("cmdGym")));
    // Restores the shared values for the tests that follow.
    shared::ResetValues();
}

} // namespace
