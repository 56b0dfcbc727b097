/*
 * Fills a context with the program-wide hospital texts, connection and component pointers, leaving
 * every patient field empty for the window to set.
 */
#include "chart/clinical/ClinicalContext.h"
#include "his/db/procedures/patient_data/ChartLoad.h"
#include "shared/ProgramValues.h"

namespace chart::clinical {

ClinicalContext ClinicalContext::FromProgramValues()
{
    const shared::ProgramValues& v = shared::Values();
    ClinicalContext c;
    c.CompanyName = v.strCompanyName;
    c.CompanyAddress = v.strCompanyAddress;
    c.Connection = v.cnSQL;
    c.PatientSearch = v.objPatientSearch;
    c.Confinement = v.objConfinement;
    c.ConfinementResults = v.objConfinementResults;
    return c;
}

bool ClinicalContext::IsVisit() const
{
    // Uses the same patient-data rule on IdNum that the summary page applies to list keys, so both
    // agree on what a visit is.
    return his::db::patient_data::IsVisitId(IdNum);
}

} // namespace chart::clinical
