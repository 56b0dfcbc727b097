#include "his/db/procedures/build_file/Doctors.h"

namespace his::db::build_file {

namespace {

std::optional<DoctorName> doctorOf(Connection& conn, const QString& code, bool activeOnly)
{
    const QString typed = code.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    const RowSet rows = conn.query(QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName FROM build_file.tbCoDoctor "
                                                  "WHERE ")
                                       + (activeOnly ? QStringLiteral("Status = 'A' AND ") : QString())
                                       + QStringLiteral("UPPER(DoctorID) = ? ORDER BY DoctorID LIMIT 1"),
                                   {typed.toUpper()});
    if (rows.isEmpty())
        return std::nullopt;
    return DoctorName{rows.text(0, QStringLiteral("DoctorID")), rows.text(0, QStringLiteral("LastName")),
                      rows.text(0, QStringLiteral("FirstName")), rows.text(0, QStringLiteral("MiddleName"))};
}

} // namespace

std::optional<DoctorName> ActiveDoctor(Connection& conn, const QString& code) { return doctorOf(conn, code, true); }

std::optional<DoctorName> DoctorOfCode(Connection& conn, const QString& code) { return doctorOf(conn, code, false); }

} // namespace his::db::build_file
