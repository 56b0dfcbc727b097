/*
 * Looks up an employee code and returns the first matching row's Position, or an empty string when
 * no row matches.
 */
#include "his/db/procedures/password/Position.h"

namespace his::db::password {

QString GetPosition(Connection& conn, const QString& employeeId)
{
    const RowSet rows = conn.query(QStringLiteral("SELECT Position FROM password.tbpasswordmain WHERE employeeid = ?"),
                                   {employeeId.trimmed()});
    return rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("Position"));
}

} // namespace his::db::password
