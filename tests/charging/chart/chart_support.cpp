/*
 * Prepares each chart-window test on the test database and shares the steps the tests use. SetUp
 * points the program's shared values at the test connection, the PT department and a fresh code
 * search, makes the dialog script and logs in employee 0001. TearDown releases the window, the
 * script, the values and the search in that order, and only then the database. open builds a
 * window from the context contextFor derives, runs Form_Load and, when deferred is true,
 * Timer1_Timer. logRemarks reads back the newest open login record of the logged-in employee.
 */
#include "chart_support.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "shared/ProgramValues.h"
#include "shared/userlog/clsPatient.h"

#include <QDateTime>

namespace chart_test {

using shared::Values;

void ChartDb::SetUp()
{
    testkit::DbTest::SetUp();
    // The values are reset and the patient account is cleared before anything is assigned, so
    // nothing from an earlier test carries over.
    shared::ResetValues();
    shared::objPatient().setStrPatientsAccount(QString());
    auto& v = Values();
    v.cnSQL = &conn();
    v.cnLog = &conn();
    v.strDeptCode = QStringLiteral("PT");
    search = std::make_unique<his::components::CodeSearch>(&conn());
    v.objCodeSearch = search.get();
    script = std::make_unique<platform::ui::DialogScript>();
    logIn(QStringLiteral("0001"));
}

void ChartDb::TearDown()
{
    // The window goes first, while the values, the search and the connection it may use are still
    // set.
    chart.reset();
    script.reset();
    shared::ResetValues();
    search.reset();
    testkit::DbTest::TearDown();
}

void ChartDb::logIn(const QString& code)
{
    employee = code;
    Values().strCurrentEmployeeCode = code;
    his::db::clinical_area::SP_PT_UserLogin(conn(), QStringLiteral("TEST"), code, QStringLiteral("LogIn:"),
                                            QDateTime::currentDateTime(), QString());
}

charging::chart::PatientChartContext ChartDb::contextFor(const QString& idNum)
{
    charging::chart::PatientChartContext c;
    c.IdNum = idNum;
    c.HospNum = hospNumOf(idNum);
    // An id ending in 'B' is handed over as an out-patient visit "O"; any other id as an
    // in-patient admission "I".
    c.PatientType = idNum.endsWith(QLatin1Char('B')) ? QStringLiteral("O") : QStringLiteral("I");
    return c;
}

charging::chart::frmFinal& ChartDb::open(const QString& idNum, bool deferred)
{
    return open(contextFor(idNum), deferred);
}

charging::chart::frmFinal& ChartDb::open(const charging::chart::PatientChartContext& context, bool deferred)
{
    // Any earlier window is destroyed before the new one is built, so two windows never exist at
    // once.
    chart.reset();
    chart = std::make_unique<charging::chart::frmFinal>(context);
    chart->Form_Load();  // as an opener that chooses a page first
    // With deferred false the test can check the window as Form_Load alone leaves it.
    if (deferred)
        chart->Timer1_Timer();
    return *chart;
}

QString ChartDb::logRemarks()
{
    // Only a record without a log-out date counts, and of those the one with the highest
    // logsequence.
    return conn()
        .scalar(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_UserLogin WHERE EmployeeID = ? "
                               "AND LogOutDate IS NULL ORDER BY logsequence DESC LIMIT 1"),
                {employee})
        .toString();
}

} // namespace chart_test
