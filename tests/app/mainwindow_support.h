#pragma once
// Helpers of the main-window tests: every window of the program as a plain
// stand-in dialog (so each menu item and button is available and what it
// opens can be seen), and a loaded main window.
#include "shared/windows/WindowRegistry.h"
#include "app/frmPTMenu.h"
#include "platform/ui/DialogScript.h"

#include <QVariantMap>
#include <map>
#include <memory>
#include <ostream>

// Readable texts in the tests' failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }

namespace mainwindow_test {

class StandInWindows {
public:
    StandInWindows();
    shared::WindowRegistry registry;
    // The windows made, in order.
    QStringList made;
    // Properties a window carries when it is made (Valid, IdNum, CanAccess).
    std::map<QString, QVariantMap> given;
};

// The names of the MDI children of the window, in order.
QStringList children(const app::frmPTMenu& window);

// The objectNames of the modal windows shown so far (the splash included).
QStringList modals(const platform::ui::DialogScript& script);

// A toolbar button as the user sees it: the colour its face is painted in,
// and how far its caption stands out from that face (a contrast ratio from
// 1, unreadable, to 21; 4.5 reads well).
struct ButtonLook {
    QColor face;
    double captionContrast = 1;
};
ButtonLook lookOf(QWidget& button);

} // namespace mainwindow_test

#include "his/components/CurrentUser.h"
#include "testkit/TestDatabase.h"

namespace mainwindow_test {

// A logged-in user of the test hospital, the program's values pointing at
// the test database, and a main window over stand-in windows.
class MainWindowDb : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Logs `employee` in (password of the test hospital) and makes them the
    // program's user.
    void logIn(const QString& employee);
    // Makes and loads the main window; the splash is answered by `script`.
    app::frmPTMenu& load();
    // Opens a login row for the user, as start-up does.
    void openLoginRow();
    // Ends the script and starts a new one (never two at once).
    void newScript();

    StandInWindows windows;
    std::unique_ptr<his::components::CurrentUser> user;
    std::unique_ptr<platform::ui::DialogScript> script;
    std::unique_ptr<app::frmPTMenu> window;
};

} // namespace mainwindow_test
