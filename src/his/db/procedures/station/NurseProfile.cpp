/*
 * Reads one nursing-profile row and copies its columns, by position, into a NurseProfile.
 */
#include "his/db/procedures/station/NurseProfile.h"

namespace his::db::station {

std::optional<NurseProfile> NurseProfileOf(Connection& conn, const QString& hospNum, const QString& idNum)
{
    const RowSet rs = conn.query(
        QStringLiteral("SELECT PH1, PH2, PH3, PH4, FH1, FH2, FH3, FH4, PSH1, PSH2, PSH3, briefhistory, PEskin, "
                       "PEheadneck, PEthorax, PEabdomen, PEextremeties, PElympnodes, PEgenitalia, PErectal, "
                       "PEneurological FROM station.tbNurseProfile WHERE Hospnum = ? AND IDNum = ?"),
        {hospNum.trimmed(), idNum.trimmed()});
    if (rs.isEmpty())
        return std::nullopt;
    NurseProfile p;
    // Columns are taken by index in SELECT order: PH1 to PH4 are 0 to 3, FH1 to FH4 are 4 to 7,
    // PSH1 to PSH3 are 8 to 10, briefhistory is 11 and the nine examination fields are 12 to 20.
    // The SELECT list and these loops must therefore change together.
    int col = 0;
    for (QString& v : p.PH)
        v = rs.text(0, col++);
    for (QString& v : p.FH)
        v = rs.text(0, col++);
    for (QString& v : p.PSH)
        v = rs.text(0, col++);
    for (QString* v : {&p.BriefHistory, &p.PEskin, &p.PEheadneck, &p.PEthorax, &p.PEabdomen, &p.PEextremeties,
                       &p.PElympnodes, &p.PEgenitalia, &p.PErectal, &p.PEneurological})
        *v = rs.text(0, col++);
    return p;
}

} // namespace his::db::station
