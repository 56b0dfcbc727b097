/*
 * Gives the main window's timers five yes/no checks, each passed straight on to a station or
 * clinical_area polling procedure. It also gives two colour ramps that a blink counter walks
 * forward and back over a twelve-step cycle.
 */
#include "app/MenuPolling.h"
#include "his/db/procedures/clinical_area/Polling.h"
#include "his/db/procedures/station/Polling.h"

#include <array>

namespace app {

bool PendingCommunicationsWaiting(his::db::Connection& conn) { return his::db::station::PTCommunicationWaiting(conn); }
bool FreeTypedRequestsWaiting(his::db::Connection& conn) { return his::db::station::FreeTypedRequestWaiting(conn); }
bool UnprintedPackagesWaiting(his::db::Connection& conn) { return his::db::station::UnprintedPackageWaiting(conn); }
bool GymAlertsDue(his::db::Connection& conn) { return his::db::clinical_area::GymAlertDue(conn); }
bool DischargeNoticesWaiting(his::db::Connection& conn) { return his::db::clinical_area::DischargeNoticeWaiting(conn); }

namespace {
// Steps 0..5; steps 6..11 run back the other way.
const std::array<QColor, 6> kRequestRamp = {QColor(255, 255, 192), QColor(255, 255, 128), QColor(255, 255, 0),
                                            QColor(192, 192, 0),   QColor(128, 128, 0),   QColor(64, 64, 0)};
const std::array<QColor, 6> kGymRamp = {QColor(255, 192, 192), QColor(255, 128, 128), QColor(255, 0, 0),
                                        QColor(192, 0, 0),     QColor(128, 0, 0),     QColor(64, 0, 0)};

// Folds any step, negative ones included, into 0..11, then mirrors 6..11 onto 5..0. Step 7 gives
// 4, -1 gives 0, and 13 gives 1, so the index always fits the six-entry arrays.
int half(int step)
{
    step = ((step % 12) + 12) % 12;
    return step < 6 ? step : 11 - step;
}
} // namespace

QColor RequestRampColour(int step) { return kRequestRamp[size_t(half(step))]; }
// The resting colour is the same as the request ramp's darkest step.
QColor RequestRestColour() { return QColor(64, 64, 0); }
QColor GymRampColour(int step) { return kGymRamp[size_t(half(step))]; }

} // namespace app
