/*
 * Prepares and clears the shared program state that the result-window tests run on. SetUp points
 * the program's Values at the test connection, fills the department and company fields, attaches a
 * code search and a dialog script, logs employee "0001" in, and records the highest audit ID so
 * auditRemarks returns only rows written later. logIn closes any open login row of the employee
 * before writing a new one with the remarks "LogIn:", so logRemarks, which reads the newest open
 * row, returns only what was added after that prefix. TearDown releases the report, script,
 * values, search and user before the database is torn down.
 */
#include "results_support.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"
#include "shared/report/ReportService.h"

#include <QDateTime>

namespace results_test {

using shared::Values;

void ResultsDb::SetUp()
{
    testkit::DbTest::SetUp();
    // Resetting both globals keeps state from an earlier test out of this one.
    shared::ResetValues();
    shared::ResetRehabilitation();
    auto& v = Values();
    v.cnSQL = &conn();
    // Log writes go to the same test connection, so logRemarks can read them back.
    v.cnLog = &conn();
    v.strDeptCode = QStringLiteral("PT");
    v.strDeptName = QStringLiteral("Rehabilitation Medicine");
    v.strCompanyName = QStringLiteral("Demo General Hospital");
    v.strCompanyAddress = QStringLiteral("1 Demo Avenue, Demo City");
    search = std::make_unique<his::components::CodeSearch>(&conn());
    v.objCodeSearch = search.get();
    script = std::make_unique<platform::ui::DialogScript>();
    logIn(QStringLiteral("0001"));
    // COALESCE gives 0 on an empty audit table, so every audit row written later counts.
    m_lastAudit = conn().scalar(QStringLiteral("SELECT COALESCE(MAX(AuditID), 0) FROM clinical_area.tbPT_AuditTrail"))
                      .toLongLong();
}

void ResultsDb::TearDown()
{
    shared::ReleaseReport();
    script.reset();
    // Values is reset before search and user are released, so it no longer points at them when
    // they go.
    shared::ResetValues();
    shared::ResetRehabilitation();
    search.reset();
    user.reset();
    testkit::DbTest::TearDown();
}

void ResultsDb::logIn(const QString& code)
{
    employee = code;
    user = std::make_unique<his::components::CurrentUser>(conn());
    user->PasswordDeptCode = QStringLiteral("24");
    // A refused login is a non-fatal failure: the rest of the setup still runs.
    if (user->LogIn(code, testkit::TestDatabase::demoOptions().loginPassword)
        != his::components::CurrentUser::LoginResult::Accepted)
        ADD_FAILURE() << "cannot log " << code.toStdString() << " in";
    Values().objCurrentUser = user.get();
    Values().strCurrentEmployeeCode = code;
    // Setting LogOutDate to LoginDate closes the employee's open rows, so the row written next is
    // the only open one.
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserLogin SET LogOutDate = LoginDate "
                               "WHERE EmployeeID = ? AND LogOutDate IS NULL"),
                {code});
    his::db::clinical_area::SP_PT_UserLogin(conn(), QStringLiteral("TEST"), code, QStringLiteral("LogIn:"),
                                            QDateTime::currentDateTime(), QString());
}

QString ResultsDb::logRemarks()
{
    const QString remarks = conn()
                                .scalar(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_UserLogin WHERE EmployeeID = ? "
                                                       "AND LogOutDate IS NULL ORDER BY logsequence DESC LIMIT 1"),
                                        {employee})
                                .toString();
    // Drops the "LogIn:" prefix, e.g. "LogIn:Click Save; " gives "Click Save; ".
    return remarks.mid(QStringLiteral("LogIn:").size());
}

QStringList ResultsDb::auditRemarks()
{
    // Only rows after the ID recorded in SetUp, oldest first.
    const auto rows = conn().query(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_AuditTrail WHERE AuditID > ? "
                                                  "ORDER BY AuditID"),
                                   {m_lastAudit});
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.text(r, 0);
    return out;
}

} // namespace results_test
