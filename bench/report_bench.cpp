// The income report over a month of 50,000 charges: written to PDF, against
// running its query and laying out the same pages with no output. A second
// pair does the same for a listing of every charge (some thousand pages), so
// the cost of painting shows where there is much of it. The ratios are
// printed at the end; the income report's target is within 3x.
#include "his/db/Connection.h"
#include "his/db/Decimal.h"
#include "his/db/Schema.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

using namespace his::db;
using platform::report::Document;
using platform::report::PdfExporter;
using platform::report::Report;

namespace {

constexpr int kCharges = 50000;

struct Ledger {
    QTemporaryDir dir;
    std::unique_ptr<Connection> conn;
};

// A fresh database holding one month of department charges, about one in
// thirty of them reversed.
Ledger& ledger()
{
    static Ledger* l = [] {
        auto* made = new Ledger;
        QDir().mkpath(made->dir.filePath(QStringLiteral("db")));
        made->conn = Connection::open(
            ConnectionSetting::parse(QStringLiteral("sqlite:") + made->dir.filePath(QStringLiteral("db")), QStringLiteral("bench")));
        Connection& c = *made->conn;
        upgradeSchema(c);
        c.exec(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, Revenue, PTactive) VALUES ('PT', 'PHYSICAL THERAPY', 'Y')"));
        c.exec(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, Revenue, PTactive) VALUES ('CS', 'CENTRAL SUPPLY', 'Y')"));
        const char* items[][3] = {
            {"PT", "PT001", "HOT PACK"},          {"PT", "PT002", "ULTRASOUND THERAPY"}, {"PT", "PT003", "TENS"},
            {"PT", "PT004", "GAIT TRAINING"},     {"PT", "PT005", "THERAPEUTIC EXERCISE"}, {"PT", "PT006", "INFRARED"},
            {"PT", "PT007", "CERVICAL TRACTION"}, {"PT", "PT008", "LUMBAR TRACTION"},    {"PT", "PT009", "PARAFFIN BATH"},
            {"PT", "PT010", "SHORTWAVE DIATHERMY"}, {"PT", "PT011", "MASSAGE"},          {"PT", "PT012", "OCCUPATIONAL THERAPY"},
            {"CS", "CS010", "ELASTIC BANDAGE"},   {"CS", "CS011", "COLD PACK"},          {"CS", "CS012", "CERVICAL COLLAR"},
        };
        const int itemCount = int(sizeof(items) / sizeof(items[0]));
        std::mt19937 rng(20261214);
        c.transaction([&] {
            auto insert = c.prepare(QStringLiteral(
                "INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, RevenueID, ItemID, Description, "
                "Quantity, Amount, TransType, ChargeSlip, TransDate, UserID, PostingDept, Source, ReversalOf) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'PT', 'D', ?)"));
            const QDateTime start(QDate(2026, 12, 1), QTime(7, 0));
            for (int i = 1; i <= kCharges; ++i) {
                const int k = int(rng() % unsigned(itemCount));
                const bool inPatient = rng() % 3 == 0;
                const bool reversal = i > 1 && rng() % 30 == 0;
                const int qty = 1 + int(rng() % 3);
                const qlonglong cents = qlonglong(qty) * (15000 + 2500 * k);
                const QString amount = Money::fromUnits(reversal ? -cents : cents).toString();
                insert.exec({qlonglong(i), QStringLiteral("%1").arg(1000000 + int(rng() % 20000)),
                             inPatient ? QStringLiteral("%1").arg(26000000 + i) : QStringLiteral("%1B").arg(26000000 + i),
                             inPatient ? QStringLiteral("I") : QStringLiteral("O"), QString::fromLatin1(items[k][0]),
                             QString::fromLatin1(items[k][1]), QString::fromLatin1(items[k][2]),
                             QString::number(reversal ? -qty : qty), amount, reversal ? QStringLiteral("C") : QStringLiteral("D"),
                             QStringLiteral("CS-%1").arg(i), start.addSecs(qlonglong(i) * 30 * 86400 / kCharges),
                             QStringLiteral("0458"), reversal ? QVariant(qlonglong(i - 1)) : QVariant(QMetaType(QMetaType::LongLong))});
            }
        });
        return made;
    }();
    return *l;
}

std::unique_ptr<Report> incomeReport()
{
    auto r = Report::open(QStringLiteral(REHABMED_SOURCE_DIR "/reports/PTIncomeReport.RPT"));
    r->setParameterValues({QDate(2026, 12, 1), QDate(2026, 12, 31), QStringLiteral("123 Calle Real, Iloilo City"),
                           QStringLiteral("ST. JUDE REHABILITATION HOSPITAL")});
    Connection* c = ledger().conn.get();
    r->setQueryRunner([c](const QString& sql, const QVariantList& params) { return c->query(sql, params); });
    return r;
}

// Every charge on its own line, grouped by day.
std::unique_ptr<Report> chargeListing()
{
    auto r = Report::fromText(R"({"format": "rehabmed-report/1", "title": "Charge Listing",
        "parameters": [{"name": "StartDate", "type": "date"}, {"name": "EndDate", "type": "date"}],
        "tables": [{"alias": "Ledger", "location": "billing.tbBillCharges"}],
        "query": "SELECT TransDate, ChargeSlip, IdNum, ItemID, Description, Quantity, Amount FROM {Ledger} WHERE PostingDept = 'PT' AND TransDate >= {?StartDate} AND TransDate < {?EndDate+1}",
        "groups": [{"key": "TransDate", "by": "day",
            "header": {"height": 6, "elements": [{"type": "field", "column": "TransDate", "format": "MMMM d, yyyy", "width": 60, "font": {"bold": true}}]},
            "footer": {"height": 6, "elements": [{"type": "total", "column": "Amount", "format": "#,##0.00", "x": 150, "width": 35, "align": "right", "font": {"bold": true}}]}}],
        "bands": {
            "pageHeader": {"height": 10, "elements": [{"type": "text", "text": "CHARGE LISTING", "width": 100, "font": {"size": 12, "bold": true}}]},
            "detail": {"height": 4.5, "elements": [
                {"type": "field", "column": "TransDate", "format": "hh:mm AP", "width": 18},
                {"type": "field", "column": "ChargeSlip", "x": 20, "width": 22},
                {"type": "field", "column": "IdNum", "x": 44, "width": 22},
                {"type": "field", "column": "Description", "x": 68, "width": 60},
                {"type": "field", "column": "Quantity", "format": "#,##0", "x": 130, "width": 12, "align": "right"},
                {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 150, "width": 35, "align": "right"}]},
            "pageFooter": {"height": 6, "elements": [{"type": "text", "text": "Page {PageNumber} of {PageCount}", "width": 185, "align": "right"}]}}})",
                              QStringLiteral("ChargeListing.RPT"));
    r->setParameterValues({QDate(2026, 12, 1), QDate(2026, 12, 31)});
    Connection* c = ledger().conn.get();
    r->setQueryRunner([c](const QString& sql, const QVariantList& params) { return c->query(sql, params); });
    return r;
}

QString pdfPath() { return ledger().dir.filePath(QStringLiteral("out.pdf")); }

int g_pages[2] = {0, 0};

void BM_IncomeReport_QueryAndLayout(benchmark::State& state)
{
    auto r = incomeReport();
    for (auto _ : state) {
        Document d = r->run();
        g_pages[0] = d.pageCount();
        benchmark::DoNotOptimize(d);
    }
    state.counters["pages"] = g_pages[0];
}
BENCHMARK(BM_IncomeReport_QueryAndLayout)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IncomeReport_ToPdf(benchmark::State& state)
{
    auto r = incomeReport();
    for (auto _ : state)
        PdfExporter::write(r->run(), pdfPath());
}
BENCHMARK(BM_IncomeReport_ToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChargeListing_QueryAndLayout(benchmark::State& state)
{
    auto r = chargeListing();
    for (auto _ : state) {
        Document d = r->run();
        g_pages[1] = d.pageCount();
        benchmark::DoNotOptimize(d);
    }
    state.counters["pages"] = g_pages[1];
}
BENCHMARK(BM_ChargeListing_QueryAndLayout)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ChargeListing_ToPdf(benchmark::State& state)
{
    auto r = chargeListing();
    for (auto _ : state)
        PdfExporter::write(r->run(), pdfPath());
}
BENCHMARK(BM_ChargeListing_ToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

std::map<std::string, double> g_times;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            g_times[r.benchmark_name().substr(0, r.benchmark_name().find('/'))] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void printRatio(const char* what, const char* layout, const char* pdf, int pages)
{
    const double a = g_times[layout];
    const double b = g_times[pdf];
    if (a > 0 && b > 0)
        std::printf("%s, %d charges, %d page(s): to PDF %.1f ms / query and layout %.1f ms = %.2fx\n", what, kCharges, pages, b,
                    a, b / a);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ledger();  // built once, outside the timings
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio("PTIncomeReport.RPT", "BM_IncomeReport_QueryAndLayout", "BM_IncomeReport_ToPdf", g_pages[0]);
    printRatio("charge listing", "BM_ChargeListing_QueryAndLayout", "BM_ChargeListing_ToPdf", g_pages[1]);
    benchmark::Shutdown();
    return 0;
}
