#pragma once
// The login and current-user component: logs a user in with its own dialog
// (LoginDialog) and then gives the program the user's identity and the
// connection. One instance for the whole run; nothing changes after the
// login. The typed user ID names a user by the one rule of
// his/db/procedures/password/UserIds.h; the password is checked against the
// salted hashes of password.tbpasswordmain; a user must be active and work
// for the department PasswordDeptCode (password.tbPasswordDept).
#include <QString>
#include <memory>

class QWidget;

namespace his::db { class Connection; }
namespace his::db::demo { class DemoSecretsCheck; }

namespace his::components {

class CurrentUser {
public:
    enum class LoginResult {
        Accepted,
        NoUserID,        // nothing typed in the user ID
        WrongPassword,   // unknown user or wrong password: one answer for both
        Inactive,        // the password is right but the user is inactive
        OtherDepartment  // the password is right but the user is not of PasswordDeptCode
    };

    explicit CurrentUser(db::Connection& connection);
    ~CurrentUser();

    // The department (password.tbPasswordDept.DeptCode) whose users may log in.
    QString PasswordDeptCode;

    // Shows the login dialog; returns when it has closed.
    void ShowMain(QWidget* parent = nullptr);
    // The login dialog's check. Accepted: the user is logged in (Connected,
    // employeecode, the ID as stored, employeename) and the connection acts
    // for them. A refusal costs one verification of a stored hash, whether
    // the ID is a user's or nobody's.
    LoginResult LogIn(const QString& userId, const QString& password);

    // Whether the demo's public secrets still open the database to the user
    // just logged in (his/db/demo/DemoSecrets.h). The dialog begins the
    // check when it accepts a login, never for a refused one, on threads of
    // its own, so it delays neither the login nor what follows it;
    // WarnOfDemoSecrets, called once the main window is open, waits for what
    // remains and says which secrets still open it. Advice only: a check
    // that cannot be made is noted on stderr and the login stands.
    void BeginDemoSecretsCheck(const QString& typedPassword);
    void WarnOfDemoSecrets();

    bool Connected() const { return m_connected; }
    // The open connection; valid for the whole run.
    db::Connection* SQLConnection() const { return &m_connection; }
    const QString& employeecode() const { return m_employeeCode; }
    // Last name, a comma and a blank, first name, a blank, middle name.
    const QString& employeename() const { return m_employeeName; }

    // What the connection uses, for report log-on: the server (PostgreSQL
    // host, SQLite folder), the database, the user. The server password is
    // never known to the program (PostgreSQL password file or environment),
    // so serverpassword is always "".
    QString ServerName() const;
    QString Database() const;
    QString UserID() const;
    QString serverpassword() const { return {}; }

private:
    db::Connection& m_connection;
    bool m_connected = false;
    QString m_employeeCode;
    QString m_employeeName;
    std::unique_ptr<db::demo::DemoSecretsCheck> m_demoSecrets;
};

} // namespace his::components
