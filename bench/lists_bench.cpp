// Every window whose list grows with the hospital, opened on the benchmark
// hospital with nothing typed (or its search run with an empty text, over
// every date) until its list is painted: the time to show it and the memory
// the opening adds to the program, once per window, the first opening of the
// run. Target: each within a second, its memory not growing with the rows.
#include "BenchSupport.h"
#include "kit/Memory.h"

#include "admin/frmTrails.h"
#include "admin/frmUserLogs.h"
#include "app/frmSearch.h"
#include "cash/frmAssessStatus.h"
#include "cash/frmCashWalkIn.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GuardedApplication.h"
#include "results/frmGym.h"
#include "results/frmListAlertGym.h"
#include "results/frmPTModalities.h"
#include "results/frmSearchPatient.h"
#include "results/frmSoftGoods.h"
#include "results/notes/frmPTList.h"
#include "results/notes/frmResultEntry.h"
#include "shared/ProgramValues.h"

#include <QApplication>
#include <QDateEdit>
#include <QTreeWidget>

#include <memory>
#include <string>

using namespace bench;

namespace {

std::string held(const platform::ui::FlexGrid& grid)
{
    return std::to_string(grid.Rows() - grid.FixedRows()) + " rows read" + (grid.hasMoreRows() ? ", more to read" : "");
}

// Shows the window, runs `list` (what the user does to see the list) and
// waits until it is painted; prints the figures.
template <class Window>
void open(const std::string& what, std::unique_ptr<Window> window, const std::function<void(Window&)>& list,
          const std::function<std::string(Window&)>& rows)
{
    const Opening o = MeasureOpening([&] {
        window->resize(1024, 700);
        window->show();
        QApplication::processEvents();
        if (list)
            list(*window);
        window->repaint();
        QApplication::processEvents();
    });
    PrintOpening(what + " (" + RunLabel() + ")", o, rows(*window));
    window->close();
}

// The rows of the window's longest grid (for a window whose grids are its own).
template <class Window>
std::function<std::string(Window&)> longestGrid()
{
    return [](Window& w) {
        const platform::ui::FlexGrid* longest = nullptr;
        for (const auto* grid : w.template findChildren<platform::ui::FlexGrid*>())
            if (!longest || grid->Rows() > longest->Rows())
                longest = grid;
        return longest ? held(*longest) : std::string("no grid");
    };
}

template <class Window>
std::function<std::string(Window&)> gridOf(platform::ui::FlexGrid* Window::*grid)
{
    return [grid](Window& w) { return held(*(w.*grid)); };
}

} // namespace

int main(int argc, char** argv)
{
    platform::ui::GuardedApplication app(argc, argv);
    shared::Values().cnSQL = &BenchDatabase();  // the schema upgrade comes before any timing
    // The viewers write the user's activity to the log as they open.
    auto& v = shared::Values();
    v.cnLog = v.cnSQL;
    v.strCurrentEmployeeCode =
        v.cnSQL->scalar(QStringLiteral("SELECT MIN(EmployeeID) FROM clinical_area.tbPT_UserRights")).toString();
    v.strDepartmentID = v.strDeptCode = QStringLiteral("PT");

    open<results::frmResultEntry>("Result Entry", std::make_unique<results::frmResultEntry>(), {},
                                  gridOf(&results::frmResultEntry::MSHFlexPTList));
    open<results::frmPTList>("PT patient list", std::make_unique<results::frmPTList>(), {},
                             gridOf(&results::frmPTList::MSHFlexPTList));
    open<results::frmSearchPatient>("result inquiry, every patient", std::make_unique<results::frmSearchPatient>(),
                                    [](results::frmSearchPatient& w) { w.cmdSearch_Click(); },
                                    gridOf(&results::frmSearchPatient::MSHFlexCash));
    open<results::frmListAlertGym>("gym alert list", std::make_unique<results::frmListAlertGym>(), {},
                                   gridOf(&results::frmListAlertGym::grdRequest));
    open<results::frmGym_Inquiry>("gym inquiry, every request", std::make_unique<results::frmGym_Inquiry>(),
                                  [](results::frmGym_Inquiry& w) { w.cmdSearch_Click(); },
                                  gridOf<results::ChecklistResultForm>(&results::ChecklistResultForm::grdUsers));
    open<results::frmPTModalities_Inquiry>(
        "modalities inquiry, every request", std::make_unique<results::frmPTModalities_Inquiry>(),
        [](results::frmPTModalities_Inquiry& w) { w.cmdSearch_Click(); },
        gridOf<results::ChecklistResultForm>(&results::ChecklistResultForm::grdUsers));
    open<results::frmSoftGoods_Inquiry>("soft goods inquiry, every request",
                                        std::make_unique<results::frmSoftGoods_Inquiry>(),
                                        [](results::frmSoftGoods_Inquiry& w) { w.cmdSearch_Click(); },
                                        gridOf<results::ChecklistResultForm>(&results::ChecklistResultForm::grdUsers));
    open<admin::frmUserLogs>("user logs, every login", std::make_unique<admin::frmUserLogs>(), {},
                             gridOf(&admin::frmUserLogs::gridLog));
    open<admin::frmTrails>(
        "audit trail, every date", std::make_unique<admin::frmTrails>(),
        [](admin::frmTrails& w) {
            w.dptStart->setDate(QDate(2000, 1, 1));
            w.cmdPrint_Click();
        },
        [](admin::frmTrails& w) { return std::to_string(w.ListView1->topLevelItemCount()) + " rows read"; });
    open<app::frmSearch>("patient list", std::make_unique<app::frmSearch>(), {}, gridOf(&app::frmSearch::MSHFlexList));
    open<cash::frmCashWalkIn>("cash charge list, in-patients",
                              std::make_unique<cash::frmCashWalkIn>(QStringLiteral("1"), QString()), {},
                              longestGrid<cash::frmCashWalkIn>());
    open<cash::frmAssessStatus>("assessment status list", std::make_unique<cash::frmAssessStatus>(), {},
                                longestGrid<cash::frmAssessStatus>());
    std::printf("program resident at the end: %s (peak of the run %s)\n", Megabytes(ResidentBytes()).c_str(),
                Megabytes(PeakResidentBytes()).c_str());
    return 0;
}
