/*
 * Lists one admission's or visit's PT progress entries under quoted column labels.
 */
#include "his/db/procedures/station/Progress.h"

namespace his::db::station {

RowSet sp_Get_RehabPtProgress(Connection& conn, const QString& idNum)
{
    // Entries that share a ProgressDate are put with the higher ProgressID first, which keeps
    // their order stable.
    return conn.query(
        QStringLiteral("SELECT ProgressDate AS %1, InitialEvaluation AS %2, Progress AS %3, Endorsement AS %4 "
                       "FROM clinical_area.tbPTProgress WHERE IdNum = ? "
                       "ORDER BY ProgressDate DESC, ProgressID DESC")
            .arg(Dialect::alias(QStringLiteral("PROGRESS DATE")), Dialect::alias(QStringLiteral("INITIAL EVALUATION")),
                 Dialect::alias(QStringLiteral("PROGRESS NOTES")), Dialect::alias(QStringLiteral("ENDORSEMENT"))),
        {idNum.trimmed()});
}

} // namespace his::db::station
