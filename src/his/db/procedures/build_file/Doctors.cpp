#include "his/db/procedures/build_file/Doctors.h"

namespace his::db::build_file {

std::optional<DoctorName> ActiveDoctor(Connection& conn, const QString& code)
{
    const QString typed = code.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    const RowSet rows = conn.query(QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName FROM build_file.tbCoDoctor "
                                                  "WHERE Status = 'A' AND UPPER(DoctorID) = ? ORDER BY DoctorID LIMIT 1"),
                                   {typed.toUpper()});
    if (rows.isEmpty())
        return std::nullopt;
    return DoctorName{rows.text(0, QStringLiteral("DoctorID")), rows.text(0, QStringLiteral("LastName")),
                      rows.text(0, QStringLiteral("FirstName")), rows.text(0, QStringLiteral("MiddleName"))};
}

} // namespace his::db::build_file
