// What the main window asks the database while it is open: each poll of its
// timers (the request, free-typed and package questions are asked every 6 s,
// and every 200 ms as well while their button shows), and the rights read at
// every chart open and list load, each
// against the same statements run bare through the engine's own client. The
// plan of each poll's statement is printed.
#include "BenchSupport.h"

#include "app/MenuPolling.h"
#include "shared/rights/SavedUserRights.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>

using namespace bench;

namespace {

void poll(const char* what, const std::function<void()>& program, bool plan = true)
{
    program();  // as it runs at every tick after the first (the rights' working table filled)
    const auto seen = Capture(program);
    const long long rows = RunBare(seen);
    const Figure f = Compare(what, program, [&] { RunBare(seen); });
    Print(f, {0, 1}, std::to_string(seen.size()) + (seen.size() == 1 ? " statement, " : " statements, ") +
                         std::to_string(rows) + " rows");
    if (plan)
        for (const Statement& s : seen)
            PrintPlan(what, s);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    his::db::Connection& c = BenchDatabase();
    int sink = 0;
    poll("pending ward requests poll (6 s; 200 ms while shown)", [&] { sink += app::PendingCommunicationsWaiting(c); });
    poll("free-typed requests poll (6 s; 200 ms while shown)", [&] { sink += app::FreeTypedRequestsWaiting(c); });
    poll("package requests poll (6 s; 200 ms while shown)", [&] { sink += app::UnprintedPackagesWaiting(c); });
    poll("gym alert poll (200 ms)", [&] { sink += app::GymAlertsDue(c); });
    poll("discharge-notice poll (5 s)", [&] { sink += app::DischargeNoticesWaiting(c); });
    const QString employee = c.scalar(QStringLiteral("SELECT MIN(EmployeeID) FROM clinical_area.tbPT_UserRights")).toString();
    poll("saved rights read (chart open, list load)",
         [&] { sink += int(shared::LoadSavedUserRights(c, employee).size()); }, false);
    std::printf("(%d)\n", sink > -1 ? 0 : 1);
    return 0;
}
