#pragma once
// The program's entry: the application object, the database, then Main,
// which logs the user in, reads the hospital settings, writes the login
// record and opens the main window.
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include <QWidget>

namespace his::db { class Connection; }
namespace his::components {
class CodeSearch;
class CurrentUser;
class ICDCodeSearch;
class KeyPress;
class PatientSearch;
class Drug;
class ListDrugs;
class Confinement;
class ConfinementResults;
class LabResultViewer;
class NurseRequest;
class NurseResults;
}

namespace shared { class FileSystemObject; }

namespace app {

// The program: the application object, then Run().
int RunProgram(int argc, char** argv);
// The run on the application object there is: opens the database the setting
// names (ending with a message and status 1 when it cannot be used), installs
// the access-code cipher, then Main and the event loop. Returns the exit status.
int Run();

// Names the application "Rehabilitation Medicine System", the program's
// title, which a message or input box without a title of its own carries;
// window captions stay exactly as each window sets them.
void NameTheProgram();

// What start-up creates and keeps for the whole run. The program-wide values
// (shared::Values()) point into it.
struct ProgramComponents {
    ProgramComponents();
    ~ProgramComponents();
    ProgramComponents(const ProgramComponents&) = delete;
    ProgramComponents& operator=(const ProgramComponents&) = delete;

    std::unique_ptr<his::components::KeyPress> keyPress;
    std::unique_ptr<his::components::CurrentUser> currentUser;
    std::unique_ptr<his::components::CodeSearch> codeSearch;
    std::unique_ptr<his::components::CodeSearch> codeSearch2;
    std::unique_ptr<his::components::ICDCodeSearch> icdCodeSearch;
    std::unique_ptr<his::components::PatientSearch> patientSearch;
    std::unique_ptr<his::components::Drug> drug;
    std::unique_ptr<his::components::Drug> drugSupplies;
    std::unique_ptr<his::components::ListDrugs> listDrugsSupplies;
    std::unique_ptr<his::components::ConfinementResults> confinementResults;
    std::unique_ptr<his::components::Confinement> confinement;
    std::unique_ptr<his::components::LabResultViewer> labResultViewer;
    std::unique_ptr<his::components::NurseResults> nurseResults;
    std::unique_ptr<his::components::NurseRequest> nurseRequest;
    std::unique_ptr<shared::FileSystemObject> fileSystem;
    QPointer<QWidget> mainWindow;
    // The login row start-up opened (0: none) and its employee.
    long long loginSequence = 0;
    QString loginEmployee;
};

// The parts of start-up that lie outside it.
struct StartupHooks {
    // The patient-search component's InitConnection: true when it connected,
    // with the database server's name written into `server`. By default the
    // program's own component connects on the login connection.
    std::function<bool(his::db::Connection& conn, QString& server)> PatientSearchInitConnection;
    // The workstation's clock (the login's date and time).
    std::function<QDateTime()> Now;
};

enum class StartupEnd {
    NotLoggedIn,       // the login was cancelled: nothing was written
    EndedWithoutWindow, // logged in, but no main window could open: the login row is written and closed
    MainWindowOpen     // the main window is open; the program runs on its events
};

// Start-up, in order: the key-press and login components; the login dialog
// (Cancel ends here); the login values; the code-search components; the
// hospital settings; the patient search (and, when it connects, the second
// code search); the login record, "LogIn:" at the time the dialog closed;
// then frmPTMenu through the window registry, and once it is open the
// login's warning of the demo's secrets, when any still open the database
// (checked meanwhile, from the moment the login was accepted). Without a
// main window the login row is closed at once, with no exit remark (the
// user did not exit).
// Database errors pass to the caller; a login row already written is closed
// first.
StartupEnd Main(his::db::Connection& conn, ProgramComponents& components, const StartupHooks& hooks = {});

// At the end of the run: closes the login row start-up opened when the main
// window's exit has not closed it. Only that exit writes "Exit program;":
// a run that ends any other way closes the row without a remark.
void EndLogin(his::db::Connection& conn, ProgramComponents& components);

// A date and time in the workstation's general format: its short date and
// its long time without a time zone ("12/14/2026 9:05:03 AM" in the US).
QString GeneralDateText(const QDateTime& when);

} // namespace app
