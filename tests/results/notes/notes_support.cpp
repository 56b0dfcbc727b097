/*
 * Prepares each rehab-notes database test as if the test therapist had just logged in: after the
 * base set-up it resets the shared program values and rehabilitation state, points both
 * connections at the test connection, fills in the department and hospital details, and records a
 * login row. A fresh dialog script follows the login, and TearDown destroys it first, before the
 * values are reset and the database is released. The remaining helpers read that login row back,
 * query single values, search and read grid rows past the headers, and optionally save a
 * screenshot.
 */
#include "notes_support.h"

#include "his/db/procedures/clinical_area/UserLogin.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace notes_test {

const QString& NotesDb::employee()
{
    // A function-local static gives every caller the same string, so returning a reference is
    // valid for the whole run.
    static const QString code = QStringLiteral("0002");
    return code;
}

void NotesDb::SetUp()
{
    // The base set-up runs first because conn() is used right after; resetting the values and the
    // rehabilitation state keeps state from leaking out of a previous test.
    testkit::DbTest::SetUp();
    shared::ResetValues();
    shared::ResetRehabilitation();
    auto& v = shared::Values();
    v.cnSQL = &conn();
    v.cnLog = &conn();
    v.strCurrentEmployeeCode = employee();
    v.strDeptCode = QStringLiteral("PT");
    v.strCompanyName = QStringLiteral("ST. JUDE REHABILITATION HOSPITAL");
    v.strCompanyAddress = QStringLiteral("123 Calle Real, Iloilo City");
    v.strPhoneNum = QStringLiteral("(033) 320-1234");
    conn().setEmployeeCode(employee());
    // Records the therapist's "LogIn:" at a fixed time; logRemarks later reads the row whose
    // LogOutDate is still null.
    his::db::clinical_area::SP_PT_UserLogin(conn(), QString(), employee(), QStringLiteral("LogIn:"),
                                            QDateTime(QDate(2026, 12, 14), QTime(8, 0)), QString());
    m_script = std::make_unique<platform::ui::DialogScript>();
}

void NotesDb::TearDown()
{
    // The script goes first, while the values and connection it may rely on still stand.
    m_script.reset();
    shared::ResetValues();
    shared::ResetRehabilitation();
    testkit::DbTest::TearDown();
}

QString NotesDb::logRemarks()
{
    // The newest open row by logsequence wins; with no row the null value converts to an empty
    // QString.
    return scalar(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_UserLogin WHERE EmployeeID = ? "
                                 "AND LogOutDate IS NULL ORDER BY logsequence DESC LIMIT 1"),
                  {employee()})
        .toString();
}

QVariant NotesDb::scalar(const QString& sql, const QVariantList& params) { return conn().scalar(sql, params); }

QStringList rowTexts(const platform::ui::FlexGrid& grid, int row)
{
    QStringList out;
    for (int c = 1; c < grid.Cols(); ++c)
        out << grid.TextMatrix(row, c);
    return out;
}

int findRow(const platform::ui::FlexGrid& grid, int col, const QString& text)
{
    // The search begins at FixedRows, so a header cell never matches, and the first matching row
    // is returned.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, col) == text)
            return r;
    return -1;
}

void Shot(QWidget& window, const QString& name)
{
    // An unset or empty variable means no screenshot; otherwise the folder is created if needed
    // and the grab is saved as <name>.png.
    const QString folder = qEnvironmentVariable("REHABMED_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace notes_test
