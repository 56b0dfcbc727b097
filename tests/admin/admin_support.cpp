/*
 * Each test starts from cleared program values and a real login of employee 0001 to the test
 * database, then points the shared values at that user and connection. Any login record left open
 * for 0001 is closed before SP_PT_UserLogin opens a new one, so logRemarks reads only this test's
 * record through its logsequence. TearDown releases everything in the reverse order of SetUp.
 */
#include "admin_support.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"

namespace admin_test {

void AdminDb::SetUp()
{
    testkit::DbTest::SetUp();
    shared::ResetValues();
    user = std::make_unique<his::components::CurrentUser>(conn());
    user->PasswordDeptCode = QStringLiteral("24");
    // A fatal failure here ends SetUp, and gtest then skips the test body.
    ASSERT_EQ(user->LogIn(QStringLiteral("0001"), testkit::TestDatabase::demoOptions().loginPassword),
              his::components::CurrentUser::LoginResult::Accepted);
    auto& v = shared::Values();
    v.objCurrentUser = user.get();
    v.cnSQL = &conn();
    v.cnLog = &conn();
    v.strCurrentEmployeeCode = user->employeecode();
    v.strDepartmentID = QStringLiteral("PT");
    v.strDeptCode = QStringLiteral("PT");
    v.strCompanyName = QStringLiteral("Demo General Hospital ");
    v.strCompanyAddress = QStringLiteral("1 Demo Avenue, Demo City");
    // Closes earlier open records by giving them a logout time equal to their login time.
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserLogin SET LogOutDate = LoginDate "
                               "WHERE EmployeeID = '0001' AND LogOutDate IS NULL"));
    loginRow = his::db::clinical_area::SP_PT_UserLogin(conn(), QString(), QStringLiteral("0001"), QStringLiteral("LogIn:"),
                                                       QDateTime::currentDateTime(), QString())
                   .integer(0, QStringLiteral("logsequence"));
    script = std::make_unique<platform::ui::DialogScript>();
}

void AdminDb::TearDown()
{
    // Released first, before the values and user it may be asked about.
    script.reset();
    shared::ReleaseReport();
    shared::ResetValues();
    // The values are reset before the user is destroyed, so objCurrentUser never points at a
    // deleted user while it is set.
    user.reset();
    testkit::DbTest::TearDown();
}

QString AdminDb::logRemarks()
{
    return conn()
        .scalar(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_UserLogin WHERE logsequence = ?"), {loginRow})
        .toString();
}

QStringList AdminDb::column(const platform::ui::FlexGrid& grid, int col)
{
    QStringList out;
    // Starts past the fixed rows to skip the headers; a grid with only fixed rows gives an empty
    // list.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        out << grid.TextMatrix(r, col);
    return out;
}

int AdminDb::rowOf(const platform::ui::FlexGrid& grid, int col, const QString& text)
{
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, col) == text)
            return r;
    return -1;
}

// Splits on blanks and drops empty parts, e.g. "001  002" gives ["001", "002"].
QStringList words(const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); }

} // namespace admin_test
