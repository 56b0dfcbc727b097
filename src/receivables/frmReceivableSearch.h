#pragma once
// frmReceivableSearch: the way into late charges. The user searches the
// billed patients; "&Select" (or a double-click) checks the chosen patient's
// account and, unless it is closed to late charges, opens a fresh receivable
// entry window for that patient over the list.
#include "receivables/BilledPatientChoice.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace charging::chart { class BilledPatientSearch; }

namespace receivables {

class frmReceivableEntry;

class frmReceivableSearch : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString ListCaption WRITE setListCaption)
    Q_PROPERTY(QString PatientQuery WRITE setPatientQuery)
    Q_PROPERTY(QString CurrentCaption WRITE setCurrentCaption)
    Q_PROPERTY(bool EnableAddPatient READ EnableAddPatient WRITE setEnableAddPatient)
    Q_PROPERTY(QString PatientRecord WRITE setPatientRecord)
public:
    explicit frmReceivableSearch(QWidget* parent = nullptr);

    void setListCaption(const QString& v) { m_listCaption = v; }
    void setPatientQuery(const QString& v) { m_patientQuery = v; }
    void setCurrentCaption(const QString& v) { m_currentCaption = v; }
    bool EnableAddPatient() const { return m_enableAddPatient; }
    void setEnableAddPatient(bool v) { m_enableAddPatient = v; }
    void setPatientRecord(const QString& v) { m_patientRecord = v; }

    charging::chart::BilledPatientSearch* search;
    QLabel* lblLabel0;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;

    void Form_Load();
    bool SearchBilledPatients();
    // Checks the patient of a list row and opens the entry window for it; a
    // row without a patient does nothing.
    void SelectBilledPatient(int row);

signals:
    // The entry window, filled and about to be shown (tests script it here).
    void entryOpening(frmReceivableEntry& entry);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_listCaption, m_patientQuery, m_currentCaption, m_patientRecord;
    bool m_enableAddPatient = false;
    bool m_loaded = false;
};

} // namespace receivables
