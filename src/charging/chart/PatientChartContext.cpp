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
    c.OpenedFromRequestList = v.blnOpenedFromRequestList;
    c.Start = v.blnOpenedFromRequestList ? StartPage::PendingRequest : StartPage::PostCharges;
    return c;
}

bool PatientChartContext::IsVisit() const
{
    return IdNum.endsWith(QLatin1Char('B'));
}

} // namespace charging::chart
