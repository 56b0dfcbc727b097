/*
 * Builds a ChargeContext from the running program's values, leaving the patient fields and
 * InventorySwitch at their defaults for the window to fill.
 */
#include "charging/panel/ChargeContext.h"
#include "his/components/CurrentUser.h"
#include "shared/ProgramValues.h"

namespace charging::panel {

ChargeContext ChargeContext::FromProgramValues()
{
    const shared::ProgramValues& v = shared::Values();
    ChargeContext c;
    c.Rates.IsAllowHMORate = v.blnIsAllowHMORate;
    c.Rates.IsOPDInpatientRate = v.blnIsOPDInpatientRate;
    c.Rates.isAllowERRate = v.blnIsAllowERRate;
    c.Rates.isAllowICURate = v.blnIsAllowICURate;
    c.Rates.AllowHMOSocializedPricing = v.blnAllowHMOSocializedPricing;
    c.Rates.IsAllowAssessmentRateG = v.blnIsAllowAssessmentRateG;
    c.Rates.AllowHospitalASocializedPricing = v.blnAllowHospitalASocializedPricing;
    c.AllowZeroOnHand = v.blnAllowZeroOnHand;
    c.ActivatePNF = v.blnActivatePNF;
    c.IsAllowDiagnosis = v.blnIsAllowDiagnosis;
    c.RequestMode = v.blnRequestMode;
    c.StockCardRevenueCS = v.strStockCardRevenueCS;
    c.StockCardRevenuePH = v.strStockCardRevenuePH;
    // The current user's employee code is used when there is a user object and its code is not
    // empty; otherwise strCurrentEmployeeCode is used, for example when no user object exists.
    c.EmployeeCode = v.objCurrentUser && !v.objCurrentUser->employeecode().isEmpty() ? v.objCurrentUser->employeecode()
                                                                                     : v.strCurrentEmployeeCode;
    // Only the pointers are copied; the context owns neither the connection nor the components.
    c.Connection = v.cnSQL;
    c.CodeSearch = v.objCodeSearch;
    c.Drug = v.objDrug;
    c.DrugList = v.objListDrugsSupplies;
    return c;
}

} // namespace charging::panel
