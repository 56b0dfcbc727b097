// What the administration windows read and write: the rights editor's
// employees and saved rights, the access catalogue, the login records and
// audit trail, and the therapist and PT-diagnosis build files.
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/build_file/BuildLog.h"
#include "his/db/procedures/clinical_area/BuildFiles.h"
#include "his/db/procedures/clinical_area/ProgramAccess.h"
#include "his/db/procedures/clinical_area/UserLogs.h"
#include "his/db/procedures/clinical_area/UserRights.h"
#include "testkit/TestDatabase.h"

using namespace his::db;
using namespace his::db::clinical_area;
namespace cases = his::db::demo::cases;

namespace {

QStringList column(const RowSet& rows, const QString& name)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.text(r, name);
    return out;
}

QStringList words(const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); }

using Administration = testkit::DbTest;

// Department "24" is searched with each typed text, and the employee codes come back in code
// order; the table's expectations rely on that order as well as on the set of rows.
TEST_F(Administration, TheRightsEditorFindsActiveMembersOfTheDepartmentByCodeOrLastName)
{
    const struct {
        const char* typed;
        const char* codes;
    } cases[] = {
        {"", "0001 0002 0003 0004 0005 0008"},  // not 0006 (inactive) nor 0007 (another department)
        {"000", "0001 0002 0003 0004 0005 0008"},
        {" 0002 ", "0002"},
        {"re", "0001"},        // REYES, by last name, whatever the case
        {"O'NEIL", "0008"},    // a quote is a letter like any other
        {"0006", ""},
        {"%", ""},             // a wildcard typed is matched as itself
    };
    // Each case compares the whole list of codes in order, so a missing, extra or reordered row
    // fails, and the typed text is printed to show which case failed.
    for (const auto& c : cases) {
        const RowSet rows = spPT_SearchPTUsers(conn(), QStringLiteral("24"), QString::fromLatin1(c.typed));
        EXPECT_EQ(column(rows, QStringLiteral("Employee Code")), words(c.codes)) << c.typed;
    }
    // A single exact code gives one row, which is used to pin the three column names and to read
    // name and position by column index rather than by name.
    const RowSet one = spPT_SearchPTUsers(conn(), QStringLiteral("24"), QStringLiteral("0001"));
    ASSERT_EQ(one.rowCount(), 1);
    EXPECT_EQ(one.columns(), (QStringList{"Employee Code", "Employee Name", "Position"}));
    EXPECT_EQ(one.text(0, 1), QStringLiteral("REYES, ANA MARIE LOPEZ"));
    EXPECT_EQ(one.text(0, 2), QStringLiteral("CHIEF THERAPIST"));
}

// The employee code and the UpdatedBy code are passed with spaces around them, and they are stored
// trimmed as "0008" and "0001"; UpdatedAt is filled by the save itself.
TEST_F(Administration, SavedRightsAreWrittenForAKnownEmployeeOnly)
{
    spPT_SaveUserRights(conn(), QStringLiteral(" 0008 "), QStringLiteral("|8"), QStringLiteral("0001 "));
    RowSet saved = SavedUserRightsRow(conn(), QStringLiteral("0008"));
    ASSERT_EQ(saved.rowCount(), 1);
    EXPECT_EQ(saved.text(0, QStringLiteral("EmployeeRights")), QStringLiteral("|8"));
    EXPECT_EQ(saved.text(0, QStringLiteral("UpdatedBy")), QStringLiteral("0001"));
    EXPECT_TRUE(saved.dateTime(0, QStringLiteral("UpdatedAt")).isValid());

    // Saving a null rights text onto an existing row gives one row whose rights read as the empty
    // text; no second row is added.
    spPT_SaveUserRights(conn(), QStringLiteral("0008"), QString(), QStringLiteral("0001"));
    saved = SavedUserRightsRow(conn(), QStringLiteral("0008"));
    ASSERT_EQ(saved.rowCount(), 1);
    EXPECT_EQ(saved.text(0, QStringLiteral("EmployeeRights")), QString());

    // Code 0099 belongs to no employee, so the save throws DbError and leaves no row behind for
    // that code.
    EXPECT_THROW(spPT_SaveUserRights(conn(), QStringLiteral("0099"), QStringLiteral("|1"), QStringLiteral("0001")),
                 DbError);
    EXPECT_TRUE(SavedUserRightsRow(conn(), QStringLiteral("0099")).isEmpty());
}

// The build-file log line and the rights save share one transaction, so the log line is kept only
// when the save succeeds.
TEST_F(Administration, TheBuildFileLogLineJoinsTheRightsSave)
{
    const auto logLines = [&] {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.tbBuildUpdateLog")).toInt();
    };
    const int before = logLines();
    // The log line is written first and the save then fails for the unknown 0099; the rollback
    // must also discard the log line already written, so the count stays at its earlier value.
    EXPECT_THROW(conn().transaction([&] {
        build_file::spBuild_LogUserUpdate(conn(), QStringLiteral("0001"), QStringLiteral("PT"),
                                          QStringLiteral("SAVE/EDIT USER RIGHTS; EMPLOYEEID:0099"));
        spPT_SaveUserRights(conn(), QStringLiteral("0099"), QStringLiteral("|1"), QStringLiteral("0001"));
    }),
                 DbError);
    EXPECT_EQ(logLines(), before);
    // Here the order is reversed and both steps succeed, so exactly one log line is added.
    conn().transaction([&] {
        spPT_SaveUserRights(conn(), QStringLiteral("0005"), QStringLiteral("|1"), QStringLiteral("0001"));
        build_file::spBuild_LogUserUpdate(conn(), QStringLiteral("0001"), QStringLiteral("PT"),
                                          QStringLiteral("SAVE/EDIT USER RIGHTS; EMPLOYEEID:0005"));
    });
    EXPECT_EQ(logLines(), before + 1);
}

// With an empty text the catalogue lists all 14 items in numeric order, which puts 10 after 9
// rather than after 1. " soft" is trimmed and matches item 13 only, and "1" matches the codes 1
// and 10 to 14.
TEST_F(Administration, TheAccessCatalogueAddsUnderTheNextCodeAndChangesAKnownOne)
{
    EXPECT_EQ(column(spPT_SearchProgramAccess(conn(), QString()), QStringLiteral("ItemID")),
              words("1 2 3 4 5 6 7 8 9 10 11 12 13 14"));
    EXPECT_EQ(column(spPT_SearchProgramAccess(conn(), QStringLiteral(" soft")), QStringLiteral("ItemID")), words("13"));
    EXPECT_EQ(column(spPT_SearchProgramAccess(conn(), QStringLiteral("1")), QStringLiteral("ItemID")),
              words("1 10 11 12 13 14"));

    // A code that is not a number does not count for the next one.
    conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserSettings (ItemID, Description, Status) "
                               "VALUES ('X', 'Hand-made', 'A')"));
    // Mode "A" adds an item. The "0" passed as the code is not used: the new code is returned in
    // the first cell, and the hand-made 'X' is skipped, so 14 + 1 gives 15.
    const RowSet added = spPT_SaveProgramSettings(conn(), QStringLiteral("A"), QStringLiteral("0"),
                                                  QStringLiteral("Doctor's Orders"), QStringLiteral("A"));
    EXPECT_EQ(added.text(0, 0), QStringLiteral("15"));
    // Mode "B" changes the item with the given code. The search afterwards shows the new
    // description and the status "I" on the same code 15.
    spPT_SaveProgramSettings(conn(), QStringLiteral("B"), QStringLiteral("15"), QStringLiteral("Doctor's Orders (old)"),
                             QStringLiteral("I"));
    const RowSet row = spPT_SearchProgramAccess(conn(), QStringLiteral("15"));
    ASSERT_EQ(row.rowCount(), 1);
    EXPECT_EQ(row.text(0, 1), QStringLiteral("Doctor's Orders (old)"));
    EXPECT_EQ(row.text(0, 2), QStringLiteral("I"));

    // Changing code 77, which does not exist, throws DbError, and so does adding an item with the
    // status "X".
    EXPECT_THROW(spPT_SaveProgramSettings(conn(), QStringLiteral("B"), QStringLiteral("77"), QStringLiteral("x"),
                                          QStringLiteral("A")),
                 DbError);
    EXPECT_THROW(spPT_SaveProgramSettings(conn(), QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("x"),
                                          QStringLiteral("X")),
                 DbError);
    // Once '99' is in the table the next code would be 100, and the add then throws DbError.
    conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserSettings (ItemID, Description, Status) "
                               "VALUES ('99', 'Last', 'A')"));
    EXPECT_THROW(spPT_SaveProgramSettings(conn(), QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("Full"),
                                          QStringLiteral("A")),
                 DbError);
}

// The audit trail is read for a date range, a department and an optional employee; today comes
// from the demo data's options, so the counts are fixed.
TEST_F(Administration, TheAuditTrailIsReadByWholeDaysAndEmployee)
{
    const QDate today = testkit::TestDatabase::demoOptions().today;
    const auto count = [&](QDate from, QDate to, const char* employee) {
        return LoadUserLogs(conn(), from, to, QStringLiteral("PT"), QString::fromLatin1(employee)).rowCount();
    };
    const int everyone = count(today.addDays(-2), today, "");
    EXPECT_EQ(everyone, 27);  // the demo's audit rows of the last three days
    // Counting day -2 alone and then days -1 to 0 adds up to the three-day total. Each date
    // therefore covers its whole day, and a boundary day is counted in only one of the two ranges.
    EXPECT_EQ(count(today.addDays(-2), today.addDays(-2), "") + count(today.addDays(-1), today, ""), everyone);
    // A range whose last date is before its first date returns no rows and raises no error.
    EXPECT_EQ(count(today, today.addDays(-2), ""), 0);  // a last date before the first
    // An employee code never typed reads as the empty text.
    const RowSet rows = LoadUserLogs(conn(), today.addDays(-2), today, QStringLiteral("PT"), QString());
    EXPECT_EQ(rows.rowCount(), everyone);
    QStringList employees = column(rows, QStringLiteral("EmployeeID"));
    employees.removeDuplicates();
    EXPECT_GE(employees.size(), 2);
    // The per-employee counts add up to the total, so each row is returned for exactly one
    // employee code.
    int byEmployee = 0;
    for (const QString& e : employees)
        byEmployee += LoadUserLogs(conn(), today.addDays(-2), today, QStringLiteral("PT"), e).rowCount();
    EXPECT_EQ(byEmployee, everyone);
    // Spaces around the employee code are trimmed before the match.
    EXPECT_EQ(count(today.addDays(-2), today, " 0001 "), count(today.addDays(-2), today, "0001"));

    // The rows come back in ascending TRANSDATE order, and the department "OT" has none in this
    // range.
    for (int r = 1; r < rows.rowCount(); ++r)
        EXPECT_LE(rows.dateTime(r - 1, QStringLiteral("TRANSDATE")), rows.dateTime(r, QStringLiteral("TRANSDATE")));
    EXPECT_TRUE(LoadUserLogs(conn(), today.addDays(-2), today, QStringLiteral("OT"), QString()).isEmpty());
}

// sp_PT_Search_User takes a mode in its first argument: "3" lists every login, "1" lists one
// employee's logins, "2" reads one log key, and any other mode throws DbError.
TEST_F(Administration, LoginRecordsListedAllByUserOrOne)
{
    const RowSet all = sp_PT_Search_User(conn(), QStringLiteral("3"), QString(), QString());
    EXPECT_EQ(all.columns(), (QStringList{"LogKey", "EmployeeID", "Name", "LoginDate", "LogOutDate", "Remarks"}));
    EXPECT_EQ(all.rowCount(), 11);
    // Mode "3" returns its 11 rows newest first, with LogKey strictly decreasing.
    for (int r = 1; r < all.rowCount(); ++r)
        EXPECT_GT(all.integer(r - 1, QStringLiteral("LogKey")), all.integer(r, QStringLiteral("LogKey")));
    // The newest is the chief therapist's, still open.
    EXPECT_EQ(all.text(0, QStringLiteral("EmployeeID")), QString::fromLatin1(cases::ChiefTherapist));
    EXPECT_EQ(all.text(0, QStringLiteral("Name")), QStringLiteral("REYES, ANA MARIE LOPEZ"));
    EXPECT_TRUE(all.isNull(0, QStringLiteral("LogOutDate")));

    // In mode "1" the padded " 0002 " is trimmed, and that employee's three logins are returned.
    const RowSet staff = sp_PT_Search_User(conn(), QStringLiteral("1"), QStringLiteral(" 0002 "), QString());
    EXPECT_EQ(staff.rowCount(), 3);
    EXPECT_EQ(column(staff, QStringLiteral("EmployeeID")), words("0002 0002 0002"));

    // The fifth row's key is read back with mode "2", and it returns that same record.
    const QString key = all.text(4, QStringLiteral("LogKey"));
    const RowSet one = sp_PT_Search_User(conn(), QStringLiteral("2"), key, QString());
    ASSERT_EQ(one.rowCount(), 1);
    EXPECT_EQ(one.text(0, QStringLiteral("Remarks")), all.text(4, QStringLiteral("Remarks")));
    // A login of a code no employee has: no name, not a lone comma.
    conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserLogin (logsequence, EmployeeID, LoginDate, Remarks) "
                               "VALUES (990001, 'X9', ?, 'LogIn:')"),
                {QDateTime(QDate(2026, 12, 14), QTime(9, 0))});
    // A login whose employee code matches no employee comes back with an empty Name rather than a
    // name joined from missing parts.
    EXPECT_EQ(sp_PT_Search_User(conn(), QStringLiteral("2"), QStringLiteral("990001"), QString()).text(0, 2), QString());
    // A key that is empty, not a number, carries SQL text, or overflows a 64-bit integer gives an
    // empty result, not an error.
    for (const char* junk : {"", "x1", "1 OR 1=1", "99999999999999999999"})
        EXPECT_TRUE(sp_PT_Search_User(conn(), QStringLiteral("2"), QString::fromLatin1(junk), QString()).isEmpty()) << junk;
    EXPECT_THROW(sp_PT_Search_User(conn(), QStringLiteral("4"), QString(), QString()), DbError);
}

// A therapist is entered by hand under '008', the code the series would give next, to show that a
// new therapist skips a code already in use.
TEST_F(Administration, ANewTherapistGetsTheNextFreeCode)
{
    // A therapist entered by hand under the code the series would give next.
    conn().exec(QStringLiteral("INSERT INTO clinical_area.tbcoPTTechnician (Code, LastName, FirstName, Status) "
                               "VALUES ('008', 'HAND', 'MADE', 'A')"));
    // The code "NEW" makes this an add, and the code given is returned in the first cell; here it
    // is '009' because '008' is taken.
    const RowSet added = spPT_SavePTTechnician(conn(), QStringLiteral("NEW"), QStringLiteral("O'NEIL"),
                                               QStringLiteral("PATRICK"), QStringLiteral("DE LA CRUZ"), QString(),
                                               QStringLiteral("A"));
    EXPECT_EQ(added.text(0, 0), QStringLiteral("009"));
    RowSet row = TherapistByCode(conn(), QStringLiteral("009"));
    ASSERT_EQ(row.rowCount(), 1);
    EXPECT_EQ(row.columns(), (QStringList{"Code", "LastName", "FirstName", "MiddleName", "Title", "Status"}));
    EXPECT_EQ(row.text(0, 1), QStringLiteral("O'NEIL"));
    // The null title is stored and read back as the empty text.
    EXPECT_EQ(row.text(0, 4), QString());

    // Saving under the known code '009' changes that row in place, setting its title and making it
    // inactive.
    spPT_SavePTTechnician(conn(), QStringLiteral("009"), QStringLiteral("O'NEIL"), QStringLiteral("PATRICK"),
                          QStringLiteral("DE LA CRUZ"), QStringLiteral("PTRP"), QStringLiteral("I"));
    row = TherapistByCode(conn(), QStringLiteral("009"));
    EXPECT_EQ(row.text(0, QStringLiteral("Title")), QStringLiteral("PTRP"));
    EXPECT_EQ(row.text(0, QStringLiteral("Status")), QStringLiteral("I"));
    // Saving under '777', a code no therapist has, throws DbError instead of adding one.
    EXPECT_THROW(spPT_SavePTTechnician(conn(), QStringLiteral("777"), QStringLiteral("A"), QStringLiteral("B"),
                                       QStringLiteral("C"), QString(), QStringLiteral("A")),
                 DbError);

    // The search matches a last-name prefix that contains a quote and a first-name prefix in lower
    // case. A typed "_" is matched as itself, so it finds nothing.
    EXPECT_EQ(column(spPT_SearchPTTechnician(conn(), QStringLiteral("O'NE")), QStringLiteral("Code")), words("009"));
    EXPECT_EQ(column(spPT_SearchPTTechnician(conn(), QStringLiteral("patr")), QStringLiteral("Code")), words("009"));
    EXPECT_TRUE(spPT_SearchPTTechnician(conn(), QStringLiteral("_")).isEmpty());
    // The list counts nine therapists, among them the hand-made '008' and the new '009'.
    EXPECT_EQ(TherapistList(conn()).rowCount(), 9);
}

TEST_F(Administration, ANewDiagnosisGetsTheNextCodeAndOthersStaysActive)
{
    // "NEW" adds a diagnosis, which gets the code 17, and its name with quotes is stored as typed
    // and found again by a prefix search.
    const RowSet added =
        spPT_SavePTDiagnosis(conn(), QStringLiteral("NEW"), QStringLiteral("O'DONOGHUE'S TRIAD"), QStringLiteral("A"));
    const QString code = added.text(0, 0);
    EXPECT_EQ(code, QStringLiteral("17"));
    EXPECT_EQ(DiagnosisByCode(conn(), code).text(0, QStringLiteral("Diagnosis")), QStringLiteral("O'DONOGHUE'S TRIAD"));
    EXPECT_EQ(column(DiagnosisSearch(conn(), QStringLiteral("O'DON")), QStringLiteral("Code")), QStringList{code});

    // The "00" diagnosis cannot be made inactive: that save throws DbError and the status stays
    // "A". Renaming it while it stays active is accepted.
    EXPECT_THROW(spPT_SavePTDiagnosis(conn(), QStringLiteral("00"), QStringLiteral("OTHERS"), QStringLiteral("I")),
                 DbError);
    EXPECT_EQ(DiagnosisByCode(conn(), QStringLiteral("00")).text(0, QStringLiteral("Status")), QStringLiteral("A"));
    spPT_SavePTDiagnosis(conn(), QStringLiteral("00"), QStringLiteral("OTHERS (FREE TEXT)"), QStringLiteral("A"));
    EXPECT_EQ(DiagnosisByCode(conn(), QStringLiteral("00")).text(0, QStringLiteral("Diagnosis")),
              QStringLiteral("OTHERS (FREE TEXT)"));
    // Saving under '99', an unknown code, throws DbError.
    EXPECT_THROW(spPT_SavePTDiagnosis(conn(), QStringLiteral("99"), QStringLiteral("X"), QStringLiteral("A")), DbError);
}

} // namespace
