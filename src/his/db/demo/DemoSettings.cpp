// The hospital record, the department's switches, the inventory switch, and
// (last of the build) every counter, set past the keys the demo wrote.
#include "his/db/demo/DemoBuilder.h"

namespace his::db::demo::detail {

void BuildSettings(Demo& d)
{
    Connection& c = d.conn;
    c.exec(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (RowNo, Company, Address1, TinNo, isallowwalkinentry, "
                          "ClientName, PhoneNum, OPDPasswordHash) VALUES (1, ?, ?, ?, 1, ?, ?, ?)"),
           {QStringLiteral("Demo General Hospital"), QStringLiteral("1 Demo Avenue, Demo City"),
            QStringLiteral("000-000-000-000"), nn(d.options.clientName),
            QStringLiteral("(000) 123-4567"), d.gateHash});

    // On: the switches the department runs with; off: the ones it does not.
    const QStringList on{QStringLiteral("IsAllowValidate"),
                         QStringLiteral("IsAllowBonzi"),
                         QStringLiteral("IsAllowDiagnosis"),
                         QStringLiteral("isAllowERRate"),
                         QStringLiteral("isAllowICURate"),
                         QStringLiteral("IsAllowHMORate"),
                         QStringLiteral("AllowToProcessFreeTypingRequest"),
                         QStringLiteral("isAllowedPTSheet"),
                         QStringLiteral("isAllowPTResultEntryNew"),
                         QStringLiteral("ActivatePNF"),
                         QStringLiteral("AllowZeroOnHand")};
    const QStringList off{QStringLiteral("IsDirectPrint"),
                          QStringLiteral("IsOPDInpatientRate"),
                          QStringLiteral("IsInterNationalRate"),
                          QStringLiteral("IsAllowAssessmentRateG"),
                          QStringLiteral("AllowHMOSocializedPricing"),
                          QStringLiteral("IsAllowHMOPriceToAllPatients"),
                          QStringLiteral("isForBIR"),
                          QStringLiteral("AllowHospitalASocializedPricing")};
    Inserter info(c, QStringLiteral("clinical_area.tbHospitalInfo"),
                  QStringList{QStringLiteral("RowNo")} + on + off + QStringList{QStringLiteral("PasswordDeptCode")});
    QVariantList row{1};
    for (int i = 0; i < on.size(); ++i)
        row << 1;
    for (int i = 0; i < off.size(); ++i)
        row << 0;
    row << QStringLiteral("24");
    info.add(row);
    info.finish();

    c.exec(QStringLiteral("INSERT INTO inventory.tbInvSwitch (IDKey, KeyValue, Description) VALUES (?, ?, ?)"),
           {QStringLiteral("89"), 1, QStringLiteral("Drug lookup reads the inventory")});
}

void WriteCounters(Demo& d)
{
    Connection& c = d.conn;
    c.exec(QStringLiteral("INSERT INTO clinical_area.tbPTChargeSlip (RowNo, ChargeSlip, Labnum) VALUES (1, ?, ?)"),
           {d.nextChargeSlip, d.nextLabnum});
    c.exec(QStringLiteral("INSERT INTO clinical_area.tbChargeSlipSetUp (DepartmentCode, IPDSlip, OPDSlip, IPDPrefix, "
                          "OPDPrefix, SlipDigits) VALUES ('PT', ?, ?, 'PTI', 'PTO', 8)"),
           {d.nextIpdSlip, d.nextOpdSlip});
    c.exec(QStringLiteral("INSERT INTO billing.tbAssessmentNum (RowNo, AssessmentNum, REQUESTNUM) VALUES (1, ?, ?)"),
           {d.nextAssessment, d.lastAssessmentRow});
    c.exec(QStringLiteral("INSERT INTO clinical_area.tbPTrequestnum (RowNo, REQUESTNUM) VALUES (1, ?)"),
           {d.lastCertificate});
    c.exec(QStringLiteral("INSERT INTO clinical_area.tbpt_ResultID (RowNo, ResultID) VALUES (1, ?)"), {d.nextResultId});

    // Every series of every schema, also those the demo never drew from.
    const std::vector<std::pair<QString, QStringList>> all{
        {QStringLiteral("clinical_area"),
         {QStringLiteral("LOGIN"), QStringLiteral("AUDIT"), QStringLiteral("TECHNICIAN"), QStringLiteral("DIAGNOSIS"),
          QStringLiteral("PTNOTES"), QStringLiteral("PROGRESS"), QStringLiteral("MODTREATMENT")}},
        {QStringLiteral("patient_data"),
         {QStringLiteral("HOSPNUM"), QStringLiteral("ADMISSION"), QStringLiteral("VISIT"), QStringLiteral("WALKIN")}},
        {QStringLiteral("build_file"), {QStringLiteral("BUILDLOG")}},
        {QStringLiteral("billing"), {QStringLiteral("CHARGE")}},
        {QStringLiteral("station"),
         {QStringLiteral("COMM"), QStringLiteral("LOGBOOK"), QStringLiteral("NOTICE"), QStringLiteral("VITAL"),
          QStringLiteral("MED"), QStringLiteral("MANUALREQ")}},
        {QStringLiteral("inventory"), {QStringLiteral("STOCKCARD")}},
    };
    for (const auto& [schema, names] : all) {
        Inserter rows(c, schema + QStringLiteral(".tbCounter"), {QStringLiteral("CounterName"), QStringLiteral("NextValue")});
        for (const QString& name : names) {
            const auto it = d.series.find(schema + u'.' + name);
            rows.add({name, it == d.series.end() ? 1LL : it->second});
        }
        rows.finish();
    }
}

} // namespace his::db::demo::detail
