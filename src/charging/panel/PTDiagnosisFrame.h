#pragma once
// The frame "PT Diagnosis" (fraPTDiagnosis): the patient's physical-therapy
// diagnosis, a code of the diagnosis build file (typed, or picked with "...")
// or "00" OTHERS with a free text, stored on the admission's or visit's
// record by the frame's OK.
#include "charging/panel/ChargeHost.h"

#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace charging::panel {

class ChargeServices;

class PTDiagnosisFrame : public QGroupBox {
    Q_OBJECT
public:
    PTDiagnosisFrame(ChargeHost& host, ChargeServices& services);

    void cmdPTDiagnosis_Click();
    void chkDiagnosisOthers_Click();
    // Stores the diagnosis on the patient's record and shows the stored
    // code's description; True when a patient row took it. A code the build
    // file does not hold is refused.
    bool cmdDiagnosis_Click();
    // Fills the boxes from the patient's stored diagnosis (the hosts' load
    // and patient search).
    void FillPTDiagnosis(const QString& idNum);
    // Empties the frame (code, description, tick and free text), as a host
    // does when it leaves its patient.
    void Clear();
    // Shows or hides the frame as the window's IsAllowDiagnosis says.
    void ApplyDiagnosisSwitch();

    // What the save reads.
    QString Code() const;
    QString Description() const;
    // The diagnosis as the charge slip prints it: the free text of OTHERS,
    // else the description.
    QString SlipText() const;

private:
    ChargeHost& m_host;
    ChargeServices& m_services;
    QLineEdit* txtPTDiagnosisID;
    QPushButton* cmdPTDiagnosis;
    QLineEdit* txtPTDiagnosis;
    QPushButton* cmdDiagnosis;
    QCheckBox* chkDiagnosisOthers;
    QLineEdit* txtDiagnosisOthers;
};

} // namespace charging::panel
