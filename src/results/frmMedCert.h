#pragma once
// frmMedCert, "Medical Certificate": one new numbered medical certificate per
// opening. The user picks the patient from the picker (frmSearchPatient),
// finds the attending physiatrist with the code search, fills in the
// certification, follow-up and advice texts and who prepared it, and saves
// ("&Save") or saves and prints it on MedCert.rpt ("P&rint / Save"); both
// close the window after the save. The number shown at opening is a
// preview: the save takes the number and the window shows and prints that.
#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace platform::ui {
class DateTimeBox;
}

namespace results {

class frmMedCert : public QDialog {
    Q_OBJECT
public:
    explicit frmMedCert(QWidget* parent = nullptr);

    QGroupBox* fraPatient;        // "Patient's Information"
    QLineEdit* txtPatientName;    // "Family Name"
    QToolButton* cmdSearch;
    QLineEdit* txtBdate;
    QLineEdit* txtAge;
    QLineEdit* txtSex;
    QGroupBox* fraHospital;       // "Hospital Information"
    QLineEdit* txtHospNum;
    QLineEdit* txtRequestNum;     // "Trans. No."
    platform::ui::DateTimeBox* txtResultDate;
    QLineEdit* txtFileNum;
    QLineEdit* txtPhysiatrist;
    QPushButton* cmdPhysiatrist;  // "..."
    QPlainTextEdit* txtCertify;   // "Certification:"
    QPlainTextEdit* txtFollowup;  // the unlabelled box under the certification
    QPlainTextEdit* txtResult;    // "Advised:"
    QLineEdit* txtPreparedBy;
    QLineEdit* txtPosition;
    QLineEdit* txtUserName;
    QLineEdit* txtUserID;
    QPushButton* cmdSave;
    QPushButton* cmdPrint;
    QPushButton* cmdCancel;

    // This certificate's number: the preview until the save, then the
    // number it was stored under.
    const QString& PatRequestNum() const { return m_patRequestNum; }
    // The code of the physiatrist found by this certificate's search; "" when
    // none was found or the name was typed or changed by hand since (the
    // certificate then stores the typed name under the code "0").
    const QString& strPhysiatristCode() const { return m_physiatristCode; }
    // The Advised box holds text typed since the last save.
    bool blnResultChanged() const { return m_resultChanged; }

public slots:
    void Form_Load();
    void SearchPatient();
    void SearchPhysiatrist();
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void txtResult_Change();
    void txtPhysiatrist_Edited();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Stores the certificate; false (after telling the user) when it was not.
    bool SaveMedCert();

    QString m_patRequestNum;
    QString m_physiatristCode;
    bool m_resultChanged = false;
    bool m_loaded = false;
    bool m_closed = false;
};

} // namespace results
