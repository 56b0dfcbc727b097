/*
 * Builds the context the charge-list and reprint windows work from. FromProgramValues copies the
 * logged-in user, the hospital's name and address and the program-wide connection. ForChart starts
 * from that, adds the chart window's patient, and lets the chart's own employee code and
 * connection replace the program-wide ones when set.
 */
#include "charging/chart/lists/ChargeListContext.h"
#include "charging/chart/frmFinal.h"
#include "his/components/CurrentUser.h"
#include "shared/ProgramValues.h"

namespace charging::chart {

ChargeListContext ChargeListContext::FromProgramValues()
{
    const auto& v = shared::Values();
    ChargeListContext c;
    // With no logged-in user, the employee code and name stay empty.
    if (v.objCurrentUser) {
        c.EmployeeCode = v.objCurrentUser->employeecode();
        c.EmployeeName = v.objCurrentUser->employeename();
    }
    c.CompanyName = v.strCompanyName;
    c.CompanyAddress = v.strCompanyAddress;
    c.Connection = v.cnSQL;
    return c;
}

ChargeListContext ChargeListContext::ForChart(const frmFinal& chart)
{
    ChargeListContext c = FromProgramValues();
    const PatientChartContext& patient = chart.context();
    c.HospNum = patient.HospNum;
    c.IdNum = patient.IdNum;
    c.PatientType = patient.PatientType;
    c.RoomID = patient.RoomID;
    auto& charge = const_cast<frmFinal&>(chart).Context();
    if (!charge.EmployeeCode.isEmpty())
        c.EmployeeCode = charge.EmployeeCode;
    if (charge.Connection)
        c.Connection = charge.Connection;
    return c;
}

} // namespace charging::chart
