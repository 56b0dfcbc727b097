#include "his/db/setup/Installation.h"
#include "his/db/demo/DemoHospital.h"
#include "his/db/demo/DemoSecrets.h"
#include "his/db/procedures/build_file/BuildLog.h"
#include "his/db/procedures/clinical_area/Rights.h"
#include "his/db/procedures/clinical_area/UserAccess.h"
#include "his/db/procedures/clinical_area/UserRights.h"
#include "his/db/setup/Counters.h"

namespace his::db::setup {

namespace {

// Who the set-up's changes are logged under, and the department's code in
// the build-file log.
const QString kSetUp = QStringLiteral("SETUP");
const QString kDepartment = QStringLiteral("PT");

void refuseSecrets(const QString& password, const QString& accessCode)
{
    for (const QString& refusal : {SecretRefusal(password, QStringLiteral("password"), SecretKind::Password),
                                   SecretRefusal(accessCode, QStringLiteral("access code"), SecretKind::AccessCode)})
        if (!refusal.isEmpty())
            throw DbError(refusal);
}

} // namespace

QString SecretRefusal(const QString& secret, const QString& what, SecretKind kind)
{
    // Blanks alone (spaces, tabs) are as good as no secret.
    if (secret.trimmed().isEmpty())
        return QStringLiteral("The %1 is empty or blank.").arg(what);
    // Typed at the log-in with another case or a blank more, a public secret
    // is as good as given away.
    const demo::DemoOptions demo;
    for (const QString& known : {demo.loginPassword, demo.accessCode, demo.gatePassword})
        if (secret.trimmed().compare(known, Qt::CaseInsensitive) == 0)
            return QStringLiteral("The %1 is one of the demo's public secrets; choose another.").arg(what);
    if (kind == SecretKind::Password && secret.toUcs4().size() < kMinimumPasswordLength)
        return QStringLiteral("The %1 is shorter than %2 characters; choose a longer one.")
            .arg(what)
            .arg(kMinimumPasswordLength);
    return {};
}

QString NoUserOfTheDepartment(const QString& id)
{
    return QStringLiteral("No user of the department has the ID %1.").arg(id.trimmed());
}

void PrepareHospital(Connection& conn)
{
    conn.transaction([&] {
        if (demo::HoldsDemoHospital(conn))
            throw DbError(QStringLiteral(
                "This database holds the demo hospital, whose users and secrets are public: it is not set up for "
                "real use. Start from an empty one: a new PostgreSQL database (createdb --owner ROLE NAME) or an "
                "empty folder (sqlite:FOLDER), and run rehabmed-setup on it."));
        PutCountersInPlace(conn, CounterStarts{});
        if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_UserSettings")).toLongLong() == 0)
            for (int i = 0; i < clinical_area::ProgramRights().size(); ++i)
                conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserSettings (ItemID, Description, Status) "
                                         "VALUES (?, ?, 'A')"),
                          {QString::number(i + 1), clinical_area::ProgramRights()[i]});
        conn.exec(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (RowNo, ClientName) VALUES (1, '') "
                                 "ON CONFLICT DO NOTHING"));
    });
}

void SetHospitalDetails(Connection& conn, const HospitalDetails& details)
{
    if (!details.name.isNull() && details.name.trimmed().isEmpty())
        throw DbError(QStringLiteral("The hospital's name is empty."));
    if (details.name.trimmed().compare(demo::kDemoHospitalName, Qt::CaseInsensitive) == 0)
        throw DbError(QStringLiteral("That is the demo hospital's name; give the hospital's own."));
    conn.transaction([&] {
        PrepareHospital(conn);
        const auto set = [&](const char* column, const QString& value) {
            if (!value.isNull())
                conn.exec(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET %1 = ? WHERE RowNo = 1")
                              .arg(QLatin1String(column)),
                          {value.trimmed()});
        };
        set("Company", details.name);
        set("Address1", details.address);
        set("PhoneNum", details.phone);
    });
}

HospitalDetails ReadHospitalDetails(Connection& conn)
{
    const RowSet row = conn.query(
        QStringLiteral("SELECT Company, Address1, PhoneNum FROM patient_data.tbHospitalInfo ORDER BY RowNo LIMIT 1"));
    if (row.isEmpty())
        return {QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
    return {row.text(0, QStringLiteral("Company")), row.text(0, QStringLiteral("Address1")),
            row.text(0, QStringLiteral("PhoneNum"))};
}

void SetAdministrationPassword(Connection& conn, const QString& password, HashCost cost)
{
    if (const QString refusal = SecretRefusal(password, QStringLiteral("administration password"), SecretKind::Password);
        !refusal.isEmpty())
        throw DbError(refusal);
    const QString hash = HashSecret(password, cost);
    conn.transaction([&] {
        PrepareHospital(conn);
        conn.exec(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET OPDPasswordHash = ? WHERE RowNo = "
                                 "(SELECT MIN(RowNo) FROM patient_data.tbHospitalInfo)"),
                  {hash});
    });
}

void AddUser(Connection& conn, const NewUser& user, HashCost cost)
{
    const QString id = user.id.trimmed();
    if (id.isEmpty())
        throw DbError(QStringLiteral("The user needs an ID."));
    if (user.lastName.trimmed().isEmpty() || user.firstName.trimmed().isEmpty())
        throw DbError(QStringLiteral("The user needs a last and a first name."));
    refuseSecrets(user.password, user.accessCode);
    const QString passwordHash = HashSecret(user.password, cost);
    const QString accessCodeHash = HashSecret(user.accessCode, cost);
    conn.transaction([&] {
        PrepareHospital(conn);
        const RowSet taken =
            conn.query(QStringLiteral("SELECT employeeid FROM password.tbpasswordmain WHERE UPPER(employeeid) = ?"),
                       {id.toUpper()});
        if (!taken.isEmpty())
            throw DbError(QStringLiteral("The ID %1 is taken.").arg(taken.text(0, 0)));
        QStringList active;
        const RowSet catalogue = clinical_area::ActiveUserSettings(conn);
        for (int r = 0; r < catalogue.rowCount(); ++r)
            active << catalogue.text(r, QStringLiteral("ItemID")).trimmed();
        QStringList codes;
        for (const QString& code : user.rights)
            codes << code.trimmed();
        for (const QString& code : codes)
            if (!active.contains(code))
                throw DbError(QStringLiteral("There is no right %1; the rights are %2.")
                                  .arg(code, active.join(QStringLiteral(", "))));
        conn.exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, Middlename, "
                                 "Position, PasswordHash, AccessCodeHash, Status) VALUES (?, ?, ?, ?, ?, ?, ?, 'A')"),
                  {id, user.lastName.trimmed().toUpper(), user.firstName.trimmed().toUpper(),
                   user.middleName.trimmed().isEmpty() ? QVariant() : QVariant(user.middleName.trimmed().toUpper()),
                   user.position.trimmed().isEmpty() ? QVariant() : QVariant(user.position.trimmed().toUpper()),
                   passwordHash, accessCodeHash});
        conn.exec(QStringLiteral("INSERT INTO password.tbPasswordDept (employeeid, DeptCode) VALUES (?, ?)"),
                  {id, clinical_area::kRehabilitationPasswordDept});
        clinical_area::spPT_SaveUserRights(conn, id, clinical_area::SavedRightsText(codes), kSetUp);
        build_file::spBuild_LogUserUpdate(conn, kSetUp, kDepartment,
                                          QStringLiteral("SAVE/EDIT USER RIGHTS; EMPLOYEEID:") + id);
    });
}

void SetUserSecrets(Connection& conn, const QString& id, const QString& password, const QString& accessCode,
                    HashCost cost)
{
    refuseSecrets(password, accessCode);
    const QString passwordHash = HashSecret(password, cost);
    const QString accessCodeHash = HashSecret(accessCode, cost);
    const int changed = conn.transaction([&] {
        return conn.exec(QStringLiteral("UPDATE password.tbpasswordmain SET PasswordHash = ?, AccessCodeHash = ? "
                                        "WHERE employeeid = ? AND employeeid IN (SELECT employeeid FROM "
                                        "password.tbPasswordDept WHERE DeptCode = ?)"),
                         {passwordHash, accessCodeHash, id.trimmed(), clinical_area::kRehabilitationPasswordDept});
    });
    if (changed == 0)
        throw DbError(NoUserOfTheDepartment(id));
}

RowSet ListUsers(Connection& conn)
{
    return conn.query(
        QStringLiteral("SELECT m.employeeid AS ID, "
                       "TRIM(m.Lastname || ', ' || m.Firstname || ' ' || COALESCE(m.Middlename, '')) AS Name, "
                       "CASE WHEN m.Status = 'A' THEN 'active' ELSE 'disabled' END AS Status, "
                       "COALESCE(r.EmployeeRights, '') AS Rights "
                       "FROM password.tbpasswordmain m "
                       "JOIN password.tbPasswordDept d ON d.employeeid = m.employeeid AND d.DeptCode = ? "
                       "LEFT JOIN clinical_area.tbPT_UserRights r ON r.EmployeeID = m.employeeid "
                       "ORDER BY m.employeeid"),
        {clinical_area::kRehabilitationPasswordDept});
}

bool SetUserActive(Connection& conn, const QString& id, bool active)
{
    return conn.transaction([&] {
               return conn.exec(QStringLiteral("UPDATE password.tbpasswordmain SET Status = ? WHERE employeeid = ? "
                                               "AND employeeid IN (SELECT employeeid FROM password.tbPasswordDept "
                                               "WHERE DeptCode = ?)"),
                                {active ? QStringLiteral("A") : QStringLiteral("I"), id.trimmed(),
                                 clinical_area::kRehabilitationPasswordDept});
           })
           > 0;
}

} // namespace his::db::setup
