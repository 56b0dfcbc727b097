#pragma once
// What the main window's timers count, and the colours its buttons blink in.
#include "his/db/Connection.h"

#include <QColor>

namespace app {

// What the timers show, each asked as "is there one", the query stopping at
// the first: a pending ward request to the department (the rule of
// sp_PTCommunication), a free-typed request waiting ("P"), a package line
// processed but whose slip is not printed, a gym sheet whose alert is due
// today, an admission whose newest discharge notice waits for the department.
bool PendingCommunicationsWaiting(his::db::Connection& conn);
bool FreeTypedRequestsWaiting(his::db::Connection& conn);
bool UnprintedPackagesWaiting(his::db::Connection& conn);
bool GymAlertsDue(his::db::Connection& conn);
bool DischargeNoticesWaiting(his::db::Connection& conn);

// The ramp of the request buttons (steps 0 to 11) and their resting colour.
QColor RequestRampColour(int step);
QColor RequestRestColour();
// The ramp of the gym button (steps 0 to 11).
QColor GymRampColour(int step);

} // namespace app
