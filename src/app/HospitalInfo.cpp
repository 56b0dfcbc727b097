/*
 * Copies the hospital's settings into the program-wide values at start-up. ReadHospitalInfo runs
 * two queries of at most one row each: one for the hospital's name, address and phone in
 * patient_data, and one for the feature switches in clinical_area. It hands both results to
 * ApplyHospitalInfo, which copies the first row of each into the values. Every switch, and the
 * walk-in flag, passes through TruthValue, so a bool, "true"/"false" text or a number all become a
 * bool. An empty result leaves its whole group of values untouched.
 */
#include "app/HospitalInfo.h"
#include "his/db/Connection.h"
#include "shared/ProgramValues.h"

namespace app {

using platform::RowSet;

bool TruthValue(const QVariant& v)
{
    // Null is tested first, so a Null of any type is false.
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Anything that is not a real bool goes through its text, trimmed, so a value such as " True "
    // still matches.
    const QString text = v.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Text that is neither true/false nor a number, such as "yes", gives false. "0.0" gives false
    // and "2" gives true.
    bool numeric = false;
    const double number = text.toDouble(&numeric);
    return numeric && number != 0;
}

void ApplyHospitalInfo(const RowSet& hospital, const RowSet& switches, shared::ProgramValues& v)
{
    if (!hospital.isEmpty()) {
        v.strCompanyName = hospital.text(0, QStringLiteral("Company"));
        v.strCompanyAddress = hospital.text(0, QStringLiteral("Address1"));
        v.blnAllowWalkInEntry = TruthValue(hospital.value(0, QStringLiteral("isallowwalkinentry")));
        v.strClientName = hospital.text(0, QStringLiteral("ClientName"));
        // The server is cleared here and not read from the table. Start-up sets strMTSServer
        // later, from the server the patient search connects to.
        v.strMTSServer.clear();
        v.strPhoneNum = hospital.text(0, QStringLiteral("PhoneNum"));
    }
    if (!switches.isEmpty()) {
        // The lambda reads row 0 of switches by column name. Each name below must match the
        // spelling used in the second SELECT of ReadHospitalInfo.
        const auto on = [&](const char* column) { return TruthValue(switches.value(0, QString::fromLatin1(column))); };
        v.blnIsAllowValidate = on("IsAllowValidate");
        v.blnIsAllowBonzi = on("IsAllowBonzi");
        v.blnIsAllowDiagnosis = on("IsAllowDiagnosis");
        v.blnIsDirectPrint = on("IsDirectPrint");
        v.blnIsOPDInpatientRate = on("IsOPDInpatientRate");
        v.blnIsAllowERRate = on("isAllowERRate");
        v.blnIsAllowICURate = on("isAllowICURate");
        v.blnIsAllowAssessmentRateG = on("IsAllowAssessmentRateG");
        v.blnIsAllowHMORate = on("IsAllowHMORate");
        v.blnAllowToProcessFreeTypingRequest = on("AllowToProcessFreeTypingRequest");
        v.blnAllowHMOSocializedPricing = on("AllowHMOSocializedPricing");
        v.blnIsAllowedPTSheet = on("isAllowedPTSheet");
        v.blnIsAllowPTResultEntryNew = on("isAllowPTResultEntryNew");
        v.blnActivatePNF = on("ActivatePNF");
        v.blnIsForBIR = on("isForBIR");
        v.blnAllowHospitalASocializedPricing = on("AllowHospitalASocializedPricing");
        v.blnAllowZeroOnHand = on("AllowZeroOnHand");
    }
}

void ReadHospitalInfo(his::db::Connection& conn, shared::ProgramValues& values)
{
    // ORDER BY RowNo LIMIT 1 keeps only the row with the lowest RowNo, so ApplyHospitalInfo never
    // sees a second row.
    const RowSet hospital = conn.query(QStringLiteral(
        "SELECT Company, Address1, isallowwalkinentry, ClientName, PhoneNum FROM patient_data.tbHospitalInfo "
        "ORDER BY RowNo LIMIT 1"));
    const RowSet switches = conn.query(QStringLiteral(
        "SELECT IsAllowValidate, IsAllowBonzi, IsAllowDiagnosis, IsDirectPrint, IsOPDInpatientRate, isAllowERRate, "
        "isAllowICURate, IsAllowAssessmentRateG, IsAllowHMORate, AllowToProcessFreeTypingRequest, "
        "AllowHMOSocializedPricing, isAllowedPTSheet, isAllowPTResultEntryNew, ActivatePNF, isForBIR, "
        "AllowHospitalASocializedPricing, AllowZeroOnHand FROM clinical_area.tbHospitalInfo ORDER BY RowNo LIMIT 1"));
    ApplyHospitalInfo(hospital, switches, values);
}

} // namespace app
