// Start-up: the login, the hospital settings, the login record and the
// main window, in that order.
#include "app/WindowList.h"
#include "app/Startup.h"
#include "shared/windows/WindowRegistry.h"
#include "his/components/CodeSearch.h"
#include "his/components/CurrentUser.h"
#include "his/components/LabResultViewer.h"
#include "his/components/LoginDialog.h"
#include "his/db/PasswordHash.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "platform/ui/DialogScript.h"
#include "shared/ProgramValues.h"
#include "shared/userlog/clsPatient.h"
#include "testkit/TestDatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using app::StartupEnd;
using his::components::LoginDialog;
using namespace platform::ui;
using shared::Values;

namespace {

// The employee ID every test logs in as; SetUp closes this user's open login rows and sets its
// access code hash before each run.
const QString kUser = QStringLiteral("0002");

// Each test gets a test database, fresh program values, a fixed access code cipher and a window
// registry in which the main window is unavailable until the test registers a factory for it.
class Startup : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        // Clears the program values before the run, so the null checks a test makes see only what
        // its own start-up set.
        shared::ResetValues();
        // Every test runs with the same cipher, set before start() so the run does not depend on
        // one an earlier test left.
        his::db::clinical_area::SetAccessCodeCipher({QStringLiteral("POIUYTREWQLKJ"), 0x2B, 250});
        // Closes any row this user left open by giving it a LogOutDate equal to its LoginDate, so
        // newestLogin() finds the row written by this test's start-up.
        conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserLogin SET LogOutDate = LoginDate "
                                   "WHERE EmployeeID = ? AND LogOutDate IS NULL"),
                    {kUser});
        // The user's own access code (the test hospital's is the demo's), so
        // the login has no warning to give.
        conn().exec(QStringLiteral("UPDATE password.tbpasswordmain SET AccessCodeHash = ? WHERE employeeid = ?"),
                    {his::db::HashSecret(QStringLiteral("5793"), his::db::HashCost::Minimal), kUser});
        // Until a test gives it a window, the main window is not part of the program.
        shared::WindowRegistry::instance().addUnavailable(QStringLiteral("frmPTMenu"), QStringLiteral("Rehabilitation Medicine"));
    }
    void TearDown() override
    {
        // The run's components go first, then the values are cleared and the registry refilled.
        components.reset();
        shared::ResetValues();
        // Puts back the program's own windows, so a factory a test registered, which captures that
        // test's locals, is not left in the registry for the next test.
        app::RegisterWindows(shared::WindowRegistry::instance());
        testkit::DbTest::TearDown();
    }

    // Answers the login dialog with each (user ID, password) in turn, then
    // Cancel when it is still open.
    static DialogScript::ModalAnswer logIn(std::vector<std::pair<QString, QString>> attempts)
    {
        // The lambda holds its own copy of attempts, so the answer stays usable after logIn
        // returns.
        return [attempts](QDialog& d) {
            auto& dialog = static_cast<LoginDialog&>(d);
            for (const auto& [id, password] : attempts) {
                // A successful login closes the dialog, and the remaining attempts are skipped;
                // with a wrong password then the right one, the first click leaves the dialog open
                // and the second closes it.
                if (!dialog.isVisible())
                    break;
                dialog.txtUserID->setText(id);
                dialog.txtPassword->setText(password);
                dialog.cmdOK->click();
            }
            // With an empty list, or after every attempt is refused, Cancel closes the dialog as
            // rejected.
            if (dialog.isVisible())
                dialog.cmdCancel->click();
            // The dialog's result is what DialogScript takes as the modal's answer.
            return dialog.result();
        };
    }

    // The components are kept in the fixture so a test can reach mainWindow and pass them to
    // EndLogin after start() returns; empty hooks leave the program's own behaviour in place.
    StartupEnd start(const app::StartupHooks& hooks = {})
    {
        components = std::make_unique<app::ProgramComponents>();
        return app::Main(conn(), *components, hooks);
    }

    // Counts every row of the table, not only kUser's, so a run that writes any row at all is
    // caught.
    int loginRows()
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_UserLogin")).toInt();
    }
    // The highest logsequence is the row the latest start-up wrote; the query returns at most one
    // row, read at index 0.
    platform::RowSet newestLogin(const QString& employee = kUser)
    {
        return conn().query(QStringLiteral("SELECT logsequence, LoginDate, LogOutDate, Remarks FROM clinical_area.tbPT_UserLogin "
                                           "WHERE EmployeeID = ? ORDER BY logsequence DESC LIMIT 1"),
                            {employee});
    }

    std::unique_ptr<app::ProgramComponents> components;
};

TEST_F(Startup, ACancelledLoginEndsBeforeAnythingIsWritten)
{
    // Counted before the run, because the table can already hold rows from the seeded data.
    const int before = loginRows();
    DialogScript script;
    script.answerModal(logIn({}));
    EXPECT_EQ(start(), StartupEnd::NotLoggedIn);
    EXPECT_EQ(loginRows(), before);
    // The login dialog was the only modal the run showed.
    EXPECT_EQ(script.shown(DialogKind::Modal).size(), 1u);
    // Only the key filter and the login component were made.
    EXPECT_NE(Values().objKeyPress, nullptr);
    // The login component exists even though the login was cancelled.
    EXPECT_NE(Values().objCurrentUser, nullptr);
    EXPECT_EQ(Values().objCodeSearch, nullptr);
    EXPECT_EQ(Values().objCodeSearch2, nullptr);
    EXPECT_EQ(Values().objNurseResults, nullptr);
    EXPECT_EQ(Values().objNurseRequest, nullptr);
    // No connection is handed to the program values while nobody is logged in.
    EXPECT_EQ(Values().cnSQL, nullptr);
    EXPECT_EQ(Values().strCurrentEmployeeCode, QString());
    EXPECT_EQ(Values().strCompanyName, QString());
}

TEST_F(Startup, ARefusedPasswordThenTheRightOneLogsTheUserIn)
{
    DialogScript script;
    script.answerModal(logIn({{kUser, QStringLiteral("wrong")}, {kUser, QStringLiteral("pass")}}));
    // This single OK answers the wrong-password message box; the second attempt then logs in.
    script.answer(MsgBoxResult::OK);
    // The run ends without a window because SetUp marked frmPTMenu unavailable.
    EXPECT_EQ(start(), StartupEnd::EndedWithoutWindow);
    // Only the refusal was shown, and no access code warning, since SetUp gave the user an access
    // code other than the demo's.
    EXPECT_EQ(script.texts(), QStringList{LoginDialog::kWrongPassword});

    {
        auto& v = Values();
        EXPECT_EQ(v.strCurrentEmployeeCode, kUser);
        EXPECT_EQ(v.objCurrentUser->employeecode(), kUser);
        EXPECT_EQ(v.strDeptCode, QStringLiteral("PT"));
        EXPECT_EQ(v.strDepartmentID, QStringLiteral("PT"));
        EXPECT_EQ(v.strDeptName, QStringLiteral("Rehabilitation Medicine"));
        EXPECT_EQ(v.strLoginRemarks, QStringLiteral("LogIn:"));
        // Both the program's connection and its log connection are the test connection.
        EXPECT_EQ(v.cnSQL, &conn());
        EXPECT_EQ(v.cnLog, &conn());
        EXPECT_EQ(v.objCurrentUser->PasswordDeptCode, QStringLiteral("24"));
    }
    // After the login, the connection carries the employee code of the logged-in user.
    EXPECT_EQ(conn().employeeCode(), kUser);
    // Only the six characters "LogIn:" are compared.
    EXPECT_EQ(newestLogin().text(0, QStringLiteral("Remarks")).left(6), QStringLiteral("LogIn:"));
}

TEST_F(Startup, TheLoginRowCarriesTheTimeTheDialogClosed)
{
    DialogScript script;
    script.answerModal(logIn({{kUser, QStringLiteral("pass")}}));
    // The 640 milliseconds show that the row is stored to the second while strLoginDateTime is
    // built from the full value.
    const QDateTime closedAt(QDate(2026, 12, 14), QTime(7, 45, 9, 640));
    app::StartupHooks hooks;
    bool dialogDoneFirst = false;
    // Now() is called when the row is written; the flag records whether, by then, exactly one
    // modal had been shown and the user was connected, that is, whether the dialog had already
    // closed.
    hooks.Now = [&] {
        dialogDoneFirst = script.shown(DialogKind::Modal).size() == 1 && Values().objCurrentUser->Connected();
        return closedAt;
    };
    start(hooks);
    EXPECT_TRUE(dialogDoneFirst);
    // The stored LoginDate is 07:45:09; the 640 milliseconds are gone.
    EXPECT_EQ(newestLogin().dateTime(0, QStringLiteral("LoginDate")), QDateTime(QDate(2026, 12, 14), QTime(7, 45, 9)));
    EXPECT_EQ(Values().strLoginDateTime, app::GeneralDateText(closedAt));
    // The text must carry closedAt's minute, 45.
    EXPECT_TRUE(Values().strLoginDateTime.contains(QStringLiteral("45")));
}

TEST_F(Startup, WithoutAMainWindowTheLoginRowIsWrittenThenClosed)
{
    DialogScript script;
    script.answerModal(logIn({{kUser, QStringLiteral("pass")}}));
    // No factory is registered for frmPTMenu, so the run ends after the row has been written.
    EXPECT_EQ(start(), StartupEnd::EndedWithoutWindow);
    // Closed, but with no exit remark: the user did not exit the program.
    const auto row = newestLogin();
    EXPECT_EQ(row.text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:"));
    // The row is closed, although no window ever opened.
    EXPECT_FALSE(row.isNull(0, QStringLiteral("LogOutDate")));
    // Ending the run afterwards writes nothing more.
    app::EndLogin(conn(), *components);
    EXPECT_EQ(newestLogin().text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:"));
}

TEST_F(Startup, WhenThePatientSearchCannotConnectNoWindowOpensAndTheRowIsClosed)
{
    int windowsMade = 0;
    shared::WindowRegistry::instance().add(QStringLiteral("frmPTMenu"), QStringLiteral("Rehabilitation Medicine"),
                                        [&](QWidget*) {
                                            ++windowsMade;
                                            return new QWidget;
                                        });
    DialogScript script;
    script.answerModal(logIn({{kUser, QStringLiteral("pass")}}));
    app::StartupHooks hooks;
    // The hook names a server and returns false, which the start-up takes as a patient search that
    // could not connect.
    hooks.PatientSearchInitConnection = [](his::db::Connection&, QString& server) {
        server = QStringLiteral("SERVER-A");
        return false;
    };
    EXPECT_EQ(start(hooks), StartupEnd::EndedWithoutWindow);
    // The registered factory was never called.
    EXPECT_EQ(windowsMade, 0);
    EXPECT_TRUE(script.texts().isEmpty());  // no message either
    // The server name is kept although the connection failed.
    EXPECT_EQ(Values().strMTSServer, QStringLiteral("SERVER-A"));
    // The second code search was not set up.
    EXPECT_EQ(Values().objCodeSearch2->connection(), nullptr);
    EXPECT_FALSE(Values().objCodeSearch2->SearchMode);
    const auto row = newestLogin();
    EXPECT_EQ(row.text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:"));
    EXPECT_FALSE(row.isNull(0, QStringLiteral("LogOutDate")));
}

TEST_F(Startup, TheMainWindowOpensThroughTheRegistryAfterTheLoginRow)
{
    bool rowBeforeWindow = false;
    // A QPointer becomes null if the widget is deleted, so ASSERT_TRUE(made) checks that the
    // window is still alive.
    QPointer<QWidget> made;
    shared::WindowRegistry::instance().add(QStringLiteral("frmPTMenu"), QStringLiteral("Rehabilitation Medicine"),
                                        [&](QWidget*) {
                                            // Read inside the factory, at the moment the window is
                                            // made, so it shows that the row was already written
                                            // and still open.
                                            const auto row = newestLogin();
                                            rowBeforeWindow = row.text(0, QStringLiteral("Remarks")) == QLatin1String("LogIn:")
                                                              && row.isNull(0, QStringLiteral("LogOutDate"));
                                            made = new QWidget;
                                            return made.data();
                                        });
    DialogScript script;
    script.answerModal(logIn({{kUser, QStringLiteral("pass")}}));
    app::StartupHooks hooks;
    hooks.PatientSearchInitConnection = [](his::db::Connection&, QString& server) {
        server = QStringLiteral("SERVER-B");
        return true;
    };
    ASSERT_EQ(start(hooks), StartupEnd::MainWindowOpen);
    EXPECT_TRUE(rowBeforeWindow);
    ASSERT_TRUE(made);
    // The window the registry made is the one the components hold as mainWindow.
    EXPECT_EQ(components->mainWindow.data(), made.data());
    EXPECT_TRUE(made->isVisible());

    // The second code search is ready for the windows.
    const auto* search2 = Values().objCodeSearch2;
    EXPECT_EQ(search2->connection(), &conn());
    EXPECT_TRUE(search2->SearchMode);
    EXPECT_EQ(search2->MTS_Server, QStringLiteral("SERVER-B"));
    EXPECT_EQ(search2->CompanyName, QStringLiteral("Demo General Hospital"));
    EXPECT_EQ(Values().objCodeSearch->connection(), &conn());
    // The results of other departments and the laboratory result viewer,
    // which prints on its own report file.
    EXPECT_NE(Values().objNurseResults, nullptr);
    EXPECT_NE(Values().objNurseRequest, nullptr);
    ASSERT_NE(Values().objLabResultViewer, nullptr);
    // The report file must exist on disk; the path is printed if the check fails.
    EXPECT_TRUE(QFileInfo::exists(Values().objLabResultViewer->ReportFile))
        << Values().objLabResultViewer->ReportFile.toStdString();

    // The row stays open while the window lives. A run that ends without
    // the main window's exit closes it once, and claims no exit.
    EXPECT_TRUE(newestLogin().isNull(0, QStringLiteral("LogOutDate")));
    // Adds a remark to the log; the first EndLogin appends it to the open row, giving "LogIn:Open
    // Clinical Procedures Form; ".
    shared::objPatientLog().Update_LogFile(kUser, QStringLiteral("Open Clinical Procedures Form; "));
    app::EndLogin(conn(), *components);
    // A second EndLogin must change nothing: the remark appears once and no exit remark is added.
    app::EndLogin(conn(), *components);
    const auto row = newestLogin();
    EXPECT_EQ(row.text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:Open Clinical Procedures Form; "));
    EXPECT_FALSE(row.isNull(0, QStringLiteral("LogOutDate")));
    // The widget was made without a parent, so the test deletes it itself.
    delete made.data();
}

// The demo's secrets still open the database: the login closes without a
// word of them, and the warning comes once the main window is open.
TEST_F(Startup, TheDemosSecretsAreWarnedOfOnceTheMainWindowIsOpen)
{
    // Gives the user the demo's access code, so a warning is due.
    conn().exec(QStringLiteral("UPDATE password.tbpasswordmain SET AccessCodeHash = ? WHERE employeeid = ?"),
                {his::db::HashSecret(QStringLiteral("1234"), his::db::HashCost::Minimal), kUser});
    DialogScript script;
    // Starts non-empty, so the check below for an empty list also fails if the factory is never
    // called.
    QStringList shownBeforeTheWindow{QStringLiteral("(no window made)")};
    shared::WindowRegistry::instance().add(QStringLiteral("frmPTMenu"), QStringLiteral("Rehabilitation Medicine"),
                                        [&](QWidget*) {
                                            // The texts shown up to the moment the main window is
                                            // made.
                                            shownBeforeTheWindow = script.texts();
                                            return new QWidget;
                                        });
    script.answerModal(logIn({{kUser, QStringLiteral("pass")}}));
    // This single OK answers the access code warning.
    script.answer(MsgBoxResult::OK);
    ASSERT_EQ(start(), StartupEnd::MainWindowOpen);
    EXPECT_EQ(shownBeforeTheWindow, QStringList());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].startsWith(QStringLiteral("Your access code is still the demo's")))
        << script.texts()[0].toStdString();
    // Over the main window, long after the login closed: the program's
    // title (the application's name, which the program sets to it), not
    // the login's.
    EXPECT_EQ(script.shown().back().title, QCoreApplication::applicationName());
    delete components->mainWindow.data();
}

TEST_F(Startup, ARowTheMainWindowAlreadyClosedIsLeftAlone)
{
    shared::WindowRegistry::instance().add(QStringLiteral("frmPTMenu"), QStringLiteral("Rehabilitation Medicine"),
                                        [](QWidget*) { return new QWidget; });
    DialogScript script;
    script.answerModal(logIn({{kUser, QStringLiteral("pass")}}));
    ASSERT_EQ(start(), StartupEnd::MainWindowOpen);
    // Writes the exit the main window writes when it closes; EndLogin must then leave "LogIn:Exit
    // program;" untouched.
    shared::LogOut_UserLogFile(conn(), kUser);  // the main window's exit
    app::EndLogin(conn(), *components);
    EXPECT_EQ(newestLogin().text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:Exit program;"));
    delete components->mainWindow.data();
}

TEST_F(Startup, AMainWindowThatFailsToLoadStillClosesTheLoginRow)
{
    shared::WindowRegistry::instance().add(QStringLiteral("frmPTMenu"), QStringLiteral("Rehabilitation Medicine"),
                                        [](QWidget*) -> QWidget* { throw his::db::DbError(QStringLiteral("load failed")); });
    DialogScript script;
    script.answerModal(logIn({{kUser, QStringLiteral("pass")}}));
    EXPECT_THROW(start(), his::db::DbError);
    const auto row = newestLogin();
    EXPECT_EQ(row.text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:"));
    EXPECT_FALSE(row.isNull(0, QStringLiteral("LogOutDate")));
}

TEST_F(Startup, AFailingSettingsReadWritesNoLoginRow)
{
    const int before = loginRows();
    // Without this table the settings read fails; it comes after the login dialog and before any
    // login row, so the row count must not change.
    conn().exec(QStringLiteral("DROP TABLE clinical_area.tbHospitalInfo"));
    DialogScript script;
    script.answerModal(logIn({{kUser, QStringLiteral("pass")}}));
    EXPECT_THROW(start(), his::db::DbError);
    EXPECT_EQ(loginRows(), before);
}

TEST_F(Startup, BothSettingsTablesEmptyGiveEmptyTextsAndEverySwitchOff)
{
    // With both settings tables empty, every text must come out empty and every switch off, rather
    // than the run failing.
    conn().exec(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbHospitalInfo"));
    DialogScript script;
    script.answerModal(logIn({{kUser, QStringLiteral("pass")}}));
    EXPECT_EQ(start(), StartupEnd::EndedWithoutWindow);
    const auto& v = Values();
    EXPECT_EQ(v.strCompanyName, QString());
    EXPECT_EQ(v.strCompanyAddress, QString());
    EXPECT_EQ(v.strClientName, QString());
    EXPECT_EQ(v.strPhoneNum, QString());
    EXPECT_FALSE(v.blnAllowWalkInEntry);
    // Each switch the program reads from the settings tables must be off.
    for (bool on : {v.blnIsAllowValidate, v.blnIsAllowBonzi, v.blnIsAllowDiagnosis, v.blnIsDirectPrint,
                    v.blnIsOPDInpatientRate, v.blnIsAllowERRate, v.blnIsAllowICURate, v.blnIsAllowAssessmentRateG,
                    v.blnIsAllowHMORate, v.blnAllowToProcessFreeTypingRequest, v.blnAllowHMOSocializedPricing,
                    v.blnIsAllowedPTSheet, v.blnIsAllowPTResultEntryNew, v.blnActivatePNF, v.blnIsForBIR,
                    v.blnAllowHospitalASocializedPricing, v.blnAllowZeroOnHand})
        EXPECT_FALSE(on);
    // The login and its record go on as usual.
    EXPECT_EQ(newestLogin().text(0, QStringLiteral("Remarks")), QStringLiteral("LogIn:"));
}

TEST_F(Startup, NullSwitchesStartAsOff)
{
    // NULL in a switch column, or in Company, must read as off or as an empty text.
    conn().exec(QStringLiteral("UPDATE clinical_area.tbHospitalInfo SET IsAllowValidate = NULL, IsAllowBonzi = NULL, "
                               "IsAllowDiagnosis = NULL"));
    conn().exec(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET isallowwalkinentry = NULL, Company = NULL"));
    DialogScript script;
    script.answerModal(logIn({{kUser, QStringLiteral("pass")}}));
    EXPECT_EQ(start(), StartupEnd::EndedWithoutWindow);
    const auto& v = Values();
    EXPECT_FALSE(v.blnIsAllowValidate);
    EXPECT_FALSE(v.blnIsAllowBonzi);
    EXPECT_FALSE(v.blnIsAllowDiagnosis);
    EXPECT_FALSE(v.blnAllowWalkInEntry);
    EXPECT_EQ(v.strCompanyName, QString());
    // The switches that are set still read as set.
    EXPECT_TRUE(v.blnIsAllowERRate);
    EXPECT_TRUE(v.blnAllowZeroOnHand);
    EXPECT_EQ(v.strCompanyAddress, QStringLiteral("1 Demo Avenue, Demo City"));
}

TEST_F(Startup, TheSettingsTablesHoldOneRowOnly)
{
    // A second row cannot be stored; start-up reads the first row (see
    // hospital_info_test for a result with two rows).
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO clinical_area.tbHospitalInfo (RowNo, IsAllowBonzi) VALUES (2, 0)")),
                 his::db::DbError);
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (RowNo, Company) VALUES (2, 'X')")),
                 his::db::DbError);
}

} // namespace
