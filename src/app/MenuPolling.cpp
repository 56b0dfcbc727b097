#include "app/MenuPolling.h"
#include "his/db/procedures/clinical_area/Polling.h"
#include "his/db/procedures/station/Polling.h"

#include <array>

namespace app {

int PendingCommunications(his::db::Connection& conn)
{
    const auto rows = his::db::station::sp_PTCommunication(conn);
    return rows.isEmpty() ? 0 : int(rows.integer(0, QStringLiteral("total")));
}

int PendingFreeTypedRequests(his::db::Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(IDNum) AS Total FROM station.tbNursePTRequestLink WHERE Status = 'P'"))
        .toInt();
}

int UnprintedPackageLines(his::db::Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) AS RecCount FROM station.tbNurseLogBook A "
                                      "WHERE COALESCE(A.Packageid, '') <> '' AND A.RevenueID = 'PT' "
                                      "AND A.RecordStatus = 'X' AND A.RequestPrintDate IS NULL"))
        .toInt();
}

bool GymAlertsDue(his::db::Connection& conn) { return !his::db::clinical_area::spPT_AlertGym(conn).isEmpty(); }

int DischargeNoticesWaiting(his::db::Connection& conn)
{
    const auto rows = his::db::clinical_area::spPT_LoadDischargeNoticeCount(conn);
    return rows.isEmpty() ? 0 : int(rows.integer(0, QStringLiteral("recCount")));
}

namespace {
// Steps 0..5; steps 6..11 run back the other way.
const std::array<QColor, 6> kRequestRamp = {QColor(255, 255, 192), QColor(255, 255, 128), QColor(255, 255, 0),
                                            QColor(192, 192, 0),   QColor(128, 128, 0),   QColor(64, 64, 0)};
const std::array<QColor, 6> kGymRamp = {QColor(255, 192, 192), QColor(255, 128, 128), QColor(255, 0, 0),
                                        QColor(192, 0, 0),     QColor(128, 0, 0),     QColor(64, 0, 0)};

int half(int step)
{
    step = ((step % 12) + 12) % 12;
    return step < 6 ? step : 11 - step;
}
} // namespace

QColor RequestRampColour(int step) { return kRequestRamp[size_t(half(step))]; }
QColor RequestRestColour() { return QColor(64, 64, 0); }
QColor GymRampColour(int step) { return kGymRamp[size_t(half(step))]; }

} // namespace app
