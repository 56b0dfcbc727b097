// What the main window polls: pending ward requests, discharge notices
// waiting for the department, gym alerts due today, and the progress
// entries of a patient.
#include "his/db/procedures/clinical_area/Polling.h"
#include "his/db/procedures/station/Polling.h"
#include "his/db/procedures/station/Progress.h"
#include "polling_support.h"
#include "testkit/TestDatabase.h"

using namespace his::db;
using namespace polling_fixture;

namespace {

// The fixture empties every polled table before each test, so counts reflect only the rows that
// test adds.
class Polled : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        // Runs after the base setup, so the tables are cleared on the connection the test then
        // uses.
        clearPolledTables(conn());
    }
};

// Gathers the text of one named column from every row, in row order, so a whole result column can
// be compared with one list.
QStringList column(const RowSet& rows, const QString& name)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.text(r, name);
    return out;
}

// Three lines make two requests. PTC0001 has two lines, so counting lines would give 3, but every
// row must show a total of 2.
TEST_F(Polled, PendingCommunicationsCountRequestsNotLines)
{
    const QDateTime early(QDate(2026, 12, 14), QTime(7, 30));
    const QDateTime late(QDate(2026, 12, 14), QTime(10, 45));
    addCommunication(conn(), 1, QStringLiteral("PTC0002"), QStringLiteral("T900001"), {}, 0, late);
    addCommunication(conn(), 2, QStringLiteral("PTC0001"), QStringLiteral("T900002"), {}, 0, early);
    addCommunication(conn(), 3, QStringLiteral("PTC0001"), QStringLiteral("T900002"), {}, 0, early);  // second line
    // Not pending for the department:
    addCommunication(conn(), 4, QStringLiteral("PTC0003"), QStringLiteral("T900003"), QStringLiteral("X"));
    addCommunication(conn(), 5, QStringLiteral("PTC0004"), QStringLiteral("T900003"), QStringLiteral("R"));
    addCommunication(conn(), 6, QStringLiteral("PTC0005"), QStringLiteral("T900003"), {}, 1);  // a cash communication
    addCommunication(conn(), 7, QStringLiteral("PTC0006"), QString());                         // no patient
    addCommunication(conn(), 8, QStringLiteral("LBC0001"), QStringLiteral("T900003"));         // another department

    // Only PTC0001 and PTC0002 pass the filters. Lines with status X or R, IsCash 1, an empty
    // hospital number, or a request of another prefix are each left out.
    RowSet rows = station::sp_PTCommunication(conn());
    EXPECT_TRUE(station::PTCommunicationWaiting(conn()));
    // PTC0001 has the earlier request date and the smaller number, so either ordering gives this
    // list.
    EXPECT_EQ(column(rows, QStringLiteral("RequestNum")), (QStringList{QStringLiteral("PTC0001"), QStringLiteral("PTC0002")}));
    // Each row repeats the count of pending requests, not its own line count.
    EXPECT_EQ(column(rows, QStringLiteral("total")), (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
    EXPECT_EQ(rows.text(0, QStringLiteral("HospNum")), QStringLiteral("T900002"));

    // Marks both lines of PTC0001 as processed, which leaves one request with a total of 1.
    setCommunicationStatus(conn(), QStringLiteral("PTC0001"), QStringLiteral("X"));
    rows = station::sp_PTCommunication(conn());
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.integer(0, QStringLiteral("total")), 1);

    setCommunicationStatus(conn(), QStringLiteral("PTC0002"), QStringLiteral("X"));
    EXPECT_TRUE(station::sp_PTCommunication(conn()).isEmpty());
    EXPECT_FALSE(station::PTCommunicationWaiting(conn())) << "the lines left are not pending for the department";
}

TEST_F(Polled, DischargeNoticesCountAdmissionsByTheirNewestNotice)
{
    const QDateTime day1(QDate(2026, 12, 12), QTime(9, 0));
    const QDateTime day2(QDate(2026, 12, 13), QTime(9, 0));
    addAdmission(conn(), QStringLiteral("990001"), QStringLiteral("T990001"));
    addAdmission(conn(), QStringLiteral("990002"), QStringLiteral("T990002"));
    addAdmission(conn(), QStringLiteral("990003"), QStringLiteral("T990003"));
    addAdmission(conn(), QStringLiteral("990004"), QStringLiteral("T990004"), true);
    addAdmission(conn(), QStringLiteral("990005"), QStringLiteral("T990005"));

    // The poll's "is there one" always agrees with the count.
    const auto count = [&] {
        const RowSet rows = clinical_area::spPT_LoadDischargeNoticeCount(conn());
        // An empty result becomes -1, so the first check for 0 also requires the procedure to
        // return a row when nothing is waiting.
        const long long n = rows.isEmpty() ? -1 : rows.integer(0, QStringLiteral("recCount"));
        EXPECT_EQ(clinical_area::DischargeNoticeWaiting(conn()), n > 0);
        return n;
    };
    EXPECT_EQ(count(), 0);

    addNotice(conn(), 1, QStringLiteral("990001"), QStringLiteral("T990001"), day1, false);  // waiting
    addNotice(conn(), 2, QStringLiteral("990002"), QStringLiteral("T990002"), day1, false);  // older, not cleared
    addNotice(conn(), 3, QStringLiteral("990002"), QStringLiteral("T990002"), day2, true);   // newest cleared
    addNotice(conn(), 4, QStringLiteral("990003"), QStringLiteral("T990003"), day1, true);   // older cleared
    addNotice(conn(), 5, QStringLiteral("990003"), QStringLiteral("T990003"), day2, false);  // newest waiting
    addNotice(conn(), 6, QStringLiteral("990004"), QStringLiteral("T990004"), day1, false);  // already discharged
    addNotice(conn(), 7, QStringLiteral("990005"), QStringLiteral("T990005"), day1, false);  // two notices,
    addNotice(conn(), 8, QStringLiteral("990005"), QStringLiteral("T990005"), day2, false);  // one admission
    // Three are counted: 990001, 990003 (its newest notice waits) and 990005 once despite two
    // notices. 990002's newest notice is cleared and 990004 is discharged.
    EXPECT_EQ(count(), 3);

    // Stamps every uncleared notice, so no admission has a waiting newest notice.
    clearNotices(conn());
    EXPECT_EQ(count(), 0);
}

TEST_F(Polled, GymAlertsAreTheSheetsBetweenTheirAlertAndDueDates)
{
    // Dates come from the server clock, so the alert window matches the dates the procedure
    // compares against.
    const QDate today = serverToday(conn());
    addAdmission(conn(), QStringLiteral("990011"), QStringLiteral("T990011"), false, QStringLiteral("O'NEIL"));
    addGymSheet(conn(), QStringLiteral("PT0001"), QStringLiteral("T990011"), QStringLiteral("990011"), today.addDays(-3),
                today.addDays(2));
    addGymSheet(conn(), QStringLiteral("PT0002"), QStringLiteral("T990011"), QStringLiteral("990011"), today, today);
    addGymSheet(conn(), QStringLiteral("PT0003"), QStringLiteral("T990011"), QStringLiteral("990011"), today.addDays(1),
                today.addDays(5));  // not yet
    addGymSheet(conn(), QStringLiteral("PT0004"), QStringLiteral("T990011"), QStringLiteral("990011"), today.addDays(-9),
                today.addDays(-1));  // past due

    // A sheet is kept when its alert date is today or earlier and its due date is today or later.
    // That keeps PT0001 (-3 to +2) and PT0002 (today to today); PT0003 starts tomorrow and PT0004
    // was due yesterday.
    const RowSet rows = clinical_area::spPT_AlertGym(conn());
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_TRUE(clinical_area::GymAlertDue(conn()));
    // Columns are read by name, whatever case the engine gives them.
    EXPECT_EQ(rows.columns().join(u'|').toLower(), QStringLiteral("hospnum|idnum|patient name|alert date|due date"));
    // Earliest due date first.
    EXPECT_EQ(rows.date(0, QStringLiteral("Due Date")), today);
    EXPECT_EQ(rows.date(1, QStringLiteral("Due Date")), today.addDays(2));
    // The name is built as last, first middle from addAdmission's fixed JUAN SANTOS, with the
    // apostrophe intact.
    EXPECT_EQ(rows.text(0, QStringLiteral("Patient Name")), QStringLiteral("O'NEIL, JUAN SANTOS"));

    // Removes the two sheets inside the window, leaving only PT0003 and PT0004.
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_Gym WHERE RequestNum IN ('PT0001', 'PT0002')"));
    EXPECT_TRUE(clinical_area::spPT_AlertGym(conn()).isEmpty());
    EXPECT_FALSE(clinical_area::GymAlertDue(conn())) << "a sheet not yet due and one past due";
}

TEST_F(Polled, ProgressEntriesOfOnePatientNewestFirst)
{
    // Inserts one progress entry with fixed evaluation and endorsement texts; ProgressDate and
    // SavedAt both take the given time.
    const auto add = [&](long long id, const QString& idNum, const QDateTime& at, const QString& progress) {
        conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPTProgress (ProgressID, IdNum, ProgressDate, "
                                   "InitialEvaluation, Progress, Endorsement, SavedAt) VALUES (?, ?, ?, 'EVAL', ?, 'ENDORSE', ?)"),
                    {id, idNum, at, progress, at});
    };
    // tbPTProgress is not among the tables SetUp clears, so the test first removes the rows of its
    // two patients itself.
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPTProgress WHERE IdNum IN ('990021', '990022')"));
    // Rows are inserted out of date order (Dec 2, Dec 9, Dec 5), so a newest-first result shows
    // that the procedure sorts rather than keeping insertion order.
    add(900001, QStringLiteral("990021"), QDateTime(QDate(2026, 12, 2), QTime(9, 0)), QStringLiteral("FIRST"));
    add(900002, QStringLiteral("990021"), QDateTime(QDate(2026, 12, 9), QTime(9, 0)), QStringLiteral("THIRD"));
    add(900003, QStringLiteral("990021"), QDateTime(QDate(2026, 12, 5), QTime(9, 0)), QStringLiteral("SECOND"));
    add(900004, QStringLiteral("990022"), QDateTime(QDate(2026, 12, 6), QTime(9, 0)), QStringLiteral("OTHER"));

    // The patient number is padded with spaces on both sides and must still match.
    const RowSet rows = station::sp_Get_RehabPtProgress(conn(), QStringLiteral(" 990021 "));
    // The result has exactly these four upper-case headers, in this order.
    EXPECT_EQ(rows.columns(), (QStringList{QStringLiteral("PROGRESS DATE"), QStringLiteral("INITIAL EVALUATION"),
                                           QStringLiteral("PROGRESS NOTES"), QStringLiteral("ENDORSEMENT")}));
    EXPECT_EQ(column(rows, QStringLiteral("PROGRESS NOTES")),
              (QStringList{QStringLiteral("THIRD"), QStringLiteral("SECOND"), QStringLiteral("FIRST")}));
    // An unknown patient gives an empty set, not an error.
    EXPECT_TRUE(station::sp_Get_RehabPtProgress(conn(), QStringLiteral("990099")).isEmpty());
}

} // namespace
