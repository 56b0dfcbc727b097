#pragma once
// frmBuildPTNotes, "PT Notes Build File": the department's note templates
// (coded interpretations) that the rehab notes append. "Listing" lists every
// template, inactive ones included; a double-click shows one read-only on
// "Add / Edit"; "&New" and "&Edit" open it for writing and "&Save" stores
// it. Nothing is deleted.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QPlainTextEdit;

namespace platform::ui { class FlexGrid; }

namespace results {

class frmBuildPTNotes : public QDialog {
    Q_OBJECT
public:
    explicit frmBuildPTNotes(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QPushButton* cmdNew;
    QPushButton* cmdEdit;
    QTabWidget* tabBuild;
    QLineEdit* txtSearch;
    platform::ui::FlexGrid* grdTable;
    QLineEdit* txtCode;
    QLineEdit* txtDescription;
    QCheckBox* chkStatus;
    QPlainTextEdit* txtInterpretation;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

    // "NEW" after "&New", "EDIT" after "&Edit", "" after a view (and at
    // the start): what "&Save" does ("NEW" creates, anything else updates
    // the template in the code box).
    const QString& strEntryMode() const { return m_entryMode; }

public slots:
    void Form_Load();
    void LoadNotesList();
    void LoadNoteForEdit(const QString& code);
    void grdTable_DblClick();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click() {}
    void grdTable_KeyDown(int key);
    void grdTable_KeyPress(int keyAscii);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The code of the grid's current template row; "" on no data row.
    QString currentCode() const;
    void setEditable(bool editable);

    QString m_entryMode;
    bool m_loaded = false;
};

} // namespace results
