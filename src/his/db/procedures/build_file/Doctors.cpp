/*
 * One private lookup serves all three public doctor reads, which differ only in whether inactive
 * doctors count and whether the row is read through ReadForCheck or a plain query. A blank code
 * returns nullopt without querying.
 */
#include "his/db/procedures/build_file/Doctors.h"
#include "his/db/SaveChecks.h"

namespace his::db::build_file {

namespace {

enum class Read { Plain, ForSave };

std::optional<DoctorName> doctorOf(Connection& conn, const QString& code, bool activeOnly, Read how = Read::Plain)
{
    const QString typed = code.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    const auto read = [&](const QString& sql, const QVariantList& values) {
        return how == Read::ForSave ? ReadForCheck(conn, sql, values) : conn.query(sql, values);
    };
    // The typed code is upper-cased and compared with UPPER(DoctorID), so case is ignored. ORDER
    // BY with LIMIT 1 keeps only the lowest DoctorID when several codes differ only by case.
    const RowSet rows = read(QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName FROM build_file.tbCoDoctor "
                                                  "WHERE ")
                                       + (activeOnly ? QStringLiteral("Status = 'A' AND ") : QString())
                                       + QStringLiteral("UPPER(DoctorID) = ? ORDER BY DoctorID LIMIT 1"),
                                   {typed.toUpper()});
    // No match, or an inactive doctor when activeOnly is set, yields nullopt.
    if (rows.isEmpty())
        return std::nullopt;
    return DoctorName{rows.text(0, QStringLiteral("DoctorID")), rows.text(0, QStringLiteral("LastName")),
                      rows.text(0, QStringLiteral("FirstName")), rows.text(0, QStringLiteral("MiddleName"))};
}

} // namespace

std::optional<DoctorName> ActiveDoctor(Connection& conn, const QString& code) { return doctorOf(conn, code, true); }

std::optional<DoctorName> DoctorOfCode(Connection& conn, const QString& code) { return doctorOf(conn, code, false); }

std::optional<DoctorName> DoctorOfCodeForSave(Connection& conn, const QString& code)
{
    return doctorOf(conn, code, false, Read::ForSave);
}

} // namespace his::db::build_file
