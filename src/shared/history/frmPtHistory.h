#pragma once
// frmPtHistory: the rehabilitation progress history of the patient last
// chosen in the patient list. A header with the patient's admission or
// visit number, hospital number, name, admission and discharge dates, and a
// grid of the progress entries. Opened (not modal) from the patient list's
// "Progress Report" link and the main window's "Monitoring" button; it only
// reads. One instance: opening it again while it is open brings it forward
// unchanged; the next opening after a close loads afresh.
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui { class FlexGrid; }

namespace shared {

class frmPtHistory : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Listed WRITE setListed READ listed)
    Q_PROPERTY(QString AdmNum WRITE setAdmNum READ admNum)
public:
    explicit frmPtHistory(QWidget* parent = nullptr);

    QGroupBox* fraPatient;
    QLineEdit* txtAdmNum;
    QLineEdit* txtHospNum;
    QLineEdit* txtPatientName;
    QLineEdit* txtAdmDate;
    QLineEdit* txtDcrDate;
    QGroupBox* fraHistory;
    platform::ui::FlexGrid* flexHistory;
    QPushButton* cmdClose;

    // Set before the window loads: with Listed the ID box starts with AdmNum
    // and the first activation moves on with Tab.
    void setListed(bool listed) { m_listed = listed; }
    bool listed() const { return m_listed; }
    void setAdmNum(const QString& admNum) { m_admNum = admNum; }
    QString admNum() const { return m_admNum; }

    // The load; runs once, when the window first shows.
    void Form_Load();
    bool loaded() const { return m_loaded; }

    // The patient type of the patient list's choice: "O" for its "Out
    // Patient" option, "I" for "In Patient", "" when the list is not open or
    // neither is chosen.
    static QString PatientListType();

public slots:
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_listed = false;
    QString m_admNum;
    bool m_loaded = false;
    bool m_placed = false;
};

} // namespace shared
