// The demo's mark, the hospital record, the department's switches, the
// inventory switch, and (last of the build) every counter, set past the keys
// the demo wrote.
#include "his/db/demo/DemoBuilder.h"
#include "his/db/setup/Counters.h"

namespace his::db::demo::detail {

void BuildSettings(Demo& d)
{
    Connection& c = d.conn;
    // Written here alone: what tells this database for the demo, whatever
    // its hospital and users are later called.
    c.exec(QStringLiteral("INSERT INTO clinical_area.tbDemoHospital (Seed, ReferenceDate, Scale) VALUES (?, ?, ?)"),
           {qint64(d.options.seed), d.options.today, d.scale});
    c.exec(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (RowNo, Company, Address1, TinNo, isallowwalkinentry, "
                          "ClientName, PhoneNum, OPDPasswordHash) VALUES (1, ?, ?, ?, 1, ?, ?, ?)"),
           {kDemoHospitalName, QStringLiteral("1 Demo Avenue, Demo City"),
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
    setup::CounterStarts starts;
    starts.nextChargeSlip = d.nextChargeSlip;
    starts.nextLabnum = d.nextLabnum;
    starts.nextIpdSlip = d.nextIpdSlip;
    starts.nextOpdSlip = d.nextOpdSlip;
    starts.nextAssessment = d.nextAssessment;
    starts.lastAssessmentRow = d.lastAssessmentRow;
    starts.lastCertificate = d.lastCertificate;
    starts.nextResultId = d.nextResultId;
    // Every series of every schema, also those the demo never drew from.
    starts.series = d.series;
    setup::PutCountersInPlace(d.conn, starts);
}

} // namespace his::db::demo::detail
