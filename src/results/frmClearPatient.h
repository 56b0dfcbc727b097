#pragma once
// frmClearPatient, "Clear Patient" ("Clear Patient for Discharge"): the
// newest discharge notice of one admission (IdNum, set by the opener before
// the window shows) with its patient. "&Save" clears the patient for
// discharge with the typed remarks, in one transaction with its audit
// entry; "&Ignore" leaves. A notice cleared before shows who cleared it,
// when and why, read-only, with only "&Close".
#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace results {

class frmClearPatient : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IdNum READ IdNum WRITE setIdNum)
public:
    explicit frmClearPatient(QWidget* parent = nullptr);

    const QString& IdNum() const { return m_idNum; }
    void setIdNum(const QString& idNum) { m_idNum = idNum; }

    QLabel* lblHeading;
    QGroupBox* fraName;          // "Patient's Name"
    QLineEdit* txtSname;         // "Last Name"
    QLineEdit* txtFname;
    QLineEdit* txtMname;
    QGroupBox* fraHospital;      // "Hospital Information"
    QLineEdit* txtHospNo;
    QLineEdit* txtAdmNo;
    QLineEdit* txtAdmDate;
    QLineEdit* txtDoctor;
    QLineEdit* txtRoomNo;
    QGroupBox* fraNotice;        // "Notice Information"
    QLineEdit* txtNoticeDate;
    QLineEdit* txtOrderDate;
    QLineEdit* txtDischargeNurse;
    QPlainTextEdit* txtRemarks;
    QGroupBox* fraClearing;      // "Clearing Information"
    QLineEdit* txtClearedBy;
    QLineEdit* txtClearDate;
    QPlainTextEdit* txtClearRemarks;
    QPushButton* cmdSave;
    QPushButton* cmdIgnore;

public slots:
    void Form_Load();
    void cmdSave_Click();
    void cmdIgnore_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QString m_idNum;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace results
