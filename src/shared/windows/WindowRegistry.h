#pragma once
// Every window of the program is opened by its name through this registry,
// modally or as a child of the main window's MDI area. Each subsystem
// registers its own windows (its RegisterWindows in <folder>/Windows.h); the
// shell calls them all at start-up, so a subsystem opens another's window by
// name without seeing it. A window that is not built yet is registered as
// unavailable: the menu items and buttons bound to it stay disabled, and
// nothing pretends to open it.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QAction;
class QAbstractButton;
class QDialog;
class QMdiArea;
class QWidget;

namespace shared {

class WindowRegistry {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;
    // Asked before the window is opened by name (showModal, showChild):
    // false refuses the user, who has been told why, and nothing is made.
    using Gate = std::function<bool(QWidget* parent)>;

    // The registry of the running program; empty until the shell fills it.
    static WindowRegistry& instance();

    // caption: the window's own caption; empty for a window without one,
    // which carries the program's title when it shows.
    void add(const QString& name, const QString& caption, Factory factory);
    void addUnavailable(const QString& name, const QString& caption);
    // The check every road that opens the window by name passes first.
    void setGate(const QString& name, Gate gate);
    bool contains(const QString& name) const;
    bool isAvailable(const QString& name) const;
    QString caption(const QString& name) const;
    QStringList names() const;

    // Makes the window; nullptr when it is unavailable or unknown.
    QWidget* create(const QString& name, QWidget* parent = nullptr) const;
    // Shows a dialog window modally (through the scripted modal service) and
    // deletes it afterwards; -1 when the window is unavailable or its gate
    // refuses.
    int showModal(const QString& name, QWidget* parent = nullptr,
                  const std::function<void(QWidget&)>& prepare = {}) const;
    // Opens the window as an MDI child (or brings the open one forward);
    // nullptr when it is unavailable or its gate refuses. A dialog's frame
    // closes when the dialog ends, whatever ends it.
    QWidget* showChild(const QString& name, QMdiArea* area) const;

    // Disables an action or button whose window is unavailable. It keeps its
    // own tooltip; the status tip says the window is not available yet.
    void bind(QAction* action, const QString& name) const;
    void bind(QAbstractButton* button, const QString& name) const;
    // Enables a bound control only when the user's right allows it and its
    // window is available: a right never enables a control that opens
    // nothing.
    void allow(QAction* action, const QString& name, bool granted) const;
    void allow(QAbstractButton* button, const QString& name, bool granted) const;

private:
    struct Entry {
        QString caption;
        Factory factory;
    };
    bool passesGate(const QString& name, QWidget* parent) const;
    std::map<QString, Entry> m_entries;
    std::map<QString, Gate> m_gates;
};

// What the windows of the subsystems ask of the main window without seeing
// it. The main window installs itself while it lives; with no main window
// (a window tested on its own) every request does nothing.
class Shell {
public:
    virtual ~Shell() = default;

    // The MDI area child windows open in.
    virtual QMdiArea* MdiArea() = 0;
    // The character Bonzi stops what it is doing (StopAll).
    virtual void StopBonzi() = 0;
    // The patient list comes forward in the MDI area (opened again if closed).
    virtual void ShowPatientList() = 0;
    // After a chart window: on closing, the patient list's three chart links
    // turn blue and its pointer hides; on the chart's Exit its procedure
    // links are disabled.
    virtual void ResetPatientListLinks(bool closing) = 0;
    // While the discharge notices are being dealt with: the character Merlin
    // hides and the notice count and Merlin's announcements stop; afterwards
    // the notice count starts again (it brings Merlin back while notices
    // wait). Without a main window nothing happens.
    virtual void HideMerlin() {}
    virtual void StopNoticePolling() {}
    virtual void StartNoticePolling() {}

    // The patient the patient list shows chosen (its current row, as the
    // grid shows it selected): its hospital number and its admission or
    // visit number, both from that one row; both empty when the list holds
    // no patient or is not open.
    struct ChosenPatientKeys {
        QString HospNum;
        QString IdNum;
    };
    virtual ChosenPatientKeys ChosenPatient() { return {}; }

    // The installed shell; nullptr when there is none.
    static Shell* current();
    static void install(Shell* shell);
};

} // namespace shared
