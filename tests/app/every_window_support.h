#pragma once
// Every window of the program, opened on the test hospital as its opener
// opens it: the patient chosen in the patient list, the values and the
// patient its opener hands it, at the size it takes on a 1366 x 768 screen,
// after the user's first steps (which fill its lists and open the windows it
// opens on those steps).
#include "app/Startup.h"
#include "app/frmPTMenu.h"
#include "testkit/TestDatabase.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>

class QDialog;
class QWidget;

namespace his::db { class Connection; }
namespace platform::ui { class DialogScript; }

namespace every_window {

// Each page of the window's tabs in turn, those inside another's pages
// included, shown while `visit` runs.
void everyPage(QWidget& root, const std::function<void()>& visit);

// What a key in a window comes to while this watches: its saves (writes
// inside a transaction, told apart by the dialogs `script` showed between
// them; the user's log of what they did is no save) and the buttons of the
// window it pressed.
class KeyOutcomeWatch {
public:
    KeyOutcomeWatch(his::db::Connection& conn, QWidget& window, const platform::ui::DialogScript& script);
    ~KeyOutcomeWatch();
    KeyOutcomeWatch(const KeyOutcomeWatch&) = delete;
    KeyOutcomeWatch& operator=(const KeyOutcomeWatch&) = delete;

    const std::set<size_t>& saves() const { return m_saves; }
    const QStringList& buttonsPressed() const { return m_pressed; }

private:
    his::db::Connection& m_conn;
    QObject m_spies;
    std::set<size_t> m_saves;
    QStringList m_pressed;
};

// Called with each window the user's first steps open modally, while it is
// shown at its own size.
using VisitOpened = std::function<void(QDialog&)>;

// How a window is opened where its opener does more than open it for the
// patient chosen in the patient list.
struct Opening {
    // Its designed size, where the window takes it within the screen.
    QSize designed;
    // The window that opens it and is its parent; none: the main window's.
    std::function<QWidget*()> opener;
    // What its opener hands it before showing it.
    std::function<void(QWidget&)> prepare;
    // The user's first steps once it is shown, which fill its lists and open
    // the windows it opens.
    std::function<void(QWidget&, const VisitOpened&)> first;
};

class EveryWindow : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Each window of the registry in turn, opened as its opener opens it,
    // shown and past the user's first steps: `visit` gets it with its name,
    // and `visitOpened` each window those steps open.
    void forEachWindow(const std::function<void(QWidget& window, const QString& name)>& visit,
                       const VisitOpened& visitOpened);

private:
    // Start-up as the program runs it, user 0001 logging in; the main window
    // is opened later, as every other window is.
    void startProgram();
    // The admission chosen in the patient list: the list's patient search
    // gives its room and dates, and the list makes it the current patient.
    void choosePatient(const QString& idNum);
    // The chart window of the chosen patient, shown and loaded: the opener of
    // its lists.
    QWidget* chartWindow();
    std::map<QString, Opening> openings();

    std::unique_ptr<app::ProgramComponents> components;
    std::unique_ptr<QWidget> m_opener;
    app::frmPTMenu::Connector m_drugListConnector;
    app::frmPTMenu::Connector m_drugConnector;
};

} // namespace every_window
