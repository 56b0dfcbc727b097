/*
 * Reads the administration gate's site name and password hash from the first hospital settings row
 * and checks typed text against them. The hash check itself is VerifyGatePassword's, which is
 * given the site name as well.
 */
#include "shared/validation/HospitalGate.h"
#include "his/db/Connection.h"
#include "his/db/PasswordHash.h"
#include "shared/ProgramValues.h"

namespace shared {

std::optional<HospitalGate> ReadHospitalGate()
{
    his::db::Connection* conn = Values().cnSQL;
    if (!conn)
        throw his::db::DbError(QStringLiteral("The program is not logged in to the database."));
    const auto rs = conn->query(QStringLiteral(
        "SELECT ClientName, OPDPasswordHash FROM patient_data.tbHospitalInfo ORDER BY RowNo LIMIT 1"));
    if (rs.isEmpty())
        return std::nullopt;
    HospitalGate gate;
    if (!rs.isNull(0, QStringLiteral("ClientName")))
        gate.clientName = rs.text(0, QStringLiteral("ClientName"));
    gate.passwordHash = rs.text(0, QStringLiteral("OPDPasswordHash"));
    return gate;
}

bool AcceptsPassword(const HospitalGate& gate, const QString& typed)
{
    return his::db::VerifyGatePassword(gate.passwordHash, gate.clientName, typed);
}

bool AcceptsSiteAndPassword(const HospitalGate& gate, const QString& typed)
{
    // E.g. site "ABC" and typed "ABCsecret" check "secret". A Null site name or a different prefix
    // refuses without consulting the hash.
    if (!gate.clientName || !typed.startsWith(*gate.clientName, Qt::CaseSensitive))
        return false;
    return AcceptsPassword(gate, typed.mid(gate.clientName->size()));
}

} // namespace shared
