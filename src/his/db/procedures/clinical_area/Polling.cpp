#include "his/db/procedures/clinical_area/Polling.h"
#include "his/db/procedures/clinical_area/DischargeNotices.h"

namespace his::db::clinical_area {

namespace {

// Uncleared notices `n` that are their admission's newest notice, of an
// admission not discharged. The search starts from the uncleared notices
// (a partial index holds only them), so it does not grow with the years of
// cleared ones.
QString waitingNotices()
{
    return QStringLiteral("FROM station.tbNurseDischargeNotice n WHERE n.PTClearDate IS NULL AND ") +
           detail::NewestNotice(QStringLiteral("n")) +
           QStringLiteral(" AND EXISTS (SELECT 1 FROM patient_data.tbPatient p WHERE p.IdNum = n.IdNum AND p.DcrDate IS NULL)");
}

QString gymDue(const Dialect& d)
{
    return QStringLiteral("g.AlertDate <= %1 AND g.DueDate >= %1").arg(d.today());
}

} // namespace

RowSet spPT_LoadDischargeNoticeCount(Connection& conn)
{
    // The newest notice of an admission decides: an older, cleared notice
    // does not hide a newer one, and an older uncleared one is not counted
    // once a newer notice was cleared.
    return conn.query(QStringLiteral("SELECT COUNT(*) AS recCount ") + waitingNotices());
}

bool DischargeNoticeWaiting(Connection& conn)
{
    return !conn.query(QStringLiteral("SELECT 1 ") + waitingNotices() + QStringLiteral(" LIMIT 1")).isEmpty();
}

ListStatement GymAlerts(const Connection& conn)
{
    ListStatement list;
    list.columns =
        QStringLiteral("g.HospNum, g.IdNum, "
                       "TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || "
                       "COALESCE(m.MiddleName, '')) AS %1, g.AlertDate AS %2, g.DueDate AS %3")
            .arg(Dialect::alias(QStringLiteral("Patient Name")), Dialect::alias(QStringLiteral("Alert Date")),
                 Dialect::alias(QStringLiteral("Due Date")));
    list.from = QStringLiteral("FROM clinical_area.tbPT_Gym g LEFT JOIN patient_data.tbmaster m ON m.HospNum = g.HospNum");
    list.where = {gymDue(conn.dialect())};
    list.order = {{QStringLiteral("g.DueDate")}, {QStringLiteral("g.RequestNum")}};
    return list;
}

RowSet spPT_AlertGym(Connection& conn) { return ReadWhole(conn, GymAlerts(conn)); }

bool GymAlertDue(Connection& conn)
{
    return !conn.query(QStringLiteral("SELECT 1 FROM clinical_area.tbPT_Gym g WHERE %1 LIMIT 1").arg(gymDue(conn.dialect())))
                .isEmpty();
}

} // namespace his::db::clinical_area
