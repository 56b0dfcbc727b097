#include "app/Startup.h"
#include "platform/data/Allocator.h"
#include "his/components/PatientSearch.h"
#include "his/components/Drug.h"
#include "his/components/ICDCodeSearch.h"
#include "his/components/LabResultViewer.h"
#include "his/components/ListDrugs.h"
#include "his/components/Confinement.h"
#include "his/components/ConfinementResults.h"
#include "his/components/NurseRequest.h"
#include "his/components/NurseResults.h"
#include "app/frmPTMenu.h"
#include "app/DatabaseBootstrap.h"
#include "app/HospitalInfo.h"
#include "app/ProgramSettings.h"
#include "app/WindowList.h"
#include "app/ReportHandlers.h"
#include "shared/report/FileSystemObject.h"
#include "shared/report/ReportHandlers.h"
#include "shared/windows/WindowRegistry.h"
#include "his/components/CodeSearch.h"
#include "his/components/CurrentUser.h"
#include "his/components/KeyPress.h"
#include "his/db/Connection.h"
#include "his/db/HospitalTimeZone.h"
#include "his/dberror/ShownMessage.h"
#include "his/dbsetting/PrivateFolder.h"
#include "his/dbsetting/SettingsFile.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowTitles.h"
#include "platform/text/EscapedText.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "shared/userlog/LogRemark.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>

namespace app {

using his::components::CodeSearch;
using his::components::CurrentUser;
using his::components::KeyPress;

ProgramComponents::ProgramComponents() = default;
ProgramComponents::~ProgramComponents() = default;

namespace {

// The program's title: the name it gives itself on its own boxes, and the
// title of every box that has none of its own.
const QString kProgramTitle = QStringLiteral("Rehabilitation Medicine System");
// The department of the program's users in password.tbPasswordDept.
const QString kPasswordDeptCode = QStringLiteral("24");

bool loginRowOpen(his::db::Connection& conn, long long sequence)
{
    const auto rs = conn.query(
        QStringLiteral("SELECT LogOutDate FROM clinical_area.tbPT_UserLogin WHERE logsequence = ?"), {sequence});
    return !rs.isEmpty() && rs.isNull(0, QStringLiteral("LogOutDate"));
}

// A workstation whose own time zone is not the hospital's says so once, at
// start, naming both: on stderr, and to the user through the message service.
void TellOfAnotherZone(const OpenedDatabase& opened)
{
    const QString note =
        his::db::OtherZoneNote(opened.workstationZone, opened.hospitalZone, QDateTime::currentDateTime());
    if (note.isEmpty())
        return;
    const QString shown = platform::text::Escaped(note);
    qWarning().noquote() << shown;
    platform::ui::MsgBox(shown, platform::ui::MsgBoxStyle::Information, kProgramTitle);
}

} // namespace

QString GeneralDateText(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    // The long time format without its time-zone part.
    QString time = locale.timeFormat(QLocale::LongFormat);
    QString plain;
    bool quoted = false;
    for (QChar c : time) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        plain += c;
    }
    plain = plain.simplified();
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' + locale.toString(when.time(), plain);
}

StartupEnd Main(his::db::Connection& conn, ProgramComponents& components, const StartupHooks& hooks)
{
    shared::ProgramValues& v = shared::Values();

    // 1-2. The key-press and login components; the login dialog.
    components.keyPress = std::make_unique<KeyPress>();
    v.objKeyPress = components.keyPress.get();
    components.currentUser = std::make_unique<CurrentUser>(conn);
    CurrentUser& user = *components.currentUser;
    v.objCurrentUser = &user;
    user.PasswordDeptCode = kPasswordDeptCode;
    user.ShowMain();

    // 3. The login's time is the time the dialog closed.
    QDateTime loginTime = hooks.Now ? hooks.Now() : QDateTime::currentDateTime();
    loginTime.setTime(QTime(loginTime.time().hour(), loginTime.time().minute(), loginTime.time().second()));
    v.strLoginDateTime = GeneralDateText(loginTime);
    v.strLoginRemarks = shared::LogRemark::LogIn;

    // 4. Nobody logged in: end at once, nothing written.
    if (!user.Connected())
        return StartupEnd::NotLoggedIn;

    // 5-8. The login values and the connection's defaults. Unqualified names
    // already resolve to clinical_area; statements may run 120 seconds.
    his::db::Connection& cn = *user.SQLConnection();
    v.cnLog = &cn;
    v.strCurrentEmployeeCode = user.employeecode();
    v.strDeptCode = QStringLiteral("PT");
    v.strDeptName = QStringLiteral("Rehabilitation Medicine");
    v.strDepartmentID = QStringLiteral("PT");
    cn.setCommandTimeout(120);

    // 8. The file-system object the report exports name their files with,
    // and the connection the windows use.
    components.fileSystem = std::make_unique<shared::FileSystemObject>();
    v.objFileSystem = components.fileSystem.get();
    v.cnSQL = &cn;

    // 9. The components the windows call.
    components.codeSearch = std::make_unique<CodeSearch>(&cn);
    v.objCodeSearch = components.codeSearch.get();
    // The diagnosis-code search the chart window's F10 calls.
    components.icdCodeSearch = std::make_unique<his::components::ICDCodeSearch>();
    components.icdCodeSearch->setActiveConnection(&cn);
    v.objICDCodeSearch = components.icdCodeSearch.get();
    components.codeSearch2 = std::make_unique<CodeSearch>();
    v.objCodeSearch2 = components.codeSearch2.get();

    // The drug components: the lookup's own, and the supplies list and stock
    // card that the main window connects when it loads.
    components.drug = std::make_unique<his::components::Drug>(&cn);
    v.objDrug = components.drug.get();
    components.drugSupplies = std::make_unique<his::components::Drug>();
    v.objDrugSupplies = components.drugSupplies.get();
    components.listDrugsSupplies = std::make_unique<his::components::ListDrugs>();
    v.objListDrugsSupplies = components.listDrugsSupplies.get();
    // The nursing station's confinement components read on the connection
    // each call is handed.
    components.confinementResults = std::make_unique<his::components::ConfinementResults>();
    v.objConfinementResults = components.confinementResults.get();
    components.confinement = std::make_unique<his::components::Confinement>();
    v.objConfinement = components.confinement.get();
    if (!frmPTMenu::DrugListConnector())
        frmPTMenu::DrugListConnector() = [](his::db::Connection& c) {
            shared::Values().objListDrugsSupplies->setConnection(&c);
            return true;
        };
    if (!frmPTMenu::DrugConnector())
        frmPTMenu::DrugConnector() = [](his::db::Connection& c) {
            shared::Values().objDrugSupplies->setConnection(&c);
            return true;
        };

    // The laboratory result viewer and the results of other departments;
    // both read over the connection their caller hands them.
    components.labResultViewer = std::make_unique<his::components::LabResultViewer>();
    components.labResultViewer->ReportFile = shared::ReportPath(QStringLiteral("LabResults.rpt"));
    v.objLabResultViewer = components.labResultViewer.get();
    components.nurseResults = std::make_unique<his::components::NurseResults>();
    v.objNurseResults = components.nurseResults.get();
    components.nurseRequest = std::make_unique<his::components::NurseRequest>();
    v.objNurseRequest = components.nurseRequest.get();

    // 10-11. The hospital settings.
    ReadHospitalInfo(cn, v);

    // 12-13. The patient search; when it connects, the second code search.
    QString server = user.ServerName();
    components.patientSearch = std::make_unique<his::components::PatientSearch>();
    v.objPatientSearch = components.patientSearch.get();
    const bool patientSearchConnected = hooks.PatientSearchInitConnection
                                            ? hooks.PatientSearchInitConnection(cn, server)
                                            : components.patientSearch->InitConnection(cn, server);
    v.strMTSServer = server;
    if (patientSearchConnected) {
        CodeSearch& search2 = *components.codeSearch2;
        search2.MTS_Server = v.strMTSServer;
        search2.SearchMode = true;
        search2.Initialize_Classes();
        search2.setConnection(&cn);
        search2.CompanyName = v.strCompanyName;
    }

    // 14. The login record, before the main window loads, so that whatever
    // ends the run finds the row to close.
    const auto login = his::db::clinical_area::SP_PT_UserLogin(cn, QString(), v.strCurrentEmployeeCode,
                                                               v.strLoginRemarks, loginTime, QString());
    components.loginSequence = login.integer(0, QStringLiteral("logsequence"));
    components.loginEmployee = v.strCurrentEmployeeCode;

    // 13 (cont.). The main window, shown through the registry.
    QWidget* window = nullptr;
    if (patientSearchConnected) {
        try {
            window = shared::WindowRegistry::instance().create(QStringLiteral("frmPTMenu"));
            if (window)
                window->show();
        } catch (...) {
            delete window;
            EndLogin(cn, components);
            throw;
        }
    }
    if (window) {
        components.mainWindow = window;
        // The demo's secrets were checked while the window opened.
        user.WarnOfDemoSecrets();
        return StartupEnd::MainWindowOpen;
    }
    // 15. No window opened: the run ends here, and so does the login.
    EndLogin(cn, components);
    return StartupEnd::EndedWithoutWindow;
}

void EndLogin(his::db::Connection& conn, ProgramComponents& components)
{
    if (components.loginSequence == 0)
        return;
    // The user did not exit through the main window (that writes "Exit
    // program;" and closes the row itself): close the row with no remark.
    if (loginRowOpen(conn, components.loginSequence))
        his::db::clinical_area::SP_PT_UserLogin_Update(conn, components.loginEmployee);
    components.loginSequence = 0;
}

void NameTheProgram()
{
    QCoreApplication::setOrganizationName(QStringLiteral("rehabmed"));
    // A box or a window without a title of its own carries the application's
    // name, so the application is named with the program's title. No display
    // name is set: the windowing system would add it to every window's caption.
    QCoreApplication::setApplicationName(kProgramTitle);
    platform::ui::TitleUntitledWindows();
}

int RunProgram(int argc, char** argv)
{
    platform::TuneAllocatorForLargeReads();
    platform::ui::GuardedApplication application(argc, argv);
    NameTheProgram();
    RegisterWindows(shared::WindowRegistry::instance());
    RegisterReportHandlers(shared::ReportHandlers::instance());
    return Run();
}

int Run()
{
    // The database first: a setting that names no usable database ends the
    // run here, before the login, with nothing made or written (the settings
    // file's cipher included).
    OpenedDatabase opened;
    try {
        // The settings file is read once, whole, whichever gives the
        // database: it holds the program's own values too, and a file the
        // program cannot reach or read whole ends the start here.
        his::dbsetting::SettingsFile settings =
            his::dbsetting::SettingsFile::read(his::dbsetting::ConnectionSetting::settingsFilePath());
        his::dbsetting::ReportFolderOpenToOthers(QFileInfo(settings.path()).absolutePath(),
                                                 QStringLiteral("the program's settings file"));
        // A database that holds times of a zone nobody recorded takes this
        // workstation's only when the user says so.
        ZoneNaming naming;
        naming.ask = [](const QString& question) {
            return platform::ui::MsgBox(platform::text::EscapedLines(question),
                                        platform::ui::MsgBoxStyle::YesNo | platform::ui::MsgBoxStyle::Question
                                            | platform::ui::MsgBoxStyle::DefaultButton2,
                                        kProgramTitle)
                   == platform::ui::MsgBoxResult::Yes;
        };
        opened = OpenHospitalDatabase(his::dbsetting::ConnectionSetting::resolve(settings), naming);
        InstallAccessCodeCipher(settings);
    } catch (const his::db::DbError& e) {
        // The setting, its paths and what a server answered are shown as
        // they are written, never acting on the terminal or the text's
        // direction; a refusal that gives commands, as its author wrote it.
        const QString message = his::db::ShownMessage(e);
        std::fprintf(stderr, "%s\n", qPrintable(message));
        platform::ui::MsgBox(message, platform::ui::MsgBoxStyle::Critical, kProgramTitle);
        return 1;
    }
    his::db::Connection& conn = *opened.connection;
    // Only the opening waits for a lock a bounded time (his/db/Opening.h):
    // the program's saves wait for another workstation's as long as it holds
    // its lock.
    conn.setLockWait(0);
    TellOfAnotherZone(opened);

    // The login dialog closes before the main window opens: that must not
    // count as the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    ProgramComponents components;
    int status = 0;
    try {
        if (Main(conn, components) == StartupEnd::MainWindowOpen) {
            QApplication::setQuitOnLastWindowClosed(true);
            status = QApplication::exec();
        }
    } catch (const std::exception& e) {
        platform::ui::MsgBox(QStringLiteral("Start-up stopped: %1").arg(his::db::ShownMessage(e)),
                             platform::ui::MsgBoxStyle::Critical, kProgramTitle);
        status = 1;
    }
    try {
        EndLogin(conn, components);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The login record could not be closed: %s\n",
                     qPrintable(his::db::ShownMessage(e)));
    }
    delete components.mainWindow.data();
    shared::ResetValues();
    return status;
}

} // namespace app
