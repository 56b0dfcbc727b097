#include "his/db/demo/DemoSecrets.h"
#include "his/db/PasswordHash.h"
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoHospital.h"

#include <future>

namespace his::db::demo {

bool HoldsDemoHospital(Connection& conn)
{
    if (conn.scalar(QStringLiteral("SELECT Company FROM patient_data.tbHospitalInfo ORDER BY RowNo LIMIT 1")).toString()
        == kDemoHospitalName)
        return true;
    for (const detail::Employee& e : detail::DemoEmployees())
        if (!conn.query(QStringLiteral("SELECT 1 FROM password.tbpasswordmain WHERE employeeid = ? AND Lastname = ? "
                                       "AND Firstname = ?"),
                        {e.id, e.last, e.first})
                 .isEmpty())
            return true;
    return false;
}

QStringList DemoSecretsStillAccepted(Connection& conn, const QString& employeeId, const QString& typedPassword)
{
    const DemoOptions demo;
    const RowSet user = conn.query(
        QStringLiteral("SELECT AccessCodeHash FROM password.tbpasswordmain WHERE employeeid = ?"), {employeeId});
    const RowSet gate = conn.query(
        QStringLiteral("SELECT ClientName, OPDPasswordHash FROM patient_data.tbHospitalInfo ORDER BY RowNo LIMIT 1"));
    const QString accessCodeHash = user.isEmpty() ? QString() : user.text(0, QStringLiteral("AccessCodeHash"));
    const QString gateHash = gate.isEmpty() ? QString() : gate.text(0, QStringLiteral("OPDPasswordHash"));
    std::optional<QString> site;
    if (!gate.isEmpty() && !gate.isNull(0, QStringLiteral("ClientName")))
        site = gate.text(0, QStringLiteral("ClientName"));
    auto accessCode = std::async(std::launch::async, [&] { return VerifySecret(accessCodeHash, demo.accessCode); });
    auto gatePassword =
        std::async(std::launch::async, [&] { return VerifyGatePassword(gateHash, site, demo.gatePassword); });
    QStringList accepted;
    if (typedPassword == demo.loginPassword)
        accepted << QStringLiteral("your password");
    if (accessCode.get())
        accepted << QStringLiteral("your access code");
    if (gatePassword.get())
        accepted << QStringLiteral("the administration password");
    return accepted;
}

QString DemoSecretsWarning(const QStringList& accepted)
{
    QString list = accepted.join(QStringLiteral(", "));
    if (accepted.size() > 1)
        list = accepted.mid(0, accepted.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + accepted.last();
    if (!list.isEmpty())
        list[0] = list[0].toUpper();
    return QStringLiteral("%1 %2 still the demo's, which anybody may read in the demo's instructions: this database "
                          "is open to them. Keep patients' data out of it. A department's database is set up from an "
                          "empty one with rehabmed-setup, which also gives a user new secrets; a demo database is "
                          "never put to real use.")
        .arg(list, accepted.size() > 1 ? QStringLiteral("are") : QStringLiteral("is"));
}

} // namespace his::db::demo
