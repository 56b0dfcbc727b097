/*
 * Database-backed tests for the chart window frmFinal and the precautions dialog frmPrecautions.
 * Each test opens a window on a demo admission or visit, through the ChartDb helpers or by
 * building frmFinal from a PatientChartContext and calling Form_Load and the deferred Timer1_Timer
 * itself. It then compares boxes, buttons and tabs against rows read through conn(). Dialog
 * answers are queued on script before the click that asks, and script's shown() and texts() tell
 * which questions appeared. logRemarks() starts at "LogIn:" and gains the remarks the windows log,
 * while Values() is program-wide state that some tests set and others check the window leaves
 * alone.
 */
#include "chart/clinical/results/ResultsPage.h"
#include "chart_support.h"
#include "charging/chart/Windows.h"
#include "posting_support.h"
#include "charging/panel/DoctorPickers.h"
#include "charging/chart/frmPrecautions.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "charging/panel/TherapistFrame.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/patient_data/ChartLoad.h"
#include "his/db/procedures/patient_data/Precautions.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/windows/WindowRegistry.h"
#include "testkit/ShownWhole.h"
#include "testkit/WidestTexts.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

namespace chart_test {
namespace {

using charging::chart::frmPrecautions;
using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;
namespace pd = his::db::patient_data;

// ------------------------------------------------------------ patient load

TEST_F(ChartDb, AdmissionFillsTheHeaderFromThePatientRecord)
{
    // The query joins the admission, its master record and its room, so each expected header value
    // comes from the same rows the window should read.
    const QString id = QString::fromLatin1(cases::OpenWardA);
    const auto master = conn().query(
        QStringLiteral("SELECT m.LastName, m.FirstName, m.MiddleName, a.RoomID, a.AccountNum1, r.RoomClassID "
                       "FROM patient_data.tbPatient a JOIN patient_data.tbmaster m ON m.HospNum = a.HospNum "
                       "JOIN build_file.TbCoRoom r ON r.RoomID = a.RoomID WHERE a.IdNum = ?"),
        {id});
    // Exactly one row is required so that every text(0, ...) below refers to this admission.
    ASSERT_EQ(master.rowCount(), 1);
    auto& w = open(id);
    EXPECT_EQ(w.txtId->text(), id);
    // The demo admission belongs to hospital number 0000001, the same number used for the
    // emergency contact lookup below.
    EXPECT_EQ(w.txtPno->text(), QStringLiteral("0000001"));
    // The name is built as "Last, First Middle"; for last A, first B and middle C the box must
    // read "A, B C".
    EXPECT_EQ(w.txtPatient->text(), master.text(0, "LastName") + QStringLiteral(", ") + master.text(0, "FirstName")
                                        + QStringLiteral(" ") + master.text(0, "MiddleName"));
    EXPECT_EQ(w.txtRoom->text(), master.text(0, "RoomID"));
    // Loading also publishes the room's class to the program-wide values.
    EXPECT_EQ(Values().strRoomClass, master.text(0, "RoomClassID"));
    // The company box begins with the admission's first account number followed by " - ".
    EXPECT_TRUE(w.txtCompany->text().startsWith(master.text(0, "AccountNum1") + QStringLiteral(" - ")));
    EXPECT_EQ(w.strAccountNumber, master.text(0, "AccountNum1"));
    EXPECT_TRUE(w.txtDoctor2->text().startsWith(QStringLiteral("DR. ")));
    EXPECT_FALSE(w.txtDoctor1->text().isEmpty());
    EXPECT_FALSE(w.txtDiagnosis->text().isEmpty());
    // The admitting diagnosis box holds the same text as the diagnosis box.
    EXPECT_EQ(w.txtADMDiagnosis->text(), w.txtDiagnosis->text());
    EXPECT_FALSE(w.txtSex->text().isEmpty());
    EXPECT_FALSE(w.txtStatus->text().isEmpty());
    EXPECT_FALSE(w.txtAge->text().isEmpty());
    EXPECT_FALSE(w.txtAdiet->text().isEmpty());
    EXPECT_FALSE(w.txtAddress->text().isEmpty());
    EXPECT_EQ(Values().strPatientAddress, w.txtAddress->text());
    // QDate::fromString returns an invalid date unless the text is in exactly the MM/dd/yyyy
    // layout.
    EXPECT_TRUE(QDate::fromString(w.txtDateAdmitted->text(), QStringLiteral("MM/dd/yyyy")).isValid());
    // The company box is the account number, " - " and the company name, and that name is also
    // published in the program-wide values.
    EXPECT_EQ(w.txtCompany->text(), w.strAccountNumber + QStringLiteral(" - ") + Values().strAccountCompany);
    EXPECT_EQ(w.txtCompany->text(), w.strAccountNumber + QStringLiteral(" - ") + Values().strAccountCompany);
    // The contact is looked up by hospital number, and the assertion requires the demo data to
    // hold one.
    const auto contact = pd::EmergencyContactOf(conn(), QStringLiteral("0000001"));
    ASSERT_TRUE(contact.has_value());
    EXPECT_EQ(w.txtContactName->text(), contact->Name);
    EXPECT_EQ(w.txtContactTelNum->text(), contact->TelNum);
}

// A visit id takes the out-patient road: the room shows "OPD", the class is "A", and the
// admission-only boxes stay empty.
TEST_F(ChartDb, OutPatientVisitShowsOpdAndLeavesTheAdmissionBoxesAlone)
{
    const QString id = QString::fromLatin1(cases::CompanyVisit);
    auto& w = open(id);
    EXPECT_EQ(w.txtId->text(), id);
    EXPECT_EQ(w.txtRoom->text(), QStringLiteral("OPD"));
    EXPECT_EQ(Values().strRoomID, QStringLiteral("OPD"));
    EXPECT_EQ(Values().strRoomClass, QStringLiteral("A"));
    EXPECT_FALSE(Values().strAdmissionDate.isEmpty());
    // A single blank is what the patient box shows when no patient is found, so anything else
    // means the visit's patient was read.
    EXPECT_NE(w.txtPatient->text(), QStringLiteral(" "));
    EXPECT_TRUE(w.txtCompany->text().contains(QStringLiteral(" - ")));
    // The object name in the failure message tells which box was wrongly filled.
    for (QLineEdit* untouched : {w.txtAddress, w.txtDiagnosis, w.txtDoctor1, w.txtDoctor2, w.txtDoctor3, w.txtAdiet})
        EXPECT_TRUE(untouched->text().isEmpty()) << untouched->objectName().toStdString();
    // For a visit the blood pressure comes from the out-patient history row, not from the nurses'
    // vital signs.
    const auto bp = conn().scalar(QStringLiteral("SELECT BloodPressure FROM patient_data.tbOutPatientHistory WHERE IDNum = ?"), {id});
    EXPECT_EQ(w.txtBP->text(), bp.toString());
}

TEST_F(ChartDb, OnlyACapitalBMakesAVisit)
{
    // Each case pairs an id with whether it counts as a visit; both the context and the database
    // helper must agree on every case.
    struct Case { const char* id; bool visit; };
    // Only a capital B makes a visit: "200001B" and "B" are visits, while the lower-case
    // "200001b", the plain "100001" and the empty id are not.
    const Case table[] = {{"200001B", true}, {"200001b", false}, {"100001", false}, {"B", true}, {"", false}};
    for (const Case& c : table) {
        charging::chart::PatientChartContext ctx;
        ctx.IdNum = QString::fromLatin1(c.id);
        EXPECT_EQ(ctx.IsVisit(), c.visit) << c.id;
        EXPECT_EQ(pd::IsVisitId(ctx.IdNum), c.visit) << c.id;
    }
}

// An id that matches no admission must still load: the header stays blank and no dialog is raised.
TEST_F(ChartDb, UnknownAdmissionLeavesTheHeaderBlankAndTheGridWorking)
{
    charging::chart::PatientChartContext ctx;
    ctx.IdNum = QStringLiteral("200001b");
    ctx.HospNum = QStringLiteral("0000026");
    // The window is built from a hand-made context, so load and the deferred step are run here by
    // hand.
    chart = std::make_unique<charging::chart::frmFinal>(ctx);
    chart->Form_Load();
    chart->Timer1_Timer();
    // With no name found, the joined names leave just one blank.
    EXPECT_EQ(chart->txtPatient->text(), QStringLiteral(" "));
    EXPECT_EQ(chart->txtRoom->text(), QString());
    EXPECT_EQ(chart->txtId->text(), QStringLiteral("200001b"));
    EXPECT_EQ(chart->Context().IdNum, QStringLiteral("200001b"));
    // The joined texts in the message show any dialog that was raised by mistake.
    EXPECT_TRUE(script->texts().isEmpty()) << script->texts().join('|').toStdString();
}

// With a NULL middle name the patient box must end at the first name, with no blank after it.
TEST_F(ChartDb, NullMiddleNameLeavesNoTrailingBlank)
{
    auto& w = open(QString::fromLatin1(cases::NullMiddleName));
    const auto m = conn().query(QStringLiteral("SELECT LastName, FirstName, MiddleName FROM patient_data.tbmaster WHERE HospNum = ?"),
                                {QString::fromLatin1(cases::NullMiddlePatient)});
    // This assertion guards the premise: the demo patient's middle name really is NULL.
    ASSERT_TRUE(m.isNull(0, "MiddleName"));
    EXPECT_EQ(w.txtPatient->text(), m.text(0, "LastName") + QStringLiteral(", ") + m.text(0, "FirstName"));
}

TEST_F(ChartDb, LatestVitalSignsAreTheNewestByDate)
{
    const QString id = QString::fromLatin1(cases::OpenWardA);
    // An old reading entered last: the highest key, the earliest date.
    const qlonglong key = conn().scalar(QStringLiteral("SELECT MAX(VitalID) + 1 FROM station.tbNurseVitalSigns")).toLongLong();
    // MAX + 1 gives the inserted row a key above every existing one, so a window that took the
    // highest key would show this old reading.
    conn().exec(QStringLiteral("INSERT INTO station.tbNurseVitalSigns (VitalID, IdNum, TRANSDATE, BP, Temperature, PulseRate, Encoder) "
                               "VALUES (?, ?, ?, '070/40', '35.0', '40', '0002')"),
                {key, id, QStringLiteral("2001-01-01 08:00:00")});
    // The expected reading is the newest by TRANSDATE for this admission.
    const auto newest = conn().query(QStringLiteral("SELECT BP, PulseRate, Temperature FROM station.tbNurseVitalSigns "
                                                    "WHERE IdNum = ? ORDER BY TRANSDATE DESC LIMIT 1"),
                                     {id});
    auto& w = open(id);
    EXPECT_EQ(w.txtBP->text(), newest.text(0, "BP"));
    EXPECT_EQ(w.txtPulseRate->text(), newest.text(0, "PulseRate"));
    EXPECT_EQ(w.txtTemperature->text(), newest.text(0, "Temperature"));
    // The inserted old reading ("070/40") must not be the one shown.
    EXPECT_NE(w.txtBP->text(), QStringLiteral("070/40"));
}

// An account passed in the context replaces the admission's own account when the company is looked
// up.
TEST_F(ChartDb, AccountCompanyComesFromTheAccountTheListFound)
{
    // The first company by account number is chosen so the test does not depend on which account
    // the demo admission uses.
    const auto company = conn().query(QStringLiteral("SELECT AccountNum, Company FROM build_file.tbCoCompany ORDER BY AccountNum LIMIT 1"));
    ASSERT_EQ(company.rowCount(), 1);
    auto ctx = contextFor(QString::fromLatin1(cases::OpenWardA));
    ctx.PatientsAccount = company.text(0, "AccountNum");
    chart = std::make_unique<charging::chart::frmFinal>(ctx);
    chart->Form_Load();
    // With the account taken from the context, the box holds the company name alone, not the
    // number-dash-name form used for the admission's own account.
    EXPECT_EQ(chart->txtCompany->text(), company.text(0, "Company"));
}

// ------------------------------------------------------------ one context

TEST_F(ChartDb, TheWindowChargesThePatientOfItsOwnContext)
{
    Values().strCurrentIdNum = QString::fromLatin1(cases::OpenWardA);
    Values().strCurrentHospNum = QStringLiteral("0000001");
    // The context takes the current values at this moment; later changes to Values() do not reach
    // it.
    const auto ctx = charging::chart::PatientChartContext::FromValues();
    // Another list changes the values before the window loads.
    Values().strCurrentIdNum = QString::fromLatin1(cases::OpenWardB);
    Values().strCurrentHospNum = QStringLiteral("0000002");
    chart = std::make_unique<charging::chart::frmFinal>(ctx);
    chart->Form_Load();
    chart->Timer1_Timer();
    EXPECT_EQ(chart->txtId->text(), QString::fromLatin1(cases::OpenWardA));
    EXPECT_EQ(chart->Context().IdNum, QString::fromLatin1(cases::OpenWardA));
    EXPECT_EQ(chart->Context().HospNum, QStringLiteral("0000001"));
    EXPECT_EQ(chart->Context().RoomClass, QStringLiteral("A"));  // ward A's class
    // The window does not hand its patient on through the program-wide values.
    EXPECT_EQ(Values().strCurrentIdNum, QString::fromLatin1(cases::OpenWardB));
    EXPECT_EQ(Values().strCurrentHospNum, QStringLiteral("0000002"));
}

// Constructing the window reads nothing; the first show() runs the load, and later shows or direct
// Form_Load calls do not load again.
TEST_F(ChartDb, TheWindowIsBuiltWithoutItsLoadAndLoadsOnceWhenShown)
{
    chart = std::make_unique<charging::chart::frmFinal>(contextFor(QString::fromLatin1(cases::OpenWardA)));
    // Built: nothing read, nothing logged, nothing asked.
    EXPECT_EQ(logRemarks(), QStringLiteral("LogIn:"));
    EXPECT_TRUE(chart->txtId->text().isEmpty());
    EXPECT_FALSE(chart->Timer1->isActive());
    // The therapist combo stays empty until the load fills it.
    EXPECT_EQ(chart->panel->therapist().findChild<QComboBox*>()->count(), 0);
    // Shown: loaded, once.
    chart->show();
    EXPECT_EQ(chart->txtId->text(), QString::fromLatin1(cases::OpenWardA));
    EXPECT_TRUE(chart->Timer1->isActive());
    EXPECT_GT(chart->panel->therapist().findChild<QComboBox*>()->count(), 0);
    chart->hide();
    chart->show();
    chart->Form_Load();
    // A single "Open" remark after two shows and a direct Form_Load call shows the load ran only
    // once.
    EXPECT_EQ(logRemarks(), QStringLiteral("LogIn:Open Clinical Procedures Form; "));
    EXPECT_TRUE(script->shown().empty());
}

// ------------------------------------------------------------ load

TEST_F(ChartDb, LoadLaysOutTheGridAndLocksTheSaveButtons)
{
    // After the load the grid holds one data row with the cursor on row 1, column 1, and the entry
    // box is showing.
    auto& w = open(QString::fromLatin1(cases::OpenWardA));
    auto* grid = w.findChild<platform::ui::FlexGrid*>(QStringLiteral("grdTable"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(w.panel->grid().DataRows(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_FALSE(w.findChild<QLineEdit*>(QStringLiteral("txtEntry"))->isHidden());
    // Both save buttons stay disabled until something enables them, as in request mode after the
    // deferred step.
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_TRUE(w.cmdIgnore->isEnabled());
    // The window starts on tab 2 with tab 0 disabled.
    EXPECT_EQ(w.SSTab1->currentIndex(), 2);
    EXPECT_FALSE(w.SSTab1->isTabEnabled(0));
    EXPECT_EQ(w.tabSSTab1->currentIndex(), 0);
    EXPECT_EQ(w.tabSSTab2->currentIndex(), 0);
    // The load sets the program-wide results flag and the results page's own flag.
    EXPECT_TRUE(Values().blnLoadUltraResults);
    EXPECT_TRUE(w.resultsPage->blnLoadCTResults);
    EXPECT_EQ(logRemarks(), QStringLiteral("LogIn:Open Clinical Procedures Form; "));
}

// In request mode the save buttons are enabled only by the deferred Timer1 step, and that step
// stops the timer.
TEST_F(ChartDb, RequestModeEnablesTheSaveButtonsAfterTheDeferredLoad)
{
    auto ctx = contextFor(QString::fromLatin1(cases::OpenWardA));
    ctx.RequestMode = true;
    chart = std::make_unique<charging::chart::frmFinal>(ctx);
    chart->Form_Load();
    EXPECT_FALSE(chart->cmdSave->isEnabled());
    EXPECT_TRUE(chart->Timer1->isActive());
    chart->Timer1_Timer();
    // The timer is inactive after one tick, so the deferred step runs only once.
    EXPECT_FALSE(chart->Timer1->isActive());
    EXPECT_TRUE(chart->cmdSave->isEnabled());
    EXPECT_TRUE(chart->Command1->isEnabled());
}

// ------------------------------------------------------------ rights

// Makes two windows available for the life of the object.
struct AvailableWindows {
    QStringList names;
    // Each name is registered with a factory that creates an empty QDialog, so buttons that open
    // these windows find something to open.
    explicit AvailableWindows(QStringList n) : names(std::move(n))
    {
        for (const QString& name : names)
            shared::WindowRegistry::instance().add(name, name, [](QWidget* p) { return new QDialog(p); });
    }
    // The destructor registers every name as unavailable again, so the next loop pass and later
    // tests start with them unavailable.
    ~AvailableWindows()
    {
        for (const QString& name : names)
            shared::WindowRegistry::instance().addUnavailable(name, name);
    }
};

TEST_F(ChartDb, EachRightUnlocksItsPagesAndButtons)
{
    // view drives SSTab1's tab 1, profile drives tabSSTab1's tabs 1 and 2, and reprint and list
    // drive the two buttons.
    struct Case {
        const char* employee;
        bool view, profile, reprint, list;
    };
    const Case table[] = {
        {cases::ChiefTherapist, true, false, true, true},
        {cases::StaffTherapist, true, false, false, false},
        {cases::ChargeClerk, false, true, true, true},
        {cases::NoRightsMember, false, true, false, false},
    };
    for (const Case& c : table) {
        // Each case logs in as a different employee, so the window reads that employee's rights
        // when it opens.
        logIn(QString::fromLatin1(c.employee));
        // A right never enables a button whose window opens nothing.
        shared::WindowRegistry::instance().addUnavailable(QStringLiteral("frmReprint"), QStringLiteral("frmReprint"));
        shared::WindowRegistry::instance().addUnavailable(QStringLiteral("frmListCharges"),
                                                         QStringLiteral("frmListCharges"));
        // This window is opened while both windows are unavailable, so no right may enable their
        // buttons.
        auto& unavailable = open(QString::fromLatin1(cases::OpenWardA), false);
        EXPECT_FALSE(unavailable.cmdRePrint->isEnabled()) << c.employee;
        EXPECT_FALSE(unavailable.cmdList->isEnabled()) << c.employee;

        // Scoped to the loop body, the windows are available only for the second window opened
        // below.
        AvailableWindows built({QStringLiteral("frmReprint"), QStringLiteral("frmListCharges")});
        auto& w = open(QString::fromLatin1(cases::OpenWardA), false);
        EXPECT_EQ(w.SSTab1->isTabEnabled(1), c.view) << c.employee;
        // The first tab of tabSSTab1 is enabled for every employee, rights or not.
        EXPECT_TRUE(w.tabSSTab1->isTabEnabled(0)) << c.employee;
        EXPECT_EQ(w.tabSSTab1->isTabEnabled(1), c.profile) << c.employee;
        EXPECT_EQ(w.tabSSTab1->isTabEnabled(2), c.profile) << c.employee;
        EXPECT_EQ(w.cmdRePrint->isEnabled(), c.reprint) << c.employee;
        EXPECT_EQ(w.cmdList->isEnabled(), c.list) << c.employee;
    }
    // The chart's own windows are registered again, replacing the dialogs and unavailable entries
    // the loop left behind.
    charging::chart::RegisterWindows(shared::WindowRegistry::instance());
}

// ------------------------------------------------------------ closing

TEST_F(ChartDb, CloseQuestionOkClosesAndCancelKeepsTheWindow)
{
    // Every answer to the exit question must decide the close, clear request mode and log the
    // exit.
    struct Case { MsgBoxResult answer; bool closes; };
    for (const Case c : {Case{MsgBoxResult::OK, true}, Case{MsgBoxResult::Cancel, false}}) {
        auto& w = open(QString::fromLatin1(cases::OpenWardA));
        // Request mode is set after opening, to check that unloading clears it whatever the
        // answer.
        Values().blnRequestMode = true;
        // Clearing the record leaves only the exit question to count.
        script->clearShown();
        // The answer is queued before Form_Unload, which asks and takes it.
        script->answer(c.answer);
        // Form_Unload returns true when the window may close.
        EXPECT_EQ(w.Form_Unload(), c.closes);
        ASSERT_EQ(script->shown(DialogKind::Message).size(), 1u);
        const auto& q = script->shown(DialogKind::Message).front();
        EXPECT_EQ(q.text, QStringLiteral("Are You Sure To Exit Program?"));
        EXPECT_EQ(q.title, QStringLiteral("Rehabilitation Medicine System"));
        EXPECT_EQ(q.buttons, platform::ui::MsgBoxButtons::OKCancel);
        EXPECT_FALSE(Values().blnRequestMode);
        // The exit remark is logged even when the answer is Cancel.
        EXPECT_TRUE(logRemarks().endsWith(QStringLiteral("Exit Clinical Procedures Form; ")));
    }
}

// close() goes through the same question, so Cancel keeps the window visible and close() returns
// false.
TEST_F(ChartDb, CloseEventFollowsTheAnswer)
{
    auto& w = open(QString::fromLatin1(cases::OpenWardA));
    w.show();
    script->answer(MsgBoxResult::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    script->answer(MsgBoxResult::OK);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
}

// A window opened from the request list closes once without asking, and clears the program-wide
// flag as it does.
TEST_F(ChartDb, RequestListRoadClosesWithoutTheQuestion)
{
    // As the main window's pending-request road leaves it before the list
    // opens the window.
    Values().blnOpenedFromRequestList = true;
    auto ctx = contextFor(QString::fromLatin1(cases::OpenWardA));
    ctx.OpenedFromRequestList = true;
    chart = std::make_unique<charging::chart::frmFinal>(ctx);
    chart->Form_Load();
    // No answer is queued, so this close must not ask.
    EXPECT_TRUE(chart->Form_Unload());
    EXPECT_TRUE(script->shown(DialogKind::Message).empty());
    EXPECT_FALSE(Values().blnOpenedFromRequestList);
    // The next close asks.
    script->answer(MsgBoxResult::Cancel);
    EXPECT_FALSE(chart->Form_Unload());
}

// The post-charges exit button logs "Click Exit" first and then goes through the usual exit
// question.
TEST_F(ChartDb, PostChargesExitLogsItsClickBeforeClosing)
{
    auto& w = open(QString::fromLatin1(cases::OpenWardA));
    w.show();
    script->answer(MsgBoxResult::OK);
    w.cmdOptions_Click();
    EXPECT_EQ(logRemarks(), QStringLiteral("LogIn:Open Clinical Procedures Form; Click Exit; Exit Clinical Procedures Form; "));
    EXPECT_FALSE(w.isVisible());
}

// Before the deferred step has run, the profile exit button asks nothing; after it has run, the
// button asks the exit question.
TEST_F(ChartDb, ProfileExitWaitsForAPatient)
{
    auto& w = open(QString::fromLatin1(cases::OpenWardA), false);
    w.cmdEXitProfile_Click();
    EXPECT_TRUE(script->shown(DialogKind::Message).empty());
    w.Timer1_Timer();
    script->answer(MsgBoxResult::Cancel);
    w.cmdEXitProfile_Click();
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Are You Sure To Exit Program?")});
}

TEST_F(ChartDb, OnA1366By768ScreenEveryColumnTheHintAndLongNamesShowWhole)
{
    // The diagnosis switch is on so the diagnosis box is part of the layout being measured.
    Values().blnIsAllowDiagnosis = true;
    auto context = contextFor(QString::fromLatin1(cases::OpenWardA));
    context.Start = charging::chart::PatientChartContext::StartPage::PostCharges;
    auto& w = open(context);
    auto& grid = w.panel->grid();
    // Three sample charge rows fill the grid, the third a supply row that carries its own
    // department and code.
    grid.SetGridRow(1, posting_test::Row("PT", "1001", "HOT PACK", "2", "150.00"));
    grid.SetGridRow(2, posting_test::Row("PT", "1002", "ULTRASOUND", "1", "450.00"));
    grid.SetGridRow(3, posting_test::Row("CS", "SUP001", "ELASTIC BANDAGE", "1", "85.75", "CSR", "SUP001"));
    w.panel->doctors().SetRequestingDoctor(QStringLiteral("313"), QStringLiteral("DR. FRANCESCA REYES D'ANGELO"));
    auto* diagnosis = control<QLineEdit>("txtPTDiagnosis");
    diagnosis->setText(QStringLiteral("CEREBROVASCULAR DISEASE"));
    // The widest names the hospital holds, where the window shows them.
    const testkit::WidestTexts widest = testkit::WidestDemoTexts(conn());
    // Row takes C strings, so the widest particular is passed as UTF-8 bytes.
    grid.SetGridRow(4, posting_test::Row("PT", "1024", widest.Particular.toUtf8().constData(), "12", "106665.00"));
    for (QLineEdit* doctor : {w.txtDoctor1, w.txtDoctor2, w.txtDoctor3})
        doctor->setText(widest.CompleteDoctor);
    w.txtPatient->setText(widest.PatientName);
    w.txtDiagnosis->setText(widest.AdmittingDiagnosis);
    control<QLineEdit>("txtReferringDoc")->setText(widest.GivenNameDoctor);
    control<QLineEdit>("txtPF")->setText(widest.FeeDoctor);
    auto* therapist = control<QComboBox>("cboTechnician");
    therapist->setCurrentIndex(therapist->findText(widest.Therapist));
    // The window's own size on that screen: its designed size within the
    // screen's free area.
    const QSize screenRoom(1366 - 16, 768 - 48);
    EXPECT_LE(w.minimumSizeHint().width(), screenRoom.width());
    EXPECT_LE(w.minimumSizeHint().height(), screenRoom.height());
    // The designed size is shrunk to fit 1350 x 720, as the window would be on such a screen.
    w.resize(charging::chart::frmFinal::DesignedSize().boundedTo(screenRoom));
    w.show();
    // Entering a cell on row 3 sets the hint text that is checked below.
    grid.setCurrentCell(3, 1);
    grid.grdTable_EnterCell();
    // Processing events lets the layouts settle before any size is measured.
    QApplication::processEvents();

    auto* table = control<QTableView>("grdTable");
    // A horizontal scroll bar maximum of 0 means every column fits without side-scrolling.
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "no side-scrolling";
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        if (table->isColumnHidden(c))
            continue;
        // The right edge of each visible column must lie inside the viewport.
        EXPECT_LE(table->columnViewportPosition(c) + table->columnWidth(c), table->viewport()->width()) << "column " << c;
    }
    auto* frame = control<QGroupBox>("fraMessage");
    auto* hint = control<QLabel>("lblMessage");
    EXPECT_EQ(hint->text().trimmed(), QStringLiteral("Type the Charging Code or Press the <Enter> Key"));
    // The hint must sit inside its frame and be at least as tall as its wrapped text needs.
    EXPECT_TRUE(frame->contentsRect().contains(hint->geometry()));
    EXPECT_GE(hint->height(), hint->heightForWidth(hint->width()));
    for (QLineEdit* name : {control<QLineEdit>("txtDoctor"), diagnosis}) {
        // The room is the box's content width less its text margins and a further 4 pixels; the
        // text's width must fit inside it.
        const int room = name->contentsRect().width() - name->textMargins().left() - name->textMargins().right() - 4;
        EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), room) << name->objectName().toStdString();
    }
    // The longest diagnosis and doctor name are set last, and then no text anywhere in the window
    // may be cut.
    diagnosis->setText(widest.Diagnosis);
    w.panel->doctors().SetRequestingDoctor(QStringLiteral("313"), widest.GivenNameDoctor);
    QApplication::processEvents();
    // Comparing the joined list with "" makes a failure print every cut text.
    EXPECT_EQ(testkit::CutTexts(w).join(u'\n').toStdString(), "");
    // 720 is the screen's 768 lines less the 48 left out for the task bar.
    EXPECT_LE(w.height(), 720) << "the window, its page and its buttons fit the screen's height";
    w.hide();
}

// ------------------------------------------------------------ precautions in the chart

TEST_F(ChartDb, PrecautionsButtonShowsOnlyWhenThereArePrecautions)
{
    // The precautions button shows and Timer3 blinks it only when the admission or visit has
    // precautions stored.
    struct Case { const char* id; bool shown; };
    for (const Case c : {Case{cases::OpenWardA, true}, Case{cases::CompanyVisit, true}, Case{cases::OpenWardB, false}}) {
        auto& w = open(QString::fromLatin1(c.id), false);
        // isVisibleTo checks visibility within the window, so the answer does not depend on
        // whether the window itself is shown.
        EXPECT_EQ(w.cmdPrecaution->isVisibleTo(&w), c.shown) << c.id;
        EXPECT_EQ(w.Timer3->isActive(), c.shown) << c.id;
        EXPECT_EQ(w.precautions().isEmpty(), !c.shown) << c.id;
    }
}

TEST_F(ChartDb, EveryButtonKeepsItsPlaceWhetherThePrecautionButtonShowsOrNot)
{
    // Each call opens the window at 1366 x 768 and returns "name x,y" for the six buttons, so the
    // two layouts compare as plain string lists.
    auto placesFor = [&](const char* id) {
        auto context = contextFor(QString::fromLatin1(id));
        context.Start = charging::chart::PatientChartContext::StartPage::PostCharges;
        auto& w = open(context, false);
        w.resize(1366, 768);
        w.show();
        QApplication::processEvents();
        QStringList places;
        for (QPushButton* b : {w.cmdSave, w.Command1, w.cmdIgnore, w.cmdOptions, w.cmdList, w.cmdRePrint})
            places << QStringLiteral("%1 %2,%3").arg(b->objectName()).arg(b->pos().x()).arg(b->pos().y());
        w.hide();
        return places;
    };
    const QStringList with = placesFor(cases::OpenWardA);
    // chart holds the window opened last, so this checks the case just measured really had
    // precautions.
    ASSERT_TRUE(chart->precautions().size() > 0);
    const QStringList without = placesFor(cases::OpenWardB);
    ASSERT_TRUE(chart->precautions().isEmpty());
    EXPECT_EQ(without, with);
}

// The button's visibility follows the stored precautions after the dialog closes, even when the
// dialog is dismissed.
TEST_F(ChartDb, PrecautionsButtonFollowsTheDialog)
{
    auto& w = open(QString::fromLatin1(cases::OpenWardB), false);
    ASSERT_FALSE(w.cmdPrecaution->isVisibleTo(&w));
    // Precautions are written directly to the database while the window is open, so only a re-read
    // after the dialog can reveal them.
    pd::SavePrecautions(conn(), QString::fromLatin1(cases::OpenWardB), QStringLiteral("No weight bearing."),
                        pd::GetPrecaution(conn(), QString::fromLatin1(cases::OpenWardB)));
    // The precautions dialog is answered as Rejected, yet the button must still appear.
    script->answerModal(QDialog::Rejected);
    w.cmdPrecaution_Click();
    EXPECT_TRUE(w.cmdPrecaution->isVisibleTo(&w));
    EXPECT_TRUE(w.Timer3->isActive());
}

// ------------------------------------------------------------ frmPrecautions

class PrecautionsDb : public ChartDb {
protected:
    // Each call replaces the previous dialog with a new one loaded for the id.
    frmPrecautions& dialog(const QString& id)
    {
        m_dialog = std::make_unique<frmPrecautions>();
        m_dialog->setIdNum(id);
        m_dialog->Form_Load();
        return *m_dialog;
    }
    // The validation dialog accepts `user`.
    void validatedBy(const QString& user)
    {
        // The modal answer sets the validated user as the validation dialog would, then accepts
        // it.
        script->answerModal([user](QDialog&) {
            Values().strValidatedUserID = user;
            return int(QDialog::Accepted);
        });
    }
    // Counts every audit row, so each save is checked by how much the count grows.
    int auditRows() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail")).toInt(); }
    std::unique_ptr<frmPrecautions> m_dialog;
};

// Stored text containing an apostrophe comes back exactly, in a read-only box with button 1
// labelled "Edit".
TEST_F(PrecautionsDb, ReadsTheTextWithItsApostrophe)
{
    auto& d = dialog(QString::fromLatin1(cases::OpenIcu));
    EXPECT_EQ(d.txtPrecautions->toPlainText(), QStringLiteral("Patient's left arm carries an IV line; no heat modalities on it."));
    EXPECT_TRUE(d.txtPrecautions->isReadOnly());
    EXPECT_EQ(d.cmdBtn[1]->text(), QStringLiteral("Edit"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Precautions Entry"));
}

// The first click on button 1 only unlocks the box and turns the button into "Save", without
// asking or writing.
TEST_F(PrecautionsDb, EditOpensTheBoxWithoutWriting)
{
    auto& d = dialog(QString::fromLatin1(cases::OpenWardA));
    d.cmdBtn_Click(1);
    EXPECT_FALSE(d.txtPrecautions->isReadOnly());
    EXPECT_EQ(d.cmdBtn[1]->text(), QStringLiteral("Save"));
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(PrecautionsDb, SavedTextKeepsApostrophesAndRecordsTheValidator)
{
    struct Case { const char* id; const char* table; };
    for (const Case c : {Case{cases::OpenWardA, "patient_data.tbPatientHistory"},
                         Case{cases::CompanyVisit, "patient_data.tbOutPatientHistory"}}) {
        const QString id = QString::fromLatin1(c.id);
        // The apostrophes, the doubled apostrophe, the ">" and the newline check that the text is
        // stored exactly as typed.
        const QString text = QStringLiteral("Don't lift > 5 kg; patient's knee '' brace.\nSecond line.");
        auto& d = dialog(id);
        d.cmdBtn_Click(1);
        d.txtPrecautions->setPlainText(text);
        const int before = auditRows();
        script->clearShown();
        // The answers are taken in order: Yes to the save question, the validation dialog, then OK
        // to the success message.
        script->answer(MsgBoxResult::Yes);
        validatedBy(QStringLiteral("0002"));
        script->answer(MsgBoxResult::OK);
        d.cmdBtn_Click(1);
        // A successful save closes the dialog as accepted.
        EXPECT_EQ(d.result(), int(QDialog::Accepted)) << c.id;
        // An admission's precautions go to the in-patient history table and a visit's to the
        // out-patient one.
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Precautions FROM ") + QString::fromLatin1(c.table)
                                    + QStringLiteral(" WHERE IDNum = ?"),
                                {id}).toString(),
                  text) << c.id;
        EXPECT_EQ(auditRows(), before + 1) << c.id;
        const auto audit = conn().query(QStringLiteral("SELECT DeptCode, EmployeeID, Remarks FROM clinical_area.tbPT_AuditTrail "
                                                       "ORDER BY AuditID DESC LIMIT 1"));
        // The audit row records the PT department, the validating user and the id.
        EXPECT_EQ(audit.text(0, "DeptCode"), QStringLiteral("PT"));
        EXPECT_EQ(audit.text(0, "EmployeeID"), QStringLiteral("0002"));
        EXPECT_TRUE(audit.text(0, "Remarks").contains(id)) << c.id;
        EXPECT_TRUE(logRemarks().endsWith(QStringLiteral("Click Exit; UPDATE PRECAUTIONS: ") + text)) << c.id;
        EXPECT_EQ(script->texts(), (QStringList{QStringLiteral("You are about to save the changes made. Do you want to continue?"),
                                                QStringLiteral("Successfully updated precautions for the patient.")}));
    }
}

// Answering No, or cancelling validation after Yes, keeps the dialog editing with the typed text
// and writes nothing.
TEST_F(PrecautionsDb, NoOrCancelledValidationKeepsEditingAndWritesNothing)
{
    const QString id = QString::fromLatin1(cases::OpenWardA);
    const QString stored = pd::GetPrecaution(conn(), id);
    const int before = auditRows();
    auto& d = dialog(id);
    d.cmdBtn_Click(1);
    d.txtPrecautions->setPlainText(QStringLiteral("typed"));
    script->answer(MsgBoxResult::No);
    d.cmdBtn_Click(1);
    EXPECT_TRUE(d.isEditing());
    // answer returns the script, so the validation dialog's answer can be queued in the same
    // statement.
    script->answer(MsgBoxResult::Yes).answerModal(QDialog::Rejected);
    d.cmdBtn_Click(1);
    EXPECT_TRUE(d.isEditing());
    EXPECT_EQ(d.txtPrecautions->toPlainText(), QStringLiteral("typed"));
    EXPECT_EQ(pd::GetPrecaution(conn(), id), stored);
    EXPECT_EQ(auditRows(), before);
    EXPECT_EQ(logRemarks(), QStringLiteral("LogIn:"));
}

// The id 999999 has no history row, so the save has nothing to update.
TEST_F(PrecautionsDb, WithoutAHistoryRowNothingIsReportedAsSaved)
{
    const QString id = QStringLiteral("999999");
    auto& d = dialog(id);
    EXPECT_TRUE(d.txtPrecautions->toPlainText().isEmpty());
    const int before = auditRows();
    d.cmdBtn_Click(1);
    d.txtPrecautions->setPlainText(QStringLiteral("Fall risk."));
    script->answer(MsgBoxResult::Yes);
    validatedBy(QStringLiteral("0002"));
    script->answer(MsgBoxResult::OK);  // no history row: nothing saved
    d.cmdBtn_Click(1);
    // The dialog stays open for editing because nothing was saved.
    EXPECT_TRUE(d.isEditing());
    EXPECT_FALSE(script->texts().contains(QStringLiteral("Successfully updated precautions for the patient.")));
    EXPECT_EQ(auditRows(), before);
    EXPECT_EQ(logRemarks(), QStringLiteral("LogIn:"));
}

// An emptied box is saved as empty text, and a chart opened afterwards hides the button and stops
// its blink.
TEST_F(PrecautionsDb, EmptiedTextIsStoredAndHidesTheChartButton)
{
    const QString id = QString::fromLatin1(cases::OpenWardA);
    auto& d = dialog(id);
    d.cmdBtn_Click(1);
    d.txtPrecautions->clear();
    script->answer(MsgBoxResult::Yes);
    validatedBy(QStringLiteral("0001"));
    script->answer(MsgBoxResult::OK);
    d.cmdBtn_Click(1);
    EXPECT_EQ(pd::GetPrecaution(conn(), id), QString());
    auto& w = open(id, false);
    EXPECT_FALSE(w.cmdPrecaution->isVisibleTo(&w));
    EXPECT_FALSE(w.Timer3->isActive());
}

// Button 0 closes the dialog as rejected without asking, and the typed text is never stored.
TEST_F(PrecautionsDb, CloseDiscardsTheTypedText)
{
    const QString id = QString::fromLatin1(cases::OpenWardA);
    const QString stored = pd::GetPrecaution(conn(), id);
    auto& d = dialog(id);
    d.cmdBtn_Click(1);
    d.txtPrecautions->setPlainText(QStringLiteral("never saved"));
    d.cmdBtn_Click(0);
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
    EXPECT_TRUE(script->shown().empty());
    EXPECT_EQ(pd::GetPrecaution(conn(), id), stored);
}

// ------------------------------------------------------------ therapists

TEST_F(ChartDb, TherapistListNamesEveryoneFully)
{
    // Therapists are listed with their full names, the middle name and any title suffix included.
    auto& w = open(QString::fromLatin1(cases::OpenWardA));
    QStringList entries;
    auto* therapists = w.findChild<QComboBox*>(QStringLiteral("cboTechnician"));
    for (int i = 0; i < therapists->count(); ++i)
        entries << therapists->itemText(i);
    EXPECT_TRUE(entries.contains(QStringLiteral("KRISTINE FLORES, PTRP"))) << entries.join('|').toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("MARK ANTHONY LIM CASTILLO"))) << entries.join('|').toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("MARICEL RAMOS SALAZAR, PTRP")));
}

} // namespace
} // namespace chart_test

namespace chart_test {
namespace {

using shared::Values;
namespace cases = his::db::demo::cases;

// With the switch on, a case stored as "others" shows code "00", "OTHERS", the checked box and its
// free text.
TEST_F(ChartDb, StoredPTDiagnosisFillsThePanelWhenTheSwitchIsOn)
{
    Values().blnIsAllowDiagnosis = true;
    auto& others = open(QString::fromLatin1(cases::DiagnosisOthers), false);
    EXPECT_EQ(others.findChild<QLineEdit*>(QStringLiteral("txtPTDiagnosisID"))->text(), QStringLiteral("00"));
    EXPECT_EQ(others.findChild<QLineEdit*>(QStringLiteral("txtPTDiagnosis"))->text(), QStringLiteral("OTHERS"));
    EXPECT_TRUE(others.findChild<QCheckBox*>(QStringLiteral("chkDiagnosisOthers"))->isChecked());
    EXPECT_FALSE(others.findChild<QLineEdit*>(QStringLiteral("txtDiagnosisOthers"))->text().isEmpty());

    // The coded admission's expected code and description come from its stored diagnosis code
    // joined to the code table.
    const auto stored = conn().query(QStringLiteral("SELECT a.PTDiagnosisID, b.Diagnosis FROM patient_data.tbPatient a "
                                                    "JOIN clinical_area.tbcoPTDiagnosis b ON b.Code = a.PTDiagnosisID "
                                                    "WHERE a.IdNum = ?"),
                                     {QString::fromLatin1(cases::OpenWardA)});
    ASSERT_EQ(stored.rowCount(), 1);
    auto& coded = open(QString::fromLatin1(cases::OpenWardA), false);
    EXPECT_EQ(coded.findChild<QLineEdit*>(QStringLiteral("txtPTDiagnosisID"))->text(), stored.text(0, "PTDiagnosisID"));
    EXPECT_EQ(coded.findChild<QLineEdit*>(QStringLiteral("txtPTDiagnosis"))->text(), stored.text(0, "Diagnosis"));
    EXPECT_FALSE(coded.findChild<QCheckBox*>(QStringLiteral("chkDiagnosisOthers"))->isChecked());
    EXPECT_TRUE(coded.findChild<QGroupBox*>(QStringLiteral("fraPTDiagnosis"))->isVisibleTo(&coded));
}

// With the switch off, the diagnosis frame and the free-text box stay hidden even for a case with
// stored text.
TEST_F(ChartDb, DiagnosisFrameIsHiddenWhenTheSwitchIsOff)
{
    Values().blnIsAllowDiagnosis = false;
    auto& w = open(QString::fromLatin1(cases::DiagnosisOthers), false);
    EXPECT_FALSE(w.findChild<QGroupBox*>(QStringLiteral("fraPTDiagnosis"))->isVisibleTo(&w));
    EXPECT_FALSE(w.findChild<QLineEdit*>(QStringLiteral("txtDiagnosisOthers"))->isVisibleTo(&w));
}

// A therapist whose middle name is NULL is still listed, with the name ending at the suffix.
TEST_F(ChartDb, TherapistComboListsTheNullMiddleNameTherapistWhole)
{
    auto& w = open(QString::fromLatin1(cases::OpenWardA), false);
    ASSERT_NE(w.findChild<QComboBox*>(QStringLiteral("cboTechnician")), nullptr);
    EXPECT_GE(w.findChild<QComboBox*>(QStringLiteral("cboTechnician"))->findText(QStringLiteral("KRISTINE FLORES, PTRP")), 0);
}

} // namespace
} // namespace chart_test

namespace chart_test {
namespace {

namespace cases = his::db::demo::cases;

// Stand-in for the patient list's link frame, found by its object names.
// The main window as the chart window sees it: records what it is asked.
struct RecordingShell : shared::Shell {
    // Records each call in order so a test can compare the whole sequence.
    QStringList calls;
    // The constructor installs this object as the program's shell, and the destructor removes it,
    // so each loop pass gets a new shell.
    RecordingShell() { shared::Shell::install(this); }
    ~RecordingShell() override { shared::Shell::install(nullptr); }
    // No MDI area is offered.
    QMdiArea* MdiArea() override { return nullptr; }
    void StopBonzi() override { calls << QStringLiteral("StopBonzi"); }
    void ShowPatientList() override { calls << QStringLiteral("ShowPatientList"); }
    // The flag tells a reset made while closing from one made on exit.
    void ResetPatientListLinks(bool closing) override
    {
        calls << (closing ? QStringLiteral("links closing") : QStringLiteral("links exit"));
    }
};

// OK resets the links as closing before the usual exit calls, while Cancel makes only the exit
// calls and keeps the window open.
TEST_F(ChartDb, CommonExitResetsThePatientListLinksAsTheAnswerSays)
{
    struct Case { platform::ui::MsgBoxResult answer; QStringList calls; };
    const Case table[] = {
        {platform::ui::MsgBoxResult::OK, {QStringLiteral("links closing"), QStringLiteral("StopBonzi"), QStringLiteral("links exit")}},
        // a cancelled close still disables the procedure links
        {platform::ui::MsgBoxResult::Cancel, {QStringLiteral("StopBonzi"), QStringLiteral("links exit")}},
    };
    for (const Case& c : table) {
        RecordingShell shell;
        auto& w = open(QString::fromLatin1(cases::OpenWardA));
        w.show();
        script->answer(c.answer);
        w.cmdExit_Click();
        // The window stays visible only when the answer is Cancel.
        EXPECT_EQ(w.isVisible(), c.answer == platform::ui::MsgBoxResult::Cancel);
        EXPECT_EQ(shell.calls, c.calls) << shell.calls.join(u',').toStdString();
    }
}

} // namespace
} // namespace chart_test

namespace chart_test {
namespace {

namespace cases = his::db::demo::cases;
using charging::chart::frmFinal;

// The blink step is set to 11 before the load to show that the load keeps it and the next tick
// wraps it to 0.
TEST_F(ChartDb, BlinkWrapsAfterElevenAndSurvivesAReload)
{
    chart = std::make_unique<frmFinal>(contextFor(QString::fromLatin1(cases::OpenWardA)));
    chart->intPrecautionBlinkStep = 11;
    chart->Form_Load();
    auto& w = *chart;
    EXPECT_EQ(w.intPrecautionBlinkStep, 11);  // the load leaves the step alone
    w.Timer3_Timer();
    EXPECT_EQ(w.intPrecautionBlinkStep, 0);
    // After wrapping to step 0, PrecautionColor(1) is the light yellow.
    EXPECT_EQ(w.PrecautionColor(1), QColor(255, 255, 192));
    w.Timer3_Timer();
    EXPECT_EQ(w.intPrecautionBlinkStep, 1);
    EXPECT_EQ(w.PrecautionColor(0), QColor(255, 255, 192));
    // After the tick to step 1, the button's palette shows the same light yellow that
    // PrecautionColor(0) gives.
    EXPECT_EQ(w.cmdPrecaution->palette().color(QPalette::Button), QColor(255, 255, 192));
}

} // namespace
} // namespace chart_test

namespace chart_test {

// Department workstations have 1366 x 768 screens: every page of the window,
// the save buttons included, must fit above the task bar.
TEST_F(ChartDb, WindowFitsA768LineScreen)
{
    // The minimum size hint is measured straight after construction, before any load, and must fit
    // 1366 x 720.
    chart = std::make_unique<charging::chart::frmFinal>(contextFor(QString::fromLatin1(cases::OpenWardA)));
    const QSize least = chart->minimumSizeHint();
    EXPECT_LE(least.height(), 720) << least.width() << "x" << least.height();
    EXPECT_LE(least.width(), 1366);
}

} // namespace chart_test
