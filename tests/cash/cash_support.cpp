/*
 * Builds the pieces the cash assessment tests share: charge grid rows made from plain strings, an
 * assessment input with a fixed patient header, reads and writes of the assessment and charge-slip
 * counters, and whole-table counts of stored lines and audit entries. CashDb points the program's
 * shared values at the test connection, sets PT as the department and the assessment clerk as the
 * current employee, and logs that clerk in so an open login record exists. It also gives each test
 * a fresh dialog script. TearDown releases the report, the script and the values in the reverse
 * order, before the base database teardown.
 */
#include "cash_support.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"

#include <QDateTime>

namespace cash_test {

namespace cases = his::db::demo::cases;

// Each text is parsed into its field. The price is then copied from the amount, so a row's price
// equals its line amount whatever the quantity: quantity "2" at "700.50" still gets price 700.50.
charging::panel::ChargeGridRow Row(const char* dept, const char* code, const char* particular, const char* qty,
                                   const char* amount)
{
    charging::panel::ChargeGridRow r;
    r.Department = QString::fromUtf8(dept);
    r.Code = QString::fromUtf8(code);
    r.Particular = QString::fromUtf8(particular);
    r.Quantity = his::db::Quantity::parse(QString::fromUtf8(qty));
    r.Amount = his::db::Money::parse(QString::fromUtf8(amount));
    r.Price = r.Amount;
    return r;
}

QVector<charging::panel::ChargeGridRow> ThreeRowsAndAnEmptyOne()
{
    // The blank row sits between coded rows, so code under test meets an empty line before the
    // last one. The last row's 0.01 is the smallest nonzero two-decimal amount.
    return {Row("PT", "1001", "HOT PACK", "1", "150.00"), Row("PT", "1002", "ULTRASOUND", "2", "700.50"),
            Row("", "", "", "", ""), Row("PT", "1003", "TENS", "1", "0.01")};
}

// Each query reads its first result row, so the RowNo = 1 counter row and the PT slip setup row
// must already exist. Returning all four in one Counters lets a test compare before and after with
// a single ==.
Counters ReadCounters(his::db::Connection& conn)
{
    Counters c;
    const auto a = conn.query(QStringLiteral("SELECT AssessmentNum, REQUESTNUM FROM billing.tbAssessmentNum WHERE RowNo = 1"));
    c.AssessmentNum = a.integer(0, QStringLiteral("AssessmentNum"));
    c.RequestNum = a.integer(0, QStringLiteral("REQUESTNUM"));
    const auto b = conn.query(
        QStringLiteral("SELECT IPDSlip, OPDSlip FROM clinical_area.tbChargeSlipSetUp WHERE DepartmentCode = 'PT'"));
    c.IPDSlip = b.integer(0, QStringLiteral("IPDSlip"));
    c.OPDSlip = b.integer(0, QStringLiteral("OPDSlip"));
    return c;
}

// Only the assessment and request numbers are written; the IPD and OPD slip counters keep their
// values.
void SetCounters(his::db::Connection& conn, long long assessmentNum, long long requestNum)
{
    conn.exec(QStringLiteral("UPDATE billing.tbAssessmentNum SET AssessmentNum = ?, REQUESTNUM = ? WHERE RowNo = 1"),
              {assessmentNum, requestNum});
}

// Both counts cover the whole table rather than one assessment, so they are meaningful only as
// before-and-after differences.
long long LineCount(his::db::Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbcashassessment")).toLongLong();
}

long long AuditCount(his::db::Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail")).toLongLong();
}

cash::AssessmentInput Input(cash::AssessmentHandler handler, QVector<charging::panel::ChargeGridRow> rows,
                            const QString& idNum)
{
    cash::AssessmentInput in;
    in.Handler = handler;
    // An empty idNum falls back to the demo walk-in patient. The patient name holds an apostrophe,
    // so anything storing it meets a quote character.
    in.IdNum = idNum.isEmpty() ? QString::fromLatin1(cases::WalkIn) : idNum;
    in.HospNum = QStringLiteral("0000041");
    in.PatientName = QStringLiteral("O'BRIEN, ANNA");
    in.Physiatrist = QStringLiteral("DR. JUAN CRUZ");
    in.DoctorID = QString::fromLatin1(cases::DefaultPhysiatrist);
    in.Therapist = QStringLiteral("MARIA L SANTOS, PTRP");
    in.Remarks = QStringLiteral("first visit");
    in.PostingUserID = QString::fromLatin1(cases::AssessmentClerk);
    in.Rows = std::move(rows);
    return in;
}

void CashDb::SetUp()
{
    // The base SetUp runs first because everything after it uses conn(). Values are reset before
    // being filled, and both cnSQL and cnLog point at the same test connection. The login call
    // comes after the employee code is set, opening a login record with remarks "LogIn:".
    testkit::DbTest::SetUp();
    shared::ResetValues();
    auto& v = shared::Values();
    v.cnSQL = &conn();
    v.cnLog = &conn();
    v.strDeptCode = QStringLiteral("PT");
    v.strCurrentEmployeeCode = QString::fromLatin1(cases::AssessmentClerk);
    his::db::clinical_area::SP_PT_UserLogin(conn(), QStringLiteral("TEST"), v.strCurrentEmployeeCode,
                                            QStringLiteral("LogIn:"), QDateTime::currentDateTime(), QString());
    script = std::make_unique<platform::ui::DialogScript>();
}

void CashDb::TearDown()
{
    // Cleanup runs in the reverse order of SetUp, with the base TearDown last so the connection
    // outlives everything above it.
    shared::ReleaseReport();
    script.reset();
    shared::ResetValues();
    testkit::DbTest::TearDown();
}

QString CashDb::logRemarks()
{
    // This reads the current employee's login record whose LogOutDate is still NULL, the one SetUp
    // opened, so a test can see what the windows added to its remarks.
    return conn()
        .scalar(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_UserLogin WHERE EmployeeID = ? AND LogOutDate IS NULL"),
                {shared::Values().strCurrentEmployeeCode})
        .toString();
}

} // namespace cash_test
