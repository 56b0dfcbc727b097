// The gym alert procedure on the benchmark hospital: what the alert list reads,
// and the most the main window's gym poll at site "DOV" (every 200 ms) could
// ask of the database. Its target is a fortieth of that tick (5 ms), timed
// against the same statement run bare through the engine's own client. The
// poll itself only asks whether one sheet is due (polling_bench).
#include "BenchSupport.h"

#include "his/db/procedures/clinical_area/Polling.h"

#include <QCoreApplication>
#include <cstdio>

using namespace bench;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    his::db::Connection& c = BenchDatabase();
    constexpr double kTickMs = 200.0;
    int rows = 0;
    const auto program = [&] { rows = his::db::clinical_area::spPT_AlertGym(c).rowCount(); };
    program();
    const auto seen = Capture(program);
    const Figure f = Compare("gym alert list (poll tick 200 ms)", program, [&] { RunBare(seen); });
    Print(f, {0, kTickMs / 40.0}, std::to_string(rows) + " rows");
    for (const Statement& s : seen)
        PrintPlan("the gym alert list", s);
    return 0;
}
