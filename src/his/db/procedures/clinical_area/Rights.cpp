#include "his/db/procedures/clinical_area/Rights.h"

namespace his::db::clinical_area {

RowSet spPT_GetSavedUserRights(Connection& conn, const QString& employeeID)
{
    const QString code = employeeID.trimmed();
    conn.transaction([&] {
        const RowSet saved = conn.query(
            QStringLiteral("SELECT EmployeeRights FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ?")
                + conn.dialect().forUpdate(),
            {code});
        conn.exec(QStringLiteral("DELETE FROM clinical_area.tbPT_DumpUserRights WHERE EmployeeID = ?"), {code});
        if (saved.isEmpty())
            return;
        QStringList written;
        auto insert = conn.prepare(
            QStringLiteral("INSERT INTO clinical_area.tbPT_DumpUserRights (EmployeeID, RightsID) VALUES (?, ?)"));
        const QStringList parts = saved.text(0, QStringLiteral("EmployeeRights")).split(u'|');
        for (const QString& part : parts) {
            const QString right = part.trimmed();
            // A right code has one or two characters (the catalogue stops at 99).
            if (right.isEmpty() || right.size() > 2 || written.contains(right))
                continue;
            insert.exec({code, right});
            written << right;
        }
    });
    return {};
}

} // namespace his::db::clinical_area
