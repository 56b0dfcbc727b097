// An open report: parameter values in the report's order, tables pointed
// at a database, the query with its values bound, subreports by name.
#include "report_support.h"

#include "platform/report/ReportError.h"

#include <gtest/gtest.h>

using platform::report::ParameterType;
using platform::report::Report;
using platform::report::ReportError;
using reporttest::reportFrom;

namespace {

// Four parameters, two of them dates and two with no type. The untyped ones are read as text: a
// bound "x" stays a string. Spliced into larger member lists through arg, so it carries no leading
// comma.
const char* kFourParameters = R"(
    "parameters": [
        {"name": "StartDate", "type": "date"},
        {"name": "EndDate", "type": "date"},
        {"name": "HospitalAddress"},
        {"name": "HospitalName"}
    ])";

// Each field's current value as text, or "-" where the field has none, in the order
// parameterFields gives. That order is the order of the declaration.
QStringList setValues(Report& r)
{
    QStringList out;
    for (const auto& f : r.parameterFields())
        out << (f.hasCurrentValue() ? f.currentValue().toString() : QStringLiteral("-"));
    return out;
}

} // namespace

TEST(ReportParameters, ValuesGoToTheFieldsInOrderWhateverTheirCount)
{
    struct Case {
        const char* name;
        QVariantList values;
        QStringList expected;  // "-": the field has no value
    };
    const Case cases[] = {
        {"none: no field gets a value", {}, {"-", "-", "-", "-"}},
        {"as many as the fields", {"12/01/2026", "12/31/2026", "Calle Real", "ST. JUDE"},
         {"12/01/2026", "12/31/2026", "Calle Real", "ST. JUDE"}},
        {"more: the fifth is ignored", {"12/01/2026", "12/31/2026", "Calle Real", "ST. JUDE", "ORIGINAL COPY"},
         {"12/01/2026", "12/31/2026", "Calle Real", "ST. JUDE"}},
        {"fewer: the fourth gets none", {"12/01/2026", "12/31/2026", "Calle Real"},
         {"12/01/2026", "12/31/2026", "Calle Real", "-"}},
    };
    for (const Case& c : cases) {
        // A fresh report for each case, so that the values of an earlier case cannot linger in a
        // field.
        auto r = reportFrom(QString::fromUtf8(kFourParameters));
        r->setParameterValues(c.values);
        EXPECT_EQ(setValues(*r), c.expected) << c.name;
    }
}

TEST(ReportParameters, ValuesAreBoundNeverSplicedAndDatesAreWholeDays)
{
    // %1 becomes the four parameter declarations, so the query can refer to them.
    auto r = reportFrom(QStringLiteral(R"(%1,
        "tables": [{"alias": "Ledger", "location": "billing.tbBillCharges"}],
        "query": "SELECT * FROM {Ledger} L WHERE L.TransDate >= {?StartDate} AND L.TransDate < {?EndDate+1} AND L.Name = {?HospitalName}")")
                            .arg(QString::fromUtf8(kFourParameters)));
    // Strings and QDates are both accepted for a date field. The last value holds a quote and SQL,
    // which must reach the database only as a bound value.
    r->setParameterValues({QStringLiteral("12/01/2026"), QDate(2026, 12, 31), QStringLiteral("x"), QStringLiteral("O'BRIEN'; DROP TABLE x; --")});
    // sql holds a "?" for each parameter reference, and params holds the values in the order the
    // references appear. HospitalAddress is never referenced, so only three values are bound.
    const Report::BoundQuery q = r->boundQuery();
    EXPECT_EQ(q.sql, QStringLiteral("SELECT * FROM billing.tbBillCharges L WHERE L.TransDate >= ? AND L.TransDate < ? AND L.Name = ?"));
    ASSERT_EQ(q.params.size(), 3);
    EXPECT_EQ(q.params[0].toDate(), QDate(2026, 12, 1));
    // {?EndDate+1} binds the day after the end date: 2026-12-31 plus one day is 2027-01-01. With
    // "<", every time on the end date itself falls in the range.
    EXPECT_EQ(q.params[1].toDate(), QDate(2027, 1, 1));  // the end date's whole day
    EXPECT_EQ(q.params[2].toString(), QStringLiteral("O'BRIEN'; DROP TABLE x; --"));
}

TEST(ReportParameters, ValuesAreReadAsTheirFieldsType)
{
    auto r = reportFrom(R"("parameters": [{"name": "Day", "type": "date"}, {"name": "Amount", "type": "number"}, {"name": "Label"}],
                           "query": "SELECT {?Day}, {?Amount}, {?Label}")");
    struct Case {
        QVariant day;
        QVariant expectedDay;  // invalid: refused
    };
    // Accepted are month/day/year text, ISO text, a QDate, and a QDateTime whose time is dropped.
    // "31/12/2026" is refused because 31 is no month, and "soon" is not a date at all.
    const Case cases[] = {
        {QStringLiteral("12/01/2026"), QDate(2026, 12, 1)},
        {QStringLiteral("2026-12-01"), QDate(2026, 12, 1)},
        {QDate(2026, 12, 1), QDate(2026, 12, 1)},
        {QDateTime(QDate(2026, 12, 1), QTime(15, 30)), QDate(2026, 12, 1)},
        {QStringLiteral("31/12/2026"), QVariant()},
        {QStringLiteral("soon"), QVariant()},
    };
    for (const Case& c : cases) {
        // Each round adds the case's value to the same field, and the expected date is that of the
        // value just added.
        r->parameterField(QStringLiteral("Day"))->addCurrentValue(c.day);
        // An invalid expected day marks a case that must be refused. The refusal comes from
        // boundQuery, not from adding the value.
        if (!c.expectedDay.isValid()) {
            try {
                r->boundQuery();
                ADD_FAILURE() << "accepted " << c.day.toString().toStdString();
            } catch (const ReportError& e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("parameter Day: \""))) << e.message().toStdString();
                EXPECT_TRUE(e.message().endsWith(QStringLiteral("is not a date")));
            }
            continue;
        }
        EXPECT_EQ(r->boundQuery().params[0].toDate(), c.expectedDay.toDate()) << c.day.toString().toStdString();
    }
    r->parameterField(QStringLiteral("Day"))->clearCurrentValue();
    // The thousands separator is read, so "1,250.50" binds the number 1250.5.
    r->parameterField(QStringLiteral("Amount"))->addCurrentValue(QStringLiteral("1,250.50"));
    const auto q = r->boundQuery();
    EXPECT_TRUE(q.params[0].isNull()) << "a field with no value binds Null";
    EXPECT_EQ(q.params[1].toString(), QStringLiteral("1250.5"));
    EXPECT_TRUE(q.params[2].isNull());
    // An unreadable number is accepted when added and refused only when the query is bound.
    r->parameterField(QStringLiteral("Amount"))->addCurrentValue(QStringLiteral("twelve"));
    EXPECT_THROW(r->boundQuery(), ReportError);
}

TEST(ReportTables, RepointingReplacesTheDatabaseOnlyAndLeavesPinnedTables)
{
    struct Case {
        const char* location;
        bool pinned;
        const char* database;
        const char* expectedLocation;
        const char* expectedSqlName;
    };
    // Repointing swaps only the database part of the location. A three-part location keeps its
    // middle part in location(), but the SQL name has just the database and the table. A pinned
    // table keeps its location whatever database it is given.
    const Case cases[] = {
        {"billing.tbBillCharges", false, "CLINICAL_AREA", "CLINICAL_AREA.tbBillCharges", "CLINICAL_AREA.tbBillCharges"},
        {"patient_data.dbo.tbPatient", false, "CLINICAL_AREA", "CLINICAL_AREA.dbo.tbPatient", "CLINICAL_AREA.tbPatient"},
        {"clinical_area.tbPTChargePrint", false, "clinical_area", "clinical_area.tbPTChargePrint", "clinical_area.tbPTChargePrint"},
        {"billing.tbBillCharges", true, "CLINICAL_AREA", "billing.tbBillCharges", "billing.tbBillCharges"},
    };
    for (const Case& c : cases) {
        // %1 is the location and %2 the pinned flag, written as a JSON boolean.
        auto r = reportFrom(QStringLiteral(R"("tables": [{"alias": "T", "location": "%1", "pinned": %2}], "query": "SELECT * FROM {T}")")
                                .arg(QString::fromLatin1(c.location), c.pinned ? QStringLiteral("true") : QStringLiteral("false")));
        r->table(QStringLiteral("T"))->repoint(QString::fromLatin1(c.database));
        EXPECT_EQ(r->table(QStringLiteral("T"))->location(), QString::fromLatin1(c.expectedLocation)) << c.location;
        EXPECT_EQ(r->boundQuery().sql, QStringLiteral("SELECT * FROM ") + QString::fromLatin1(c.expectedSqlName)) << c.location;
    }
}

TEST(ReportTables, ADatabaseNameIsNeverSQLText)
{
    auto r = reportFrom(R"("tables": [{"alias": "T", "location": "billing.tbBillCharges"}])");
    // A database name with a semicolon and spaces is refused rather than written into the SQL. A
    // location of one part is refused as well, and after both refusals the location is unchanged.
    EXPECT_THROW(r->table(QStringLiteral("T"))->repoint(QStringLiteral("billing; DROP TABLE x")), ReportError);
    EXPECT_THROW(r->table(QStringLiteral("T"))->setLocation(QStringLiteral("tbBillCharges")), ReportError);
    EXPECT_EQ(r->table(QStringLiteral("T"))->location(), QStringLiteral("billing.tbBillCharges"));
}

TEST(ReportTables, TheLogOnRecordsWhoReadsAndTheFileDefaultsToTheLocationsDatabase)
{
    auto r = reportFrom(R"("tables": [{"alias": "A", "location": "billing.tbBillCharges"},
                                      {"alias": "B", "location": "build_file.tbCoRevenueCode", "logOn": {"server": "hq", "user": "rpt"}}])");
    // LogOnInfo holds the server, the database and the user, in that order. Without a logOn the
    // database is the location's first part, and the server and the user are empty.
    EXPECT_EQ(r->table(QStringLiteral("A"))->logOn(), (platform::report::LogOnInfo{QString(), QStringLiteral("billing"), QString()}));
    EXPECT_EQ(r->table(QStringLiteral("B"))->logOn(),
              (platform::report::LogOnInfo{QStringLiteral("hq"), QStringLiteral("build_file"), QStringLiteral("rpt")}));
    // Only the database given here is checked afterwards.
    r->table(QStringLiteral("A"))->setLogOnInfo(QStringLiteral("/data"), QStringLiteral("clinical_area"), QStringLiteral("nurse1"));
    EXPECT_EQ(r->table(QStringLiteral("A"))->logOn().database, QStringLiteral("clinical_area"));
}

TEST(ReportSubreports, OpenedByNameWithTheirOwnTablesAndParameters)
{
    auto r = reportFrom(R"(
        "subreports": [
            {"name": "HospitalBill", "parameters": [{"name": "IdNum"}],
             "tables": [{"alias": "Ledger", "location": "billing.tbBillCharges"}],
             "query": "SELECT * FROM {Ledger} WHERE IdNum = {?IdNum}",
             "bands": {"reportHeader": {"height": 5, "elements": [{"type": "text", "name": "CompanyName", "text": "", "width": 50}]}}},
            {"name": "MedicalFee", "query": "SELECT 1"}
        ])");
    EXPECT_EQ(r->subreportNames(), (QStringList{QStringLiteral("HospitalBill"), QStringLiteral("MedicalFee")}));
    // Subreports are looked up by name without regard to case, in the order the file lists them.
    Report& bill = r->openSubreport(QStringLiteral("hospitalbill"));
    EXPECT_TRUE(bill.isSubreport());
    // Opening the same name twice returns the same object, so values set on it stay in place.
    EXPECT_EQ(&bill, &r->openSubreport(QStringLiteral("HospitalBill"))) << "the same subreport each time";
    // The subreport's values fill its own fields, and the surplus second value is ignored.
    bill.setParameterValues({QStringLiteral("123456"), QStringLiteral("extra")});
    EXPECT_EQ(bill.parameterFields()[0].currentValue().toString(), QStringLiteral("123456"));
    // True only when one of the subreport's text elements has that name. An unknown name returns
    // false rather than throwing.
    EXPECT_TRUE(bill.setTextObject(QStringLiteral("CompanyName"), QStringLiteral("ST. JUDE")));
    EXPECT_FALSE(bill.setTextObject(QStringLiteral("txtNowhere"), QStringLiteral("x")));
    try {
        r->openSubreport(QStringLiteral("Pharmacy"));
        FAIL() << "opened a subreport that is not there";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no subreport named \"Pharmacy\""))) << e.message().toStdString();
    }
}

TEST(ReportQueries, AFailingQueryNamesTheReportAndTheReason)
{
    auto r = reportFrom(R"("query": "SELECT nothing")", QStringLiteral("Census.RPT"));
    // With no query runner set there is nothing to run the query against, so run throws.
    EXPECT_THROW(r->run(), ReportError) << "no runner: nothing to read from";
    // The runner receives the bound SQL and values. A std::runtime_error it throws comes out of
    // run as a ReportError.
    r->setQueryRunner([](const QString&, const QVariantList&) -> platform::RowSet {
        throw std::runtime_error("no such column: nothing");
    });
    try {
        r->run();
        FAIL() << "ran";
    } catch (const ReportError& e) {
        // The report is named by its file name without the ".RPT" ending, followed by the runner's
        // own reason.
        EXPECT_EQ(e.message(), QStringLiteral("The query of the report \"Census\" failed: no such column: nothing")) << e.message().toStdString();
    }
}
