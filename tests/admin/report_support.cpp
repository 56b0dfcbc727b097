/*
 * Helpers behind the report tests. CountedSum works out an expected department total straight from
 * the ledger and the paid cash assessments. RecordingCalls stores each report call as a Call
 * instead of carrying it out, and PickDates and CancelDates answer the report-date prompt.
 * ReportDb's SetUp fills the program values, logs the user in and registers the handlers before
 * any test runs. Its TearDown undoes these steps in the reverse order.
 */
#include "report_support.h"

#include "admin/ReportHandlers.h"
#include "his/db/demo/DemoCases.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "shared/report/frmReport.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QPushButton>

namespace reports_test {

his::db::Money CountedSum(his::db::Connection& conn, const QDate& from, const QDate& to, const QString& condition)
{
    // Both sources are brought to the same six columns, so `condition` can be applied to either
    // one; cash lines get a NULL ReversalOf. The upper bound is the day after `to` and is
    // exclusive, so from = to = 5 Mar covers all of 5 Mar up to, but not including, 6 Mar 00:00.
    // `condition` is pasted into the SQL as raw text.
    return his::db::Money::fromUnits(
        conn.scalar(QStringLiteral("SELECT %1 FROM (SELECT PostingDept, RevenueID, PatientType, TransDate, Amount, ReversalOf "
                                   "FROM billing.tbBillCharges UNION ALL SELECT DeptCode, RevenueID, CASE WHEN IdNum IN "
                                   "(SELECT IdNum FROM patient_data.tbPatient) THEN 'I' ELSE 'O' END, TransDate, Amount, NULL "
                                   "FROM billing.tbcashassessment WHERE COALESCE(ORNumber, '') <> '' AND RevokedAt IS NULL) S "
                                   "WHERE PostingDept = 'PT' AND TransDate >= ? AND TransDate < ? AND %2")
                        .arg(conn.dialect().sumCents(QStringLiteral("Amount")), condition),
                    {from, to.addDays(1)})
            .toLongLong());
}

void RecordingCalls::Load(admin::Loader loader, const QString& path, const QString& database,
                          const shared::ReportParams& values)
{
    Call c;
    c.kind = Call::Load;
    c.loader = loader;
    // Only the file's name is kept, so "reports/Daily.rpt" is recorded as "Daily.rpt" and tests
    // don't depend on the directory.
    c.file = QFileInfo(path).fileName();
    c.database = database;
    c.values = values;
    calls.push_back(c);
}

void RecordingCalls::LoadSubReport_Database(const QString& subreport, const QString& database,
                                            const shared::ReportParams& values)
{
    Call c;
    // A subreport call has no loader, so its Call keeps the default LoadReport.
    c.kind = Call::SubReport;
    c.file = subreport;
    c.database = database;
    c.values = values;
    calls.push_back(c);
}

void RecordingCalls::PreviewReport(bool showGroupTree, const QString& caption, bool directPrint)
{
    Call c;
    c.kind = Call::Preview;
    c.groupTree = showGroupTree;
    c.caption = caption;
    c.directPrint = directPrint;
    calls.push_back(c);
}

QString RecordingCalls::ExportToWorkbook(const QString& path)
{
    Call c;
    c.kind = Call::Export;
    c.path = path;
    calls.push_back(c);
    // The test sets exportNotice ahead of time to choose what the export answers.
    return exportNotice;
}

QStringList RecordingCalls::texts(const QVariantList& values)
{
    QStringList out;
    for (const QVariant& v : values)
        out << v.toString();
    return out;
}

// For example, 14 Dec 2026 gives "12/14/2026".
QString DateText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

platform::ui::DialogScript::ModalAnswer PickDates(const QDate& from, const QDate& to)
{
    // The dates are captured by value because the answer runs later, when the modal is shown. The
    // cast is only valid when that modal is the report-date prompt.
    return [from, to](QDialog& d) {
        auto& prompt = static_cast<shared::frmReport&>(d);
        prompt.dtpFrom->setDate(from);
        prompt.dtpTo->setDate(to);
        // cmdOption[0] is OK. The result is read after the click so it reflects the button
        // pressed.
        prompt.cmdOption[0]->click();
        return prompt.result();
    };
}

platform::ui::DialogScript::ModalAnswer CancelDates()
{
    return [](QDialog& d) {
        // cmdOption[1] is CANCEL.
        static_cast<shared::frmReport&>(d).cmdOption[1]->click();
        return d.result();
    };
}

void ReportDb::SetUp()
{
    // The base SetUp runs first so conn() exists. The values are then reset before being filled,
    // so nothing carries over from an earlier test.
    testkit::DbTest::SetUp();
    shared::ResetValues();
    auto& v = shared::Values();
    v.cnSQL = &conn();
    v.strCompanyName = QStringLiteral("Demo General Hospital");
    v.strCompanyAddress = QStringLiteral("1 Demo Avenue, Demo City");
    v.strPhoneNum = QStringLiteral("(000) 123-4567");
    logIn(QString::fromLatin1(his::db::demo::cases::ChiefTherapist));
    admin::RegisterReportHandlers(handlers);
    script = std::make_unique<platform::ui::DialogScript>();
}

void ReportDb::TearDown()
{
    // The script and the report go first. The values are reset before user is destroyed, because
    // objCurrentUser holds user's raw pointer.
    script.reset();
    shared::ReleaseReport();
    shared::ResetValues();
    user.reset();
    testkit::DbTest::TearDown();
}

void ReportDb::logIn(const QString& employee)
{
    // Any earlier user is replaced.
    user = std::make_unique<his::components::CurrentUser>(conn());
    user->PasswordDeptCode = QStringLiteral("24");
    if (user->LogIn(employee, testkit::TestDatabase::demoOptions().loginPassword)
        != his::components::CurrentUser::LoginResult::Accepted)
        ADD_FAILURE() << "cannot log " << employee.toStdString() << " in";
    shared::Values().objCurrentUser = user.get();
    shared::Values().strCurrentEmployeeCode = employee;
}

void ReportDb::run(const QString& name)
{
    // A fatal failure here only returns from run, so the handler is not run; the calling test
    // carries on.
    ASSERT_TRUE(handlers.contains(name)) << name.toStdString();
    handlers.run(name, nullptr);
}

} // namespace reports_test
