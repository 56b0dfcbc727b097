// Typing a PT exam's code and Enter in the charge grid until the row is
// priced, against running the bare look-up queries that pricing needs for
// the same patient. ./dev bench sets REHABMED_BENCH_DATABASE to a large demo
// hospital (the price lists keep their size; the ledger and patients grow);
// the ratio is printed at the end.
#include "app/HospitalInfo.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "his/components/CodeSearch.h"
#include "his/db/Connection.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/Charging.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/lookups/Lookups.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace his::db;
using charging::panel::ChargeHostKind;

namespace {

Connection& bench() { return ::bench::BenchDatabase(); }

const QString kIdNum = QString::fromLatin1(his::db::demo::cases::OpenWardC);
const QString kHospNum = QStringLiteral("0000003");
const QString kExam = QStringLiteral("1001");

// The chart window as far as the panel sees it.
class Host : public charging::panel::ChargeHost {
public:
    ChargeHostKind HostKind() const override { return ChargeHostKind::Final; }
    QString HostIdNum() const override { return kIdNum; }
    QString HostHospNum() const override { return kHospNum; }
    bool InventorySwitch() const override { return true; }
    void EnableSaveButtons() override {}
    void ClearDoctorBoxes() override {}
};

void prepareProgram(his::components::CodeSearch& search)
{
    shared::ProgramValues& v = shared::Values();
    v.cnSQL = &bench();
    app::ReadHospitalInfo(bench(), v);  // the demo's switches: HMO, ER and ICU rates on
    v.objCodeSearch = &search;
    v.strCurrentIdNum = kIdNum;
    v.strCurrentHospNum = kHospNum;
    v.strRoomClass = shared::GetRoomClass(kIdNum);
    shared::Load_StockCardRevenue();
}


// The chart window's panel on screen, a row whose department is "PT" and
// whose code is about to be typed. Both benchmarks run in it, and between
// two entries both let the event loop run (repaint, layout) as the program
// does between keystrokes, so both meet the same caches.
struct Scene {
    Scene() : search(&bench()), panel(host, &window)
    {
        prepareProgram(search);
        window.resize(1100, 500);
        window.show();
        panel.SetupChargeGrid();
        panel.grdTable_EnterCell();
        QTest::keyClicks(panel.txtEntry, QStringLiteral("PT"));
        QTest::keyClick(panel.txtEntry, Qt::Key_Return);
        department = panel.GridRow(1);
    }
    // A fresh row with its department, the editor on its Code cell.
    void nextEntry()
    {
        QCoreApplication::processEvents();
        script.clearShown();
        panel.SetGridRow(1, department);
        panel.grdTable->setRow(1);
        panel.grdTable->setCol(charging::panel::colCode);
        panel.grdTable_EnterCell();
    }
    his::components::CodeSearch search;
    platform::ui::DialogScript script;  // answers today's-charge notices
    Host host;
    QWidget window;
    charging::panel::ChargeEntryPanel panel;
    charging::panel::ChargeGridRow department;
};

// What the look-up asks for this patient under the demo's switches: the
// exam by its code, its restriction, today's charges, HMO, room class, ER
// and ICU.
void BM_BareLookupQueries(benchmark::State& state)
{
    Scene scene;
    Connection& c = bench();
    for (auto _ : state) {
        state.PauseTiming();
        scene.nextEntry();
        state.ResumeTiming();
        RowSet exam = c.query(QStringLiteral("SELECT PTExamID AS Code, PTExam AS Name, RateA, RateB, RateC, RateD, RateE, "
                                             "RateF, RateG, RateH, RateI, RateJ, Fixrate FROM build_file.tbcoPTExam "
                                             "WHERE Status = 'A' AND UPPER(PTExamID) = ? ORDER BY PTExam, PTExamID"),
                              {kExam});
        benchmark::DoNotOptimize(exam);
        benchmark::DoNotOptimize(shared::IsExamRestricted(kExam));
        RowSet daily = clinical_area::sp_PT_SearchDailyCharges(c, kHospNum, kExam);
        benchmark::DoNotOptimize(daily);
        benchmark::DoNotOptimize(shared::IsHMO(kIdNum));
        benchmark::DoNotOptimize(shared::GetRoomClass(kIdNum));
        RowSet er = c.query(QStringLiteral("SELECT ERNum FROM patient_data.tbOutPatient WHERE IdNum = ?"), {kIdNum});
        benchmark::DoNotOptimize(er);
        RowSet icu = c.query(QStringLiteral("SELECT b.StationID FROM patient_data.tbPatient a "
                                            "INNER JOIN build_file.TbCoRoom b ON a.RoomID = b.RoomID WHERE a.IdNum = ?"),
                             {kIdNum});
        benchmark::DoNotOptimize(icu);
    }
}
BENCHMARK(BM_BareLookupQueries)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TypeCodeToPricedRow(benchmark::State& state)
{
    Scene scene;
    charging::panel::ChargeEntryPanel& panel = scene.panel;
    for (auto _ : state) {
        state.PauseTiming();
        scene.nextEntry();
        state.ResumeTiming();

        QTest::keyClicks(panel.txtEntry, kExam);
        QTest::keyClick(panel.txtEntry, Qt::Key_Return);

        state.PauseTiming();
        if (panel.grdTable->TextMatrix(1, charging::panel::colPrice).isEmpty())
            state.SkipWithError("the row was not priced");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeCodeToPricedRow)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);


} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ::bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("code and Enter to a priced row / bare look-up queries (medians)", "BM_TypeCodeToPricedRow",
                        "BM_BareLookupQueries");
    benchmark::Shutdown();
    return 0;
}
