#pragma once
// The design of the department's two build-file windows, the therapists
// (frmTechnicianSettings) and the PT diagnoses (frmDiagnosisSettings): a
// search box, a grid of the whole table, an entry frame below it, and Add,
// Edit, Save and Close. A new entry is saved under the code "NEW" and the
// database gives it its code. Each window supplies what differs: its boxes,
// its grid layout, its statements, its refusals and what Add and a completed
// save leave behind.
//
// The window is browsing (grid enabled, entry boxes disabled, Add and Edit
// enabled) or entering (after Add or Edit: grid disabled, boxes enabled,
// Add and Edit disabled). A completed save returns to browsing; No to the
// save question, a refusal and a failed save leave the window entering with
// what was typed.
#include "platform/data/RowSet.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace his::db { class Connection; }
namespace platform::ui { class FlexGrid; }

namespace admin {

class BuildFileWindow : public QDialog {
    Q_OBJECT
public:
    QLineEdit* txtSearch;
    QToolButton* tlbbtnSearch;
    platform::ui::FlexGrid* grdListing;
    QGroupBox* fraEntry;
    QLineEdit* txtCode;
    QCheckBox* chkActive;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdSave;
    QPushButton* cmdExit;

    // The load: the grid's layout and the whole table. Runs once, when the
    // window first shows.
    void Form_Load();
    // The whole table into the grid (kept as it is when the table is empty).
    void load_Normalvalues();
    // Disables Save, the code box and the entry boxes; enables Add and Edit.
    void Reset_EntryButtons();

public slots:
    void tlbbtnSearch_Click();
    void grdListing_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdExit_Click();

protected:
    BuildFileWindow(const QString& objectName, const QString& caption, QWidget* parent);
    // Places the entry boxes (in order) in the entry frame, under a grid
    // `gridWidth` twips wide; call from the window's constructor once the
    // boxes are made. The search box takes at most what `searchColumn` of
    // `table` holds.
    void placeEntryBoxes(const std::vector<std::pair<QString, QLineEdit*>>& boxes, int gridWidth,
                         const QString& table, const QString& searchColumn);

    // --- what each window does its own way
    virtual void setGridLayout() = 0;
    virtual platform::RowSet listRows(his::db::Connection& conn) = 0;
    virtual platform::RowSet searchRows(his::db::Connection& conn, const QString& text) = 0;
    virtual platform::RowSet rowOfCode(his::db::Connection& conn, const QString& code) = 0;
    // Fills the entry boxes from the looked-up row.
    virtual void fillEntry(const platform::RowSet& row) = 0;
    // What Add leaves in the boxes beyond the code "NEW".
    virtual void prepareAdd() = 0;
    // The refusal of the typed values, or "" when they may be saved.
    virtual QString refusal() const = 0;
    // Sends the save statement of the typed values under `code`.
    virtual void saveEntry(his::db::Connection& conn, const QString& code, const QString& status) = 0;
    // What a completed save leaves in the boxes beyond the emptied code.
    virtual void afterSave() = 0;
    // The window's Save is enabled only while entering (else always).
    virtual bool saveOnlyWhileEntering() const = 0;

    void setEntering(bool entering);
    std::vector<QLineEdit*> m_entryBoxes;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The rows in the listing, fitted to their texts; none leaves it as it is.
    void showListing(platform::RowSet rows);
    // The row click; false when nothing was filled.
    bool showRowOfCurrentCode();
    bool m_loaded = false;
};

} // namespace admin
