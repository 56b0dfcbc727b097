#pragma once
// frmUserRights, "User Rights": the administrator chooses an employee and
// ticks the rights the employee holds. The rights are saved as one text
// (see shared/rights/RightCodes.h) and reach the windows that read them the
// next time they apply them; the closing message asks for a new login.
// Opened modally by the main window's "User Rights" button behind the
// password gate. F12 in the employee box opens the access settings instead.
#include <QDialog>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform::ui { class FlexGrid; }

namespace admin {

class frmUserRights : public QDialog {
    Q_OBJECT
public:
    explicit frmUserRights(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QGroupBox* Frame1;
    QLineEdit* txtEmployeeID;
    QPushButton* cmdSearch;
    QLineEdit* txtEmployee;
    QGroupBox* Frame2;
    QCheckBox* chkSelectAll;
    QListWidget* lstRights;
    QFrame* fmeUsers;
    platform::ui::FlexGrid* grdUsers;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    // The load: runs once, when the window first shows.
    void Form_Load();
    // The active rights of the catalogue, none ticked.
    void Load_RightsList();
    // Ticks the entries of the chosen employee's saved rights.
    void Load_SavedRights();
    void Search_Users();
    void Format_UserGrid();
    // The rights text of the ticked entries, top to bottom.
    QString TickedRightsText() const;
    // The codes of the entries, top to bottom, and of the ticked ones.
    QStringList ListedCodes() const;
    QStringList TickedCodes() const;

public slots:
    void cmdSearch_Click();
    // The choice: a double-click on the employee grid, or Enter in it.
    void grdUsers_DblClick();
    void chkSelectAll_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    // F12 in the employee box.
    void txtEmployeeID_F12();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_loaded = false;
    // An employee has been chosen in the grid: the rights and Save are open.
    bool m_chosen = false;
};

} // namespace admin
