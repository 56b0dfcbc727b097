#include "shared/validation/HospitalGate.h"
#include "his/db/Connection.h"
#include "his/db/PasswordHash.h"
#include "shared/ProgramValues.h"

namespace shared {

std::optional<QString> HospitalGateHash()
{
    his::db::Connection* conn = Values().cnSQL;
    if (!conn)
        throw his::db::DbError(QStringLiteral("The program is not logged in to the database."));
    const auto rs = conn->query(
        QStringLiteral("SELECT OPDPasswordHash FROM patient_data.tbHospitalInfo ORDER BY RowNo LIMIT 1"));
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(0, QStringLiteral("OPDPasswordHash"));
}

bool MatchesHospitalGate(const QString& hash, const QString& typed)
{
    return !hash.isEmpty() && his::db::VerifySecret(hash, typed);
}

} // namespace shared
