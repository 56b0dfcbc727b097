#pragma once
// frmProgSettings, "PT: Access Settings": the catalogue of the department's
// program-access settings (the rights the user rights editor lists): add a
// setting, or change the description and active state of one. No menu opens
// it: F12 in the user rights editor's employee box, or in the patient box of
// the check-box result windows, opens it by name. Its opening, button clicks
// and closing go to the user's activity log.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui { class FlexGrid; }

namespace admin {

class frmProgSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmProgSettings(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLineEdit* txtSearchText;
    QPushButton* cmdSearch;
    platform::ui::FlexGrid* grdAccess;
    QGroupBox* fmeProperties;
    QLineEdit* txtCode;
    QLineEdit* txtDescription;
    QCheckBox* chkStatus;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    // The load: runs once, when the window first shows.
    void Form_Load();
    // The settings matching the search box's text (trimmed).
    void Load_AccessList();
    void Format_AccessGrid();
    void Clear_AccessFields();

public slots:
    void cmdSearch_Click();
    void grdAccess_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent* event) override;

public:
    // Closing by Close, Esc or the close box logs the window's exit once.
    void done(int result) override;

private:
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace admin
