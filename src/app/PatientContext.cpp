/*
 * Converts between the seven program-wide values for the current patient and a plain value struct.
 * The two factories build a context from a patient search, turning its dates into text with
 * DateText. MakeCurrent writes all seven values back and flags the chart's result tabs to load.
 * Current reads the same seven fields that MakeCurrent writes, so a context made current reads
 * back equal.
 */
#include "app/PatientContext.h"
#include "shared/ProgramValues.h"

namespace app {

PatientContext PatientContext::Current()
{
    const auto& v = shared::Values();
    // The brace list follows the order the members are declared in, HospNum through DischargeDate.
    // Reordering either one mixes the fields up.
    return {v.strCurrentHospNum, v.strCurrentIdNum, v.strCurrentPatientType, v.strRoomClass,
            v.strRoomID,         v.strAdmissionDate, v.strDischargeDate};
}

PatientContext PatientContext::ForAdmission(const QString& hospNum, const QString& idNum, const QString& roomClass,
                                            const QString& roomId, const QDateTime& admitted,
                                            const QDateTime& discharged)
{
    return {hospNum, idNum, QStringLiteral("I"), roomClass, roomId, DateText(admitted), DateText(discharged)};
}

PatientContext PatientContext::ForOutPatient(const QString& hospNum, const QString& idNum, const QDateTime& admitted,
                                             const QDateTime& discharged)
{
    // The patient type, room class and room are fixed, whatever the caller passes.
    return {hospNum,          idNum, QStringLiteral("O"), QStringLiteral("A"), QStringLiteral("OPD"),
            DateText(admitted), DateText(discharged)};
}

void PatientContext::MakeCurrent() const
{
    auto& v = shared::Values();
    v.strCurrentHospNum = HospNum;
    v.strCurrentIdNum = IdNum;
    v.strCurrentPatientType = PatientType;
    v.strRoomClass = RoomClass;
    v.strRoomID = RoomID;
    v.strAdmissionDate = AdmissionDate;
    v.strDischargeDate = DischargeDate;
    // All five load flags are set every time, even when the same patient is made current again.
    v.blnLoadUltraResults = true;
    v.blnLoadLabResults = true;
    v.blnLoadHeartResults = true;
    v.blnLoadNuclearResults = true;
    v.blnLoadPulmoResults = true;
}

QString PatientContext::DateText(const QDateTime& when)
{
    // An invalid or null QDateTime, such as the discharge date of a patient still admitted, gives
    // "". A valid one uses a 12-hour clock with AM/PM.
    return when.isValid() ? when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : QString();
}

} // namespace app
