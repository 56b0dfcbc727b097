// A PT exam's code typed in the charge grid, from Enter until the row is
// priced, for an exam not yet charged today and for one charged earlier
// today (the user is told), against the distinct statements the look-up ran
// (each once) through the engine's own client. The plan of the today's-charge
// check is printed.
#include "app/HospitalInfo.h"
#include "charging/panel/ChargeContext.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "his/components/CodeSearch.h"
#include "his/db/Connection.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/Charging.h"
#include "platform/ui/DialogScript.h"
#include "shared/ProgramValues.h"
#include "shared/lookups/Lookups.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include "BenchSupport.h"

#include <QSet>
#include <cstdio>
#include <memory>

using namespace his::db;
using charging::panel::ChargeHostKind;

namespace {

Connection& db() { return ::bench::BenchDatabase(); }
using namespace ::bench;

const QString kIdNum = QString::fromLatin1(his::db::demo::cases::OpenWardC);
const QString kHospNum = QStringLiteral("0000003");
const QString kExam = QStringLiteral("1001");        // charged earlier today (the bench adds the charge)
const QString kFreshExam = QStringLiteral("1002");   // not charged today

// The chart window as far as the panel sees it: its context built as the
// window builds it at load.
class Host : public charging::panel::ChargeHost {
public:
    ChargeHostKind HostKind() const override { return ChargeHostKind::Final; }
    charging::panel::ChargeContext& Context() override { return context; }
    void EnableSaveButtons() override {}
    charging::panel::ChargeContext context;
};

void prepareProgram(his::components::CodeSearch& search, Host& host)
{
    shared::ProgramValues& v = shared::Values();
    v.cnSQL = &db();
    app::ReadHospitalInfo(db(), v);  // the demo's switches: HMO, ER and ICU rates on
    v.objCodeSearch = &search;
    shared::Load_StockCardRevenue();
    host.context = charging::panel::ChargeContext::FromProgramValues();
    host.context.IdNum = kIdNum;
    host.context.HospNum = kHospNum;
    host.context.RoomClass = shared::GetRoomClass(kIdNum);
    host.context.InventorySwitch = true;
}


// The chart window's panel on screen, a row whose department is "PT" and
// whose code is about to be typed. Both benchmarks run in it, and between
// two entries both let the event loop run (repaint, layout) as the program
// does between keystrokes, so both meet the same caches.
struct Scene {
    Scene() : search(&db()), panel(host, &window)
    {
        prepareProgram(search, host);
        entry = window.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
        window.resize(1100, 500);
        window.show();
        grid().SetupChargeGrid();
        grid().grdTable_EnterCell();
        QTest::keyClicks(entry, QStringLiteral("PT"));
        QTest::keyClick(entry, Qt::Key_Return);
        department = grid().GridRow(1);
    }
    charging::panel::ChargeGrid& grid() { return panel.grid(); }
    // A fresh row with its department, the editor on its Code cell.
    void nextEntry()
    {
        QCoreApplication::processEvents();
        script.clearShown();
        grid().SetGridRow(1, department);
        grid().setCurrentCell(1, charging::panel::colCode);
        grid().grdTable_EnterCell();
    }
    his::components::CodeSearch search;
    platform::ui::DialogScript script;  // answers today's-charge notices
    Host host;
    QWidget window;
    charging::panel::ChargeEntryPanel panel;
    QLineEdit* entry = nullptr;
    charging::panel::ChargeGridRow department;
};

// The distinct statements, each once: what a bare client would need to ask.
std::vector<Statement> distinct(const std::vector<Statement>& all)
{
    std::vector<Statement> out;
    QSet<QString> seen;
    for (const Statement& st : all) {
        QString key = st.sql;
        for (const QVariant& v : st.params)
            key += u'\x1f' + v.toString();
        if (!seen.contains(key)) {
            seen.insert(key);
            out.push_back(st);
        }
    }
    return out;
}

// The code is typed outside the timing (the user's own time); the timing
// runs from Enter to the priced row.
void typeCode(Scene& scene, const QString& code, const char* what)
{
    const auto type = [&] {
        scene.nextEntry();
        QTest::keyClicks(scene.entry, code);
    };
    const auto enter = [&] { QTest::keyClick(scene.entry, Qt::Key_Return); };
    type();
    const auto all = Capture(enter);
    if (!scene.grid().GridRow(1).Price)
        std::printf("the row of %s was not priced\n", qPrintable(code));
    const auto bare = distinct(all);
    const Figure f = Compare(what, enter, [&] { RunBare(bare); }, {}, type);
    Print(f, {1.5, 0}, std::to_string(all.size()) + " statements, " + std::to_string(bare.size()) + " distinct");
    for (const Statement& st : all)
        if (st.sql.contains(QLatin1String("ReversalOf")))
            PrintPlan("the today's-charge check", st);
}

// A charge of kExam today for the patient, as a posting leaves it.
void chargeToday()
{
    Connection& c = db();
    c.exec(QStringLiteral("DELETE FROM billing.tbBillCharges WHERE ChargeSlip = 'BENCH-TODAY'"));
    c.exec(QStringLiteral("INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, RevenueID, ItemID, "
                          "Description, Quantity, Amount, TransType, ChargeSlip, TransDate, UserID, PostingDept, Source) "
                          "VALUES ((SELECT MAX(ChargeID) + 1 FROM billing.tbBillCharges), ?, ?, 'I', 'PT', ?, 'HOT PACK', 1, "
                          "150, 'D', 'BENCH-TODAY', ?, '0001', 'PT', 'D')"),
           {kHospNum, kIdNum, kExam, c.serverNow()});
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    chargeToday();
    {
        Scene scene;
        typeCode(scene, kFreshExam, "typed code to priced row, no earlier charge today");
        typeCode(scene, kExam, "typed code to priced row, charged earlier today");
    }
    db().exec(QStringLiteral("DELETE FROM billing.tbBillCharges WHERE ChargeSlip = 'BENCH-TODAY'"));
    return 0;
}
