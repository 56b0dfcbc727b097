#include "charging/chart/PatientChartContext.h"
#include "shared/ProgramValues.h"
#include "shared/userlog/clsPatient.h"

namespace charging::chart {

PatientChartContext PatientChartContext::FromValues()
{
    const auto& v = shared::Values();
    PatientChartContext c;
    c.HospNum = v.strCurrentHospNum;
    c.IdNum = v.strCurrentIdNum;
    c.PatientType = v.strCurrentPatientType;
    c.RoomClass = v.strRoomClass;
    c.RoomID = v.strRoomID;
    c.AdmissionDate = v.strAdmissionDate;
    c.DischargeDate = v.strDischargeDate;
    c.PatientsAccount = shared::objPatient().strPatientsAccount();
    c.RequestMode = v.blnRequestMode;
    // Only the pending-request list opens a chart on its road, and says so
    // in the context it hands over: a flag left from a list closed without
    // processing never reaches a chart opened from the patient list.
    c.OpenedFromRequestList = false;
    c.Start = StartPage::PostCharges;
    return c;
}

bool PatientChartContext::IsVisit() const
{
    return IdNum.endsWith(QLatin1Char('B'));
}

} // namespace charging::chart
