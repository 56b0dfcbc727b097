#include "his/db/procedures/clinical_area/Polling.h"
#include "his/db/procedures/clinical_area/DischargeNotices.h"

namespace his::db::clinical_area {

RowSet spPT_LoadDischargeNoticeCount(Connection& conn)
{
    // The newest notice of an admission decides: an older, cleared notice
    // does not hide a newer one, and an older uncleared one is not counted
    // once a newer notice was cleared.
    return conn.query(QStringLiteral(
        "SELECT COUNT(*) AS recCount "
        "FROM station.tbNurseDischargeNotice n "
        "JOIN patient_data.tbPatient p ON p.IdNum = n.IdNum "
        "WHERE p.DcrDate IS NULL AND n.PTClearDate IS NULL AND %1").arg(detail::NewestNotice(QStringLiteral("n"))));
}

RowSet spPT_AlertGym(Connection& conn)
{
    const QString today = conn.dialect().today();
    return conn.query(
        QStringLiteral(
            "SELECT g.HospNum, g.IdNum, "
            "TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || COALESCE(m.MiddleName, '')) "
            "AS %1, g.AlertDate AS %2, g.DueDate AS %3 "
            "FROM clinical_area.tbPT_Gym g "
            "LEFT JOIN patient_data.tbmaster m ON m.HospNum = g.HospNum "
            "WHERE g.AlertDate <= %4 AND g.DueDate >= %4 "
            "ORDER BY g.DueDate, g.RequestNum")
            .arg(Dialect::alias(QStringLiteral("Patient Name")), Dialect::alias(QStringLiteral("Alert Date")),
                 Dialect::alias(QStringLiteral("Due Date")), today));
}

} // namespace his::db::clinical_area
