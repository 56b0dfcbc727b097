#pragma once
// The frame "PT Diagnosis" (fraPTDiagnosis): the patient's physical-therapy
// diagnosis, a code of the diagnosis build file (typed, or picked with "...")
// or "00" OTHERS with a free text, stored on the admission's or visit's
// record by the frame's OK, over the diagnosis the frame last read there.
#include "charging/panel/ChargeHost.h"
#include "his/db/SaveChecks.h"
#include "his/db/procedures/patient_data/PTDiagnosis.h"

#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace charging::panel {

class ChargeServices;

// A charging save's check of the patient's stored PT diagnosis, inside the
// save (his/db/SaveChecks.h): a diagnosis picked but never stored (Null) is
// refused with "Enter PT Diagnosis and click OK before saving."; an empty
// code, like a patient without a record, lets the save go on.
his::db::SaveCheck StoredDiagnosisCheck(const QString& idNum);

class PTDiagnosisFrame : public QGroupBox {
    Q_OBJECT
public:
    PTDiagnosisFrame(ChargeHost& host, ChargeServices& services);

    void cmdPTDiagnosis_Click();
    void chkDiagnosisOthers_Click();
    // Stores the diagnosis on the patient's record and shows the stored
    // code's description; True when a patient row took it. A code the build
    // file does not hold is refused. A diagnosis another workstation stored
    // since the frame read the record is replaced only when the user
    // chooses to (shared/saves/SaveAgainstRead); otherwise the frame shows
    // it.
    bool cmdDiagnosis_Click();
    // Fills the boxes from the patient's stored diagnosis (the hosts' load
    // and patient search); the OK stores over what it read.
    void FillPTDiagnosis(const QString& idNum);
    // Empties the frame (code, description, tick and free text), as a host
    // does when it leaves its patient.
    void Clear();
    // Shows or hides the frame as the window's IsAllowDiagnosis says.
    void ApplyDiagnosisSwitch();

    // What the save reads.
    QString Code() const;
    QString Description() const;

private:
    ChargeHost& m_host;
    ChargeServices& m_services;
    QLineEdit* txtPTDiagnosisID;
    QPushButton* cmdPTDiagnosis;
    QLineEdit* txtPTDiagnosis;
    QPushButton* cmdDiagnosis;
    QCheckBox* chkDiagnosisOthers;
    QLineEdit* txtDiagnosisOthers;
    // The diagnosis last read from, or stored on, the record of m_readFor.
    his::db::patient_data::PTDiagnosisRecord m_read;
    QString m_readFor;
};

} // namespace charging::panel
