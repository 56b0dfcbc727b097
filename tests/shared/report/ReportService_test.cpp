// The report service's loaders: which database each points the tables at,
// who they are read as (never the server's administrator, never with a
// password), the parameter values in order, and the one open report.
#include "service_support.h"

#include "his/db/Decimal.h"
#include "platform/report/ReportError.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using platform::report::Report;
using platform::report::ReportError;
using namespace shared;

namespace {

// A table's location paired with the database it logs on to, so the loaders' results compare as
// plain values.
struct TableState {
    QString location;
    QString logOnDatabase;
};

// Copies the report's tables in their own order: ledger, patient, revenue for the standard report.
std::vector<TableState> tablesOf(Report& r)
{
    std::vector<TableState> out;
    for (const auto& t : r.tables())
        out.push_back({t.location(), t.logOn().database});
    return out;
}

// Each table must log on as employee "0458", never as "sa" in any letter case, and name a server.
// The alias in the message tells which table failed.
void expectReadAsTheUser(Report& r, const QString& where)
{
    for (const auto& t : r.tables()) {
        EXPECT_EQ(t.logOn().user, QStringLiteral("0458")) << where.toStdString() << " " << t.alias().toStdString();
        EXPECT_NE(t.logOn().user.toLower(), QStringLiteral("sa"));
        EXPECT_FALSE(t.logOn().server.isEmpty());
    }
}

} // namespace

// Each loader rewrites where the ledger and patient tables point, with the database name kept in
// the case it was given, and sets the log-on database of all three. The revenue table's location
// is the same in every case; only its log-on follows the loader. LoadReport, LoadReport_Database
// and LoadReport_Billing keep the file's locations. LoadReport_ClinicalArea and
// LoadReport_Location prefix them with the area's name.
TEST(ReportLoaders, EachLoaderPointsTheTablesAndLogsThemOnAsTheUser)
{
    reporttest::ServiceFixture fx;
    const QString file = fx.standardReport();
    struct Case {
        const char* loader;
        std::function<void()> load;
        std::vector<TableState> expected;  // Ledger, Patient, Revenue (pinned)
    };
    const std::vector<Case> cases = {
        {"LoadReport", [&] { LoadReport(file, {}); },
         {{"billing.tbBillCharges", "clinical_area"}, {"patient_data.dbo.tbPatient", "clinical_area"},
          {"build_file.tbCoRevenueCode", "clinical_area"}}},
        {"LoadReport_ClinicalArea", [&] { LoadReport_ClinicalArea(file, {}); },
         {{"CLINICAL_AREA.tbBillCharges", "clinical_area"}, {"CLINICAL_AREA.dbo.tbPatient", "clinical_area"},
          {"build_file.tbCoRevenueCode", "clinical_area"}}},
        {"LoadReport_Database", [&] { LoadReport_Database(file, QStringLiteral("BILLING"), {}); },
         {{"billing.tbBillCharges", "BILLING"}, {"patient_data.dbo.tbPatient", "BILLING"},
          {"build_file.tbCoRevenueCode", "BILLING"}}},
        {"LoadReport_Location", [&] { LoadReport_Location(file, QStringLiteral("Clinical_Area"), {}); },
         {{"Clinical_Area.tbBillCharges", "Clinical_Area"}, {"Clinical_Area.dbo.tbPatient", "Clinical_Area"},
          {"build_file.tbCoRevenueCode", "Clinical_Area"}}},
        {"LoadReport_Billing", [&] { LoadReport_Billing(file, {}); },
         {{"billing.tbBillCharges", "Billing"}, {"patient_data.dbo.tbPatient", "Billing"},
          {"build_file.tbCoRevenueCode", "Billing"}}},
    };
    for (const Case& c : cases) {
        // Each load replaces the open report, so OpenReport() is read again after every call.
        c.load();
        Report* r = OpenReport();
        ASSERT_NE(r, nullptr) << c.loader;
        const auto got = tablesOf(*r);
        // ASSERT stops the case before the index loop can run past the expected list.
        ASSERT_EQ(got.size(), c.expected.size()) << c.loader;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].location, c.expected[i].location) << c.loader << " table " << i;
            EXPECT_EQ(got[i].logOnDatabase, c.expected[i].logOnDatabase) << c.loader << " table " << i;
        }
        expectReadAsTheUser(*r, QString::fromLatin1(c.loader));
    }
}

// Subreport loaders work on a named subreport of the report already open. The database loader
// repoints its tables, the room table included. It also fills the CompanyName text and the first
// parameter. The SA loader keeps the file's locations and logs on to clinical_area as the user.
TEST(ReportLoaders, SubreportLoadersPrepareTheNamedSubreportOfTheOpenReport)
{
    reporttest::ServiceFixture fx;
    LoadReport_Database(fx.standardReport(), QStringLiteral("BILLING"), {});
    Report* main = OpenReport();
    ASSERT_NE(main, nullptr);

    LoadSubReport_Database(QStringLiteral("HospitalBill"), QStringLiteral("BILLING"), {QStringLiteral("123456")});
    Report& bill = main->openSubreport(QStringLiteral("HospitalBill"));
    EXPECT_EQ(tablesOf(bill)[0].location, QStringLiteral("BILLING.tbBillCharges"));
    EXPECT_EQ(tablesOf(bill)[1].location, QStringLiteral("BILLING.TbCoRoom"));
    EXPECT_EQ(tablesOf(bill)[1].logOnDatabase, QStringLiteral("BILLING"));
    EXPECT_EQ(bill.textObject(QStringLiteral("CompanyName")).value_or(QString()), QStringLiteral("ST. JUDE REHABILITATION HOSPITAL"));
    EXPECT_EQ(bill.parameterFields()[0].currentValue().toString(), QStringLiteral("123456"));
    expectReadAsTheUser(bill, QStringLiteral("LoadSubReport_Database"));

    // The statement of the chart window: locations stay, the user's own log-on.
    LoadReport_Billing(fx.standardReport(), {});
    LoadSubReport_SA(QStringLiteral("HospitalBill"), {QStringLiteral("654321")});
    Report& sa = OpenReport()->openSubreport(QStringLiteral("HospitalBill"));
    EXPECT_EQ(tablesOf(sa)[0].location, QStringLiteral("billing.tbBillCharges"));
    EXPECT_EQ(tablesOf(sa)[0].logOnDatabase, QStringLiteral("clinical_area"));
    expectReadAsTheUser(sa, QStringLiteral("LoadSubReport_SA"));
    // Preparing a subreport must not change which report is open; OpenReport() and
    // Values().objReport still name the main one.
    EXPECT_EQ(OpenReport(), Values().objReport) << "the open report stays the main report";
}

// Table 1 is the patient table. Its location becomes "<database>.dbo.tbPatient" and it logs on to
// that database, while table 0 keeps its location.
TEST(ReportLoaders, SetTableLogOnPointsOneTable)
{
    reporttest::ServiceFixture fx;
    LoadReport(fx.standardReport(), {});
    auto& table = OpenReport()->tables()[1];
    SetTableLogOn(table, QStringLiteral("Clinical_Area"));
    EXPECT_EQ(table.location(), QStringLiteral("Clinical_Area.dbo.tbPatient"));
    EXPECT_EQ(table.logOn().database, QStringLiteral("Clinical_Area"));
    EXPECT_EQ(OpenReport()->tables()[0].location(), QStringLiteral("billing.tbBillCharges")) << "the others stay";
}

// Values fill the report's parameters by position. Missing ones stay without a value, shown as
// "-". Extra ones are dropped. A Money of 125050 units goes in as the exact text "1250.50".
TEST(ReportLoaders, ParameterValuesGoInTheReportsOrderWhateverTheirCount)
{
    reporttest::ServiceFixture fx;
    const QString file = fx.standardReport();
    struct Case {
        const char* name;
        ReportParams values;
        QStringList expected;
    };
    const Case cases[] = {
        {"none", {}, {"-", "-", "-", "-"}},
        {"five for four", {"12/01/2026", "12/31/2026", "Iloilo City", "ST. JUDE", "ORIGINAL COPY"},
         {"12/01/2026", "12/31/2026", "Iloilo City", "ST. JUDE"}},
        {"three for four", {"12/01/2026", "12/31/2026", "Iloilo City"}, {"12/01/2026", "12/31/2026", "Iloilo City", "-"}},
        {"an amount goes as its exact text", {"12/01/2026", "12/31/2026", QVariant::fromValue(his::db::Money::fromUnits(125050))},
         {"12/01/2026", "12/31/2026", "1250.50", "-"}},
    };
    for (const Case& c : cases) {
        LoadReport_ClinicalArea(file, c.values);
        QStringList got;
        for (const auto& f : OpenReport()->parameterFields())
            got << (f.hasCurrentValue() ? f.currentValue().toString() : QStringLiteral("-"));
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Only one report is open at a time. A loader replaces it, a failed load either keeps or drops it
// depending on the loader, and ReleaseReport clears the shared pointer.
TEST(ReportLoaders, OneOpenReportReplacedByEachLoader)
{
    reporttest::ServiceFixture fx;
    const QString file = fx.standardReport();
    const QString missing = fx.path(QStringLiteral("Missing.RPT"));

    LoadReport(file, {});
    Report* first = OpenReport();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Values().objReport, first);

    // A file that cannot be opened leaves the open report as it was...
    EXPECT_THROW(LoadReport(missing, {}), ReportError);
    EXPECT_EQ(OpenReport(), first);
    // ...except for the clinical-area loader, which lets it go first.
    EXPECT_THROW(LoadReport_ClinicalArea(missing, {}), ReportError);
    EXPECT_EQ(OpenReport(), nullptr);

    // With no open report, a subreport loader has nothing to act on.
    try {
        LoadSubReport_Database(QStringLiteral("HospitalBill"), QStringLiteral("BILLING"), {});
        FAIL() << "loaded a subreport of no report";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No report is open"))) << e.message().toStdString();
    }
    EXPECT_THROW(LoadSubReport_SA(QStringLiteral("HospitalBill"), {}), ReportError);
    // Previewing with no open report throws the same error type instead of doing nothing.
    EXPECT_THROW(PreviewReport(false, QString(), false), ReportError);

    LoadReport(file, {});
    // A report is open again here, so this throw comes from the subreport name, not from a missing
    // report.
    EXPECT_THROW(LoadSubReport_SA(QStringLiteral("MedicalFee"), {}), ReportError) << "no such subreport";
    ReleaseReport();
    EXPECT_EQ(Values().objReport, nullptr);
}

TEST(ReportLoaders, TheReportsFolderFindsFilesWhateverTheirCase)
{
    // ReportPath matches the file name without regard to case and returns the name as it is on
    // disk. A name with no matching file comes back as given.
    EXPECT_TRUE(QFileInfo(ReportsFolder()).isDir()) << ReportsFolder().toStdString();
    const QString path = ReportPath(QStringLiteral("ptincomereport.rpt"));
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("PTIncomeReport.RPT"));
    EXPECT_EQ(QFileInfo(ReportPath(QStringLiteral("NoSuchReport.RPT"))).fileName(), QStringLiteral("NoSuchReport.RPT"));
}

TEST(ReportLoaders, QueriesRunOverTheLoggedInUsersConnection)
{
    reporttest::ServiceFixture fx;
    // The report echoes its one parameter back through its query.
    const QString file = fx.writeReport(QStringLiteral("Echo.RPT"), QStringLiteral(R"(
        "parameters": [{"name": "Label"}],
        "query": "SELECT {?Label} AS Label",
        "bands": {"detail": {"height": 5, "elements": [{"type": "field", "column": "Label", "width": 80}]}})"));
    // The value holds a quote, a semicolon and a comment marker, and must come back as the page's
    // whole text, unchanged.
    LoadReport(file, {QStringLiteral("O'NEIL; --")});
    const auto doc = OpenReport()->run();
    EXPECT_EQ(doc.pageText(0), QStringLiteral("O'NEIL; --"));

    // With the connection cleared, loading still succeeds; the missing connection only shows when
    // the report runs, as a ReportError that says so.
    Values().cnSQL = nullptr;
    LoadReport(file, {QStringLiteral("x")});
    try {
        OpenReport()->run();
        FAIL() << "ran without a connection";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("not connected"))) << e.message().toStdString();
    }
}
