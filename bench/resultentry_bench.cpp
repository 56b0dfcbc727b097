// Opening Rehab Notes > Result Entry on the benchmark hospital (every
// request awaiting its note listed, nothing typed) until the list is bound
// and painted, against the list procedure's statement with an empty search
// text run bare through the engine's own client, reading the same rows.
#include "BenchSupport.h"

#include "his/db/procedures/clinical_area/PatientLists.h"
#include "platform/ui/FlexGrid.h"
#include "results/notes/frmResultEntry.h"
#include "shared/ProgramValues.h"

#include <QApplication>
#include <string>

using namespace bench;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shared::Values().cnSQL = &BenchDatabase();  // the schema upgrade comes before any timing

    const auto seen = Capture([] {
        his::db::clinical_area::sp_Get_AllPT_Patient(BenchDatabase(), QStringLiteral("1"), QString());
    });
    const long long rows = RunBare(seen);
    int listed = 0;
    const Figure f = Compare(
        "Result Entry opened with every waiting request",
        [&] {
            results::frmResultEntry window;
            window.show();
            QApplication::processEvents();
            listed = window.MSHFlexPTList->Rows() - 1;
            window.close();
        },
        [&] { RunBare(seen); }, {1, 3, 3, 0});
    Print(f, {2.0, 0}, std::to_string(listed) + " rows listed, " + std::to_string(rows) + " read bare");
    for (const Statement& s : seen)
        PrintPlan("the list", s);
    return 0;
}
