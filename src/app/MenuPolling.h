#pragma once
// What the main window's timers count, and the colours its buttons blink in.
#include "his/db/Connection.h"

#include <QColor>

namespace app {

// Pending ward requests to the department (the rule of sp_PTCommunication).
int PendingCommunications(his::db::Connection& conn);
// Free-typed requests waiting ("P").
int PendingFreeTypedRequests(his::db::Connection& conn);
// Package lines of the department processed but whose slip is not printed.
int UnprintedPackageLines(his::db::Connection& conn);
// Gym sheets whose alert is due today.
bool GymAlertsDue(his::db::Connection& conn);
// Admissions whose newest discharge notice waits for the department.
int DischargeNoticesWaiting(his::db::Connection& conn);

// The ramp of the request buttons (steps 0 to 11) and their resting colour.
QColor RequestRampColour(int step);
QColor RequestRestColour();
// The ramp of the gym button (steps 0 to 11).
QColor GymRampColour(int step);

} // namespace app
