#pragma once
// frmListAlertGym: the patients whose gym due date is near, as the gym alert
// procedure lists them. Opened from the main window's gym button as a child
// of its workspace; it only reads: no pick, no button, no refresh. When the
// procedure lists nobody the window closes at once without showing. One
// instance: the gym button brings an open list forward without loading it
// again. Like every child of the workspace it is maximised over a maximised
// patient list, with the workspace's own window buttons.
#include <QWidget>

class QLabel;

namespace platform::ui { class FlexGrid; }

namespace results {

class frmListAlertGym : public QWidget {
    Q_OBJECT
public:
    explicit frmListAlertGym(QWidget* parent = nullptr);

    QLabel* imgAlert;
    QLabel* lblAlert;
    platform::ui::FlexGrid* grdRequest;

    // Lists the alerts; false when there is none (or the list could not be
    // read), and the window then closes.
    bool LoadGymAlerts();
    bool loaded() const { return m_loaded; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void closeAtOnce();
    bool m_loaded = false;
};

} // namespace results
