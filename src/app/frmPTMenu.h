#pragma once
// frmPTMenu: the program's one main window. It holds the patient list in its
// workspace and carries the menus, the toolbar with its graphical buttons,
// the status bar and the background; it polls the database for work waiting
// for the department (ward requests, free-typed and package requests,
// discharge notices, gym alerts) and shows the matching buttons, and its two
// assistant characters announce waiting requests and discharge notices.
// Closing it asks "Exit Program?" and, on OK, ends the user's login record.
//
// Every window it opens goes through the window registry; an item whose
// window (or report) is not part of the program yet is disabled.
#include "shared/windows/WindowRegistry.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace his::db { class Connection; }
namespace platform::agent {
class Agent;
class Character;
}

namespace shared { class ReportHandlers; }

namespace app {

class ToolbarButton;

class frmPTMenu : public QMainWindow, public shared::Shell {
    Q_OBJECT
public:
    explicit frmPTMenu(shared::WindowRegistry& registry = shared::WindowRegistry::instance(), shared::ReportHandlers* reports = nullptr,
                       QWidget* parent = nullptr);
    ~frmPTMenu() override;

    // The load, in the order of the department's main window: splash, the
    // characters, the timers, background, status bar, patient list, rights,
    // one discharge-notice count, the drug components, the site and setting
    // switches, the caption. Runs once, before the window first shows.
    void Form_Load();
    bool loaded() const { return m_loaded; }

    // Connecting the drug-list and the drug component (the supplies pick
    // list and the stock card). A component that is not installed has no
    // connector and counts as connected; a connector that returns false
    // stops the load with "Cannot load supplies list." / "Cannot load
    // supplies information.".
    using Connector = std::function<bool(his::db::Connection&)>;
    static Connector& DrugListConnector();
    static Connector& DrugConnector();

    // --- controls
    QMdiArea* mdiArea = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QStatusBar* StbEr = nullptr;
    ToolbarButton* cmdPackage = nullptr;
    ToolbarButton* cmdSheet = nullptr;
    ToolbarButton* cmdGym = nullptr;
    ToolbarButton* cmdpending = nullptr;
    ToolbarButton* cmdRequest = nullptr;
    ToolbarButton* cmdReferral = nullptr;
    ToolbarButton* cmdViewReferral = nullptr;

    // Toolbar button by its index (1 to 9).
    QAction* toolbarButton(int index) const;
    // A menu, menu item or toolbar button ("Toolbar1.Buttons(2)") by its
    // control name; nullptr when there is none.
    QAction* control(const QString& name) const;
    QStringList controlNames() const;
    // A status-bar panel (1 to 7).
    QLabel* statusPanel(int index) const;

    // Whether a menu item can be seen: it and every menu above it are
    // visible. For a graphical button: not hidden.
    bool shown(const QString& name) const;
    // Whether the user's rights (or the load) leave the control enabled;
    // the control itself is enabled only when its window is also available.
    bool granted(const QString& name) const;

    // --- timers (intervals in milliseconds)
    QTimer* Timer1 = nullptr;    // 6000: ward requests
    QTimer* Timer2 = nullptr;    // 200: blink and recount of cmdpending
    QTimer* Timer5 = nullptr;    // 6000: free-typed requests
    QTimer* Timer6 = nullptr;    // 200: blink and recount of cmdRequest
    QTimer* Timer7 = nullptr;    // 6000: package requests
    QTimer* Timer8 = nullptr;    // 200: blink and recount of cmdPackage
    QTimer* tmrGym = nullptr;    // 200: gym alerts (site DOV)
    QTimer* tmrNotice = nullptr; // 5000: discharge notices
    QTimer* tmrMerlin = nullptr; // 5000: Merlin's repeated announcement

    // --- the assistant characters
    platform::agent::Agent* Agent1 = nullptr;  // holds "merlin"
    platform::agent::Agent* Agent2 = nullptr;  // holds "Bonzi"
    platform::agent::Character* Bonzi = nullptr;
    platform::agent::Character* merlin() const;

    // The background picture chosen by the client site: a picture file of
    // that name in the program folder, or the drawn background.
    QString backgroundPicture() const { return m_backgroundFile; }

    // The user's position (password.tbpasswordmain), "" when not found.
    // The reports ask the same procedure themselves.
    QString GetPosition();

    // --- shared::Shell: what the subsystems' windows ask of the main window
    QMdiArea* MdiArea() override { return mdiArea; }
    void StopBonzi() override;
    void ShowPatientList() override;
    void ResetPatientListLinks(bool closing) override;
    void HideMerlin() override;
    void StopNoticePolling() override;
    void StartNoticePolling() override;
    ChosenPatientKeys ChosenPatient() override;

public slots:
    // --- toolbar and buttons
    void Toolbar1_ButtonClick(const QString& key);
    void cmdPackage_Click();
    void cmdSheet_Click();
    void cmdGym_Click();
    void cmdpending_Click();
    void cmdRequest_Click();
    void cmdReferral_Click();
    void cmdViewReferral_Click();

    // --- menus
    void mnuCashPatient_Click();
    void mnuAssessmentEntry_Click();
    void mnuAssessmentStatus_Click();
    void mnuProcessRehab_Click();
    void mnuMedCertResultEntry_Click();
    void mnuMedCertResultInquiry_Click();
    void mnuResult_Click();
    void mnuResultInquiry_Click();
    void mnuSorted_Click();
    void mnRePrint_Click();
    void mnuInterpretation_Click();
    void mnuReceivableCancel_Click();
    void mnuUserlog_Click();
    void mnuAbout_Click();
    // A report item runs the report of its name.
    void runReport(const QString& name);

    // --- rights
    void Apply_UserRights();

    // --- polling
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer5_Timer();
    void Timer6_Timer();
    void Timer7_Timer();
    void Timer8_Timer();
    void tmrGym_Timer();
    void tmrNotice_Timer();
    void tmrMerlin_Timer();
    void Check_PendingRequests();

    // --- the characters' clicks, with the name of the character clicked
    void Agent1_Click(const QString& characterName);
    void Agent2_Click(const QString& characterName);

protected:
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ItemTarget {
        QStringList windows;  // every window the item opens
        QString report;       // the report it runs
    };

    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildTimers();
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, ItemTarget target,
                     std::function<void()> onClick);
    QMenu* addMenu(QMenu* parent, const QString& name, const QString& caption);
    QAction* addReport(QMenu* menu, const QString& name, const QString& caption);
    void registerControl(const QString& name, QAction* action, ItemTarget target = {});

    void setGranted(const QString& name, bool on);
    void refreshEnabled(QAction* action);
    bool available(const ItemTarget& target) const;
    void setShown(const QString& name, bool shown);
    void applySiteSwitches();
    void hideEmptyMenus();
    void loadCharacters();
    void setBackground();
    void updateClock();

    // Opening windows through the registry.
    int openModal(const QString& name, const std::function<void(QWidget&)>& prepare = {});
    // Shows a dialog modally and gives it to `read` before it is deleted;
    // false when the window is not available.
    bool openModalAndRead(const QString& name, const std::function<void(QWidget&)>& read,
                          const std::function<void(QWidget&)>& prepare = {});
    QWidget* openChild(const QString& name);
    QWidget* childWindow(const QString& name) const;

    // Runs one poll; a database error is shown once per poll until that poll
    // works again, and the timers go on.
    bool poll(const QString& what, const std::function<void()>& work);
    his::db::Connection* connection() const;

    // One tick of a blinking button: its colour alternates.
    void blink(ToolbarButton* button, bool& toggle);
    // A blink tick that also asks whether anything still waits: when nothing
    // does, the button goes and its blinking stops, within one tick of the
    // last item being handled.
    void blinkAndRecount(ToolbarButton* button, bool& toggle, QTimer* blinkTimer, const QString& what,
                         const std::function<bool(his::db::Connection&)>& waiting);
    // A poll that shows a button and starts its blinking while anything
    // waits, and hides it and stops the blinking when nothing does.
    void pollAndBlink(ToolbarButton* button, QTimer* blinkTimer, const QString& what,
                      const std::function<bool(his::db::Connection&)>& waiting);
    void announceMerlin();
    void announceBonzi();

    // The exit question and the log-out; true when the program ends.
    bool confirmExit();

    shared::WindowRegistry& m_registry;
    shared::ReportHandlers& m_reports;
    std::map<QString, QAction*> m_controls;
    std::map<QAction*, ItemTarget> m_targets;
    std::map<QAction*, QAction*> m_parentOf;  // item -> the menu that holds it
    QSet<QAction*> m_denied;  // controls the rights or the load disabled
    QList<QMenu*> m_topMenus;
    QList<QLabel*> m_panels;
    QTimer* m_clock = nullptr;

    bool m_loaded = false;
    bool m_loading = false;
    bool m_exitConfirmed = false;
    bool m_everShown = false;
    QString m_backgroundFile;
    QPixmap m_backgroundPicture;  // the site's picture file, when there is one
    bool m_siteBackground = false;
    void renderBackground();
    // The mode the result windows open in: entry (true) or inquiry.
    void setResultMode(bool entry);

    // Blink state: a toggle per blinking button, the gym button's step.
    bool m_pendingToggle = false;
    bool m_requestToggle = false;
    bool m_packageToggle = false;
    int m_gymStep = 0;

    QSet<QString> m_failingPolls;
    bool m_pollMessageOpen = false;
};

} // namespace app
