// Opening Rehab Notes > Result Entry on the benchmark hospital (every
// request awaiting its note listed, nothing typed) until the list is bound
// and painted: once with the memory it takes, then timed against the
// statements the opening ran, run bare through the engine's own client and
// reading the same rows. Target: shown within a second, whatever the
// number of requests, with memory that does not grow with them.
#include "BenchSupport.h"
#include "kit/Memory.h"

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
    const long long waiting =
        BenchDatabase()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbptlogbook l "
                                   "JOIN build_file.tbcoPTExam e ON e.PTExamID = l.ptexamid "
                                   "JOIN patient_data.tbmaster m ON m.HospNum = l.HospNum "
                                   "WHERE l.RevenueID = 'PT' AND l.ResultStatus IN ('', 'X') AND e.ResultForm = ''"))
            .toLongLong();

    int listed = 0;
    const auto open = [&] {
        results::frmResultEntry window;
        window.show();
        QApplication::processEvents();
        listed = window.MSHFlexPTList->Rows() - 1;
        window.close();
    };
    {
        results::frmResultEntry window;
        const Opening first = MeasureOpening([&] {
            window.show();
            QApplication::processEvents();
        });
        PrintOpening("Result Entry opened, first time (" + RunLabel() + ")", first,
                     std::to_string(window.MSHFlexPTList->Rows() - 1) + " rows read of " + std::to_string(waiting)
                         + " waiting");
    }
    const auto seen = Capture(open);
    const long long rows = RunBare(seen);
    const Figure f = Compare("Result Entry opened with every waiting request", open, [&] { RunBare(seen); },
                             {1, 3, 3, 0});
    Print(f, {0, 1000},
          std::to_string(listed) + " rows read of " + std::to_string(waiting) + " waiting, " + std::to_string(rows)
              + " read bare");
    for (const Statement& s : seen)
        PrintPlan("the list", s);
    return 0;
}
