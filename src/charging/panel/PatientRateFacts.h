#pragma once
// The facts the rate rule asks about the patient being charged, each read
// from the database only when the rule needs it.
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/RateRule.h"
#include "shared/lookups/Lookups.h"

namespace charging::panel {

class PatientRateFacts : public RateFacts {
public:
    // patientIdNum: the host's patient (HMO, ER, ICU); currentIdNum: the
    // patient whose room class prices the row; code: the item priced. An
    // other-revenue item is never priced as an emergency-room visit.
    enum class ER { Applies, NeverApplies };
    PatientRateFacts(ChargeEntryPanel& panel, QString patientIdNum, QString currentIdNum, QString code,
                     ER er = ER::Applies)
        : m_panel(panel), m_patient(std::move(patientIdNum)), m_current(std::move(currentIdNum)),
          m_code(std::move(code)), m_er(er)
    {
    }
    bool IsHMO() override { return shared::IsHMO(m_patient); }
    bool IsERPatient() override { return m_er == ER::Applies && m_panel.IsERPatient(m_patient); }
    bool IsICUStation() override { return m_panel.IsICUStation(m_patient); }
    QString GetRoomClass() override { return shared::GetRoomClass(m_current); }
    ExamBuildRates ExamRates() override { return m_panel.ExamRatesOf(m_code); }

private:
    ChargeEntryPanel& m_panel;
    QString m_patient;
    QString m_current;
    QString m_code;
    ER m_er;
};

} // namespace charging::panel
