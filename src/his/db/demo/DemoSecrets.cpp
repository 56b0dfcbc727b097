#include "his/db/demo/DemoSecrets.h"
#include "his/db/PasswordHash.h"
#include "his/db/Schema.h"
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoHospital.h"

#include <QSet>
#include <future>
#include <optional>

namespace his::db::demo {

namespace {

// The administration gates' stored password.
struct StoredGate {
    QString hash;
    std::optional<QString> site;
    bool opensWith(const QString& password) const { return VerifyGatePassword(hash, site, password); }
};

StoredGate storedGate(Connection& conn)
{
    const RowSet gate = conn.query(
        QStringLiteral("SELECT ClientName, OPDPasswordHash FROM patient_data.tbHospitalInfo ORDER BY RowNo LIMIT 1"));
    StoredGate out;
    if (gate.isEmpty())
        return out;
    out.hash = gate.text(0, QStringLiteral("OPDPasswordHash"));
    if (!gate.isNull(0, QStringLiteral("ClientName")))
        out.site = gate.text(0, QStringLiteral("ClientName"));
    return out;
}

// A demo built before the demo builder wrote its mark is still opened by the
// demo's public secrets: the administration password, or the password or
// access code of a user the demo made. Each verification is slow by design,
// so only the users with the demo's IDs are tried (a user of that ID with
// secrets of their own is no demo), each stored hash once (the demo gives all
// its users one hash of each secret), and the first that opens ends the search.
bool OpenedByDemoSecrets(Connection& conn)
{
    const DemoOptions demo;
    if (storedGate(conn).opensWith(demo.gatePassword))
        return true;
    QSet<QString> tried;
    for (const detail::Employee& e : detail::DemoEmployees()) {
        const RowSet user = conn.query(
            QStringLiteral("SELECT PasswordHash, AccessCodeHash FROM password.tbpasswordmain WHERE employeeid = ?"), {e.id});
        if (user.isEmpty())
            continue;
        const std::pair<const char*, QString> secrets[] = {{"PasswordHash", demo.loginPassword},
                                                           {"AccessCodeHash", demo.accessCode}};
        for (const auto& [column, secret] : secrets) {
            const QString hash = user.text(0, QLatin1String(column));
            if (hash.isEmpty() || tried.contains(hash))
                continue;
            tried.insert(hash);
            if (VerifySecret(hash, secret))
                return true;
        }
    }
    return false;
}

} // namespace

bool HoldsDemoHospital(Connection& conn)
{
    // A database of a schema older than the mark is read as it is.
    if (TableExists(conn, QStringLiteral("clinical_area"), QStringLiteral("tbDemoHospital"))
        && !conn.query(QStringLiteral("SELECT 1 FROM clinical_area.tbDemoHospital")).isEmpty())
        return true;
    return OpenedByDemoSecrets(conn);
}

DemoSecretsCheck::DemoSecretsCheck(Connection& conn, const QString& employeeId, const QString& typedPassword)
    : m_password(typedPassword == DemoOptions().loginPassword)
{
    const RowSet user = conn.query(
        QStringLiteral("SELECT AccessCodeHash FROM password.tbpasswordmain WHERE employeeid = ?"), {employeeId});
    const QString accessCodeHash = user.isEmpty() ? QString() : user.text(0, QStringLiteral("AccessCodeHash"));
    const DemoOptions demo;
    m_accessCode = std::async(std::launch::async,
                              [accessCodeHash, code = demo.accessCode] { return VerifySecret(accessCodeHash, code); });
    m_gatePassword = std::async(std::launch::async, [gate = storedGate(conn), password = demo.gatePassword] {
        return gate.opensWith(password);
    });
}

QStringList DemoSecretsCheck::accepted()
{
    QStringList accepted;
    if (m_password)
        accepted << QStringLiteral("your password");
    if (m_accessCode.get())
        accepted << QStringLiteral("your access code");
    if (m_gatePassword.get())
        accepted << QStringLiteral("the administration password");
    return accepted;
}

QStringList DemoSecretsStillAccepted(Connection& conn, const QString& employeeId, const QString& typedPassword)
{
    return DemoSecretsCheck(conn, employeeId, typedPassword).accepted();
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
