/*
 * LogIn maps the typed ID to the stored one, then reads the user's hash, status and department
 * membership in one query. It verifies the password before status and department are looked at, so
 * those answers are given only to someone with the right password. On success it fills the
 * employee fields and hands the employee code to the connection; ShowMain runs the LoginDialog
 * that calls it. The demo-secrets check is begun only after a login and consumed at most once by
 * WarnOfDemoSecrets.
 */
#include "his/components/CurrentUser.h"
#include "his/components/LoginDialog.h"
#include "his/db/Connection.h"
#include "his/db/PasswordHash.h"
#include "his/db/demo/DemoSecrets.h"
#include "his/db/procedures/password/UserIds.h"
#include "platform/ui/MsgBox.h"

#include <QDebug>

namespace his::components {

CurrentUser::CurrentUser(db::Connection& connection) : m_connection(connection) {}

CurrentUser::~CurrentUser() = default;

void CurrentUser::ShowMain(QWidget* parent)
{
    // After a successful login the dialog is never shown again.
    if (m_connected)
        return;  // one login per run
    LoginDialog dialog(*this, parent);
    platform::ui::showModal(dialog);
}

CurrentUser::LoginResult CurrentUser::LogIn(const QString& userId, const QString& password)
{
    // Once logged in, any later call is Accepted without looking at its arguments.
    if (m_connected)
        return LoginResult::Accepted;
    const QString id = userId.trimmed();
    if (id.isEmpty())
        return LoginResult::NoUserID;
    const QString stored = db::password::StoredUserId(m_connection, id);
    // An ID with no stored match gets an empty RowSet, so found below is false without a query.
    const auto rs = stored.isEmpty()
                        ? db::RowSet()
                        : m_connection.query(
                              QStringLiteral("SELECT m.employeeid, m.Lastname, m.Firstname, m.Middlename, "
                                             "m.PasswordHash, m.Status, (SELECT COUNT(*) FROM password.tbPasswordDept "
                                             "d WHERE d.employeeid = m.employeeid AND d.DeptCode = ?) AS InDept "
                                             "FROM password.tbpasswordmain m WHERE m.employeeid = ?"),
                              {PasswordDeptCode.trimmed(), stored});
    // An unknown user, or one without a usable hash, spends the time of a
    // check too, so the answer's time does not tell which IDs exist.
    const bool found = rs.rowCount() == 1 && !rs.isNull(0, QStringLiteral("PasswordHash"));
    // When no usable hash was found, std::nullopt still goes through the verification, so the
    // refusal takes the time of a real check.
    if (!db::VerifyStoredSecret(found ? std::optional(rs.text(0, QStringLiteral("PasswordHash"))) : std::nullopt,
                                password))
        return LoginResult::WrongPassword;
    // Only a status that is exactly "A" after trimming counts as active.
    if (rs.text(0, QStringLiteral("Status")).trimmed() != QLatin1String("A"))
        return LoginResult::Inactive;
    // InDept counts the user's rows in password.tbPasswordDept for the trimmed PasswordDeptCode;
    // zero means another department.
    if (rs.integer(0, QStringLiteral("InDept")) == 0)
        return LoginResult::OtherDepartment;

    m_employeeCode = rs.text(0, QStringLiteral("employeeid")).trimmed();
    // Parts are trimmed one by one, and the whole is trimmed again so an empty middle name leaves
    // no trailing blank: "Cruz", "Ana", "" gives "Cruz, Ana".
    m_employeeName = rs.text(0, QStringLiteral("Lastname")).trimmed() + QStringLiteral(", ")
                     + rs.text(0, QStringLiteral("Firstname")).trimmed() + u' '
                     + rs.text(0, QStringLiteral("Middlename")).trimmed();
    m_employeeName = m_employeeName.trimmed();
    m_connection.setEmployeeCode(m_employeeCode);
    m_connected = true;
    return LoginResult::Accepted;
}

void CurrentUser::BeginDemoSecretsCheck(const QString& typedPassword)
{
    // Nothing is checked before a login has been accepted.
    if (!m_connected)
        return;
    try {
        // If construction throws, the failure is logged and m_demoSecrets stays empty, so
        // WarnOfDemoSecrets does nothing.
        m_demoSecrets = std::make_unique<db::demo::DemoSecretsCheck>(m_connection, m_employeeCode, typedPassword);
    } catch (const db::DbError& e) {
        qWarning().noquote() << QStringLiteral("The demo's secrets were not checked: %1").arg(e.message());
    }
}

void CurrentUser::WarnOfDemoSecrets()
{
    if (!m_demoSecrets)
        return;
    // Moving the check out empties the member, so a second call returns at once and the check is
    // destroyed when this call ends.
    const std::unique_ptr<db::demo::DemoSecretsCheck> check = std::move(m_demoSecrets);
    QStringList accepted;
    try {
        accepted = check->accepted();
    } catch (const db::DbError& e) {
        qWarning().noquote() << QStringLiteral("The demo's secrets were not checked: %1").arg(e.message());
        return;
    }
    // It comes over the main window, long after the login closed: under the
    // program's title (the application's name), not the login's.
    if (!accepted.isEmpty())
        platform::ui::MsgBox(db::demo::DemoSecretsWarning(accepted), platform::ui::MsgBoxStyle::Exclamation);
}

QString CurrentUser::ServerName() const
{
    const auto& s = m_connection.setting();
    // For SQLite the folder stands as the server; otherwise an empty host is reported as
    // "localhost".
    if (s.engine == dbsetting::Engine::SQLite)
        return s.folder;
    return s.host.isEmpty() ? QStringLiteral("localhost") : s.host;
}

QString CurrentUser::Database() const
{
    const auto& s = m_connection.setting();
    // A SQLite connection always reports the fixed name "clinical_area"; other engines report the
    // configured database.
    return s.engine == dbsetting::Engine::SQLite ? QStringLiteral("clinical_area") : s.database;
}

QString CurrentUser::UserID() const { return m_connection.setting().user; }

} // namespace his::components
