/*
 * Puts in place the starting row of each numbering table and of every schema's tbCounter key
 * series. Each insert is skipped where its row already exists, and all of them run in one
 * transaction. The series names come from a fixed table of schema to series. A start given in
 * CounterStarts::series under "schema.SERIES" replaces the default of 1.
 */
#include "his/db/setup/Counters.h"

#include <vector>

namespace his::db::setup {

namespace {

// The key series of each schema's tbCounter.
const std::vector<std::pair<QString, QStringList>>& keySeries()
{
    // Built once, on the first call; the order here is the order in which the series rows are
    // inserted.
    static const std::vector<std::pair<QString, QStringList>> all{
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
    return all;
}

} // namespace

void PutCountersInPlace(Connection& conn, const CounterStarts& s)
{
    // Appended to every insert so that a row already there keeps its numbers; running this again
    // on a prepared database adds nothing and changes nothing.
    const QString missingOnly = QStringLiteral(" ON CONFLICT DO NOTHING");
    // One transaction, so a failing insert leaves none of the missing rows written.
    conn.transaction([&] {
        conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPTChargeSlip (RowNo, ChargeSlip, Labnum) VALUES (1, ?, ?)")
                      + missingOnly,
                  {s.nextChargeSlip, s.nextLabnum});
        conn.exec(QStringLiteral("INSERT INTO clinical_area.tbChargeSlipSetUp (DepartmentCode, IPDSlip, OPDSlip, "
                                 "IPDPrefix, OPDPrefix, SlipDigits) VALUES ('PT', ?, ?, 'PTI', 'PTO', 8)")
                      + missingOnly,
                  {s.nextIpdSlip, s.nextOpdSlip});
        conn.exec(QStringLiteral("INSERT INTO billing.tbAssessmentNum (RowNo, AssessmentNum, REQUESTNUM) VALUES (1, ?, ?)")
                      + missingOnly,
                  {s.nextAssessment, s.lastAssessmentRow});
        conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPTrequestnum (RowNo, REQUESTNUM) VALUES (1, ?)") + missingOnly,
                  {s.lastCertificate});
        conn.exec(QStringLiteral("INSERT INTO clinical_area.tbpt_ResultID (RowNo, ResultID) VALUES (1, ?)") + missingOnly,
                  {s.nextResultId});
        for (const auto& [schema, names] : keySeries())
            for (const QString& name : names) {
                // The lookup key joins schema and series: "station" and "COMM" give
                // "station.COMM"; a series absent from the map starts at 1.
                const auto it = s.series.find(schema + u'.' + name);
                // The schema goes into the SQL text because a table name cannot be a bound
                // parameter; it comes only from keySeries above.
                conn.exec(QStringLiteral("INSERT INTO %1.tbCounter (CounterName, NextValue) VALUES (?, ?)").arg(schema)
                              + missingOnly,
                          {name, it == s.series.end() ? 1LL : it->second});
            }
    });
}

} // namespace his::db::setup
