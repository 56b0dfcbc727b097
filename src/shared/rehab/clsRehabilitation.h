#pragma once
// clsRehabilitation: the department's patient lists, and the patient chosen
// in one list window carried to the window opened next. One instance for the
// whole run (objRehabilitation()), created on first use: a value one window
// sets is the value the next one reads.
//
// The list methods run one procedure on cnSQL and give its rows for a grid
// to bind: a list that grows with the hospital as a source the grid reads a
// page at a time as it shows it (platform/data/RowSource.h), the others
// whole; the two lookups fill properties from the first row found. Every
// text reaches the database as a bound value, so a name with an apostrophe
// arrives whole. Database errors pass to the calling window.
#include "platform/data/RowSet.h"
#include "platform/data/RowSource.h"

#include <QString>
#include <memory>

namespace shared {

class clsRehabilitation {
public:
    // The last patient-list load found rows.
    bool blnRecord() const { return m_blnRecord; }
    void setBlnRecord(bool value) { m_blnRecord = value; }
    // Result entry (true) or result inquiry (false).
    bool blnStatus() const { return m_blnStatus; }
    void setBlnStatus(bool value) { m_blnStatus = value; }
    // Admission or visit ID of the patient chosen for a result.
    const QString& IdNum() const { return m_IdNum; }
    void setIdNum(const QString& value) { m_IdNum = value; }
    // Filled by PTPatients.
    const QString& PatientName() const { return m_PatientName; }
    void setPatientName(const QString& value) { m_PatientName = value; }
    const QString& AdmDate() const { return m_AdmDate; }
    void setAdmDate(const QString& value) { m_AdmDate = value; }
    const QString& DischargeDate() const { return m_DischargeDate; }
    void setDischargeDate(const QString& value) { m_DischargeDate = value; }
    const QString& HospNum() const { return m_HospNum; }
    void setHospNum(const QString& value) { m_HospNum = value; }
    // Filled by PTArcode.
    const QString& strArcode() const { return m_strArcode; }
    void setStrArcode(const QString& value) { m_strArcode = value; }

    // --- lists
    // The written results of one admission or visit.
    platform::RowSet CheckStatus(const QString& strIdNum);
    // Requests waiting for their note; strSearch a last-name prefix.
    std::unique_ptr<platform::RowSource> LoadPTPatient(const QString& strType, const QString& strSearch);
    // Requests with a written note, by last-name prefix.
    std::unique_ptr<platform::RowSource> LoadPTSearchPatient(const QString& strName, const QString& strType);
    // A patient's rehabilitation progress entries.
    platform::RowSet LoadPTHistory(const QString& strIdNum);
    // The pending cash communications.
    platform::RowSet CashCommunication();
    // Patients for a cash assessment, by last-name prefix (name trimmed).
    std::unique_ptr<platform::RowSource> PatientList(const QString& strPatientName, const QString& strType);
    // The patient master by last-name prefix (name trimmed).
    std::unique_ptr<platform::RowSource> SearchPatient(const QString& strPatientName);
    // One row per admission or visit with a written note (name trimmed).
    std::unique_ptr<platform::RowSource> SearchPatientWithResult(const QString& strPatientName);
    // The current patients of a type ("A", "O").
    platform::RowSet PTList(const QString& strType);

    // --- lookups
    // strArcode becomes the revenue's charge-memo code of the item; "" when
    // the item is unknown.
    void PTArcode(const QString& strRevenue);
    // PatientName, AdmDate, DischargeDate and HospNum become those of the
    // admission ("I") or visit ("O") strIdNum; "" each when it is not found.
    // The dates read "MM/dd/yyyy".
    void PTPatients(const QString& strPatientType, const QString& strIdNum);

private:
    bool m_blnRecord = false;
    bool m_blnStatus = false;
    QString m_IdNum;
    QString m_PatientName;
    QString m_AdmDate;
    QString m_DischargeDate;
    QString m_HospNum;
    QString m_strArcode;
};

// The program's one instance.
clsRehabilitation& objRehabilitation();
// A new process's instance (tests).
void ResetRehabilitation();

} // namespace shared
