// Discharge notices and clearance in the database: which requests count as
// pending for the department, the notice list by each admission's newest
// notice, and the clearance with its refusals.
#include "his/db/procedures/clinical_area/DischargeNotices.h"
#include "his/db/procedures/clinical_area/Polling.h"
#include "his/db/procedures/radiology/PendingRequests.h"
#include "polling_support.h"
#include "testkit/TestDatabase.h"

#include <functional>

using namespace his::db;
using namespace polling_fixture;
using clinical_area::ClearanceRefused;

namespace {

// An order of admission 900001 in the nursing logbook.
void addOrder(Connection& c, const QString& requestNum, const QString& revenueId, const QString& recordStatus)
{
    // Inserts one nursing-logbook order for the fixture's admission (HospNum T900001, IdNum
    // 900001, patient type 'I'), always with the same item and a request time of 2026-12-14 08:00.
    // Only the request number, revenue ID and record status vary. The cases below pass an empty
    // status for a pending order and "X" for a processed one, and the record status goes through
    // the fixture's text helper before binding.
    c.exec(QStringLiteral("INSERT INTO station.tbNurseLogBook (RequestNum, HospNum, IdNum, PatientType, ItemID, "
                          "ItemName, RevenueID, Requestdate, UserID, RecordStatus) VALUES (?, 'T900001', "
                          "'900001', 'I', 'X01', 'GAIT TRAINING', ?, ?, '0001', ?)"),
           {requestNum, revenueId, QDateTime(QDate(2026, 12, 14), QTime(8, 0)), text(recordStatus)});
}

// Every test starts from emptied polled tables and one admission, 900001 / T900001, so notices and
// requests added by one test never count in another.
class Discharges : public testkit::DbTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that conn() is open before any table is touched.
        testkit::DbTest::SetUp();
        clearPolledTables(conn());
        addAdmission(conn(), QStringLiteral("900001"), QStringLiteral("T900001"));
    }
    // Reads the recCount column of the count procedure's first row, narrowed to int.
    int noticeCount() { return int(clinical_area::spPT_LoadDischargeNoticeCount(conn()).integer(0, QStringLiteral("recCount"))); }
};

// Each case adds exactly one row of one source and asks for admission 900001's pending requests to
// a department. A case expects either one row whose Source names where it came from (WARD, FREE or
// ORDER) or no row at all.
TEST_F(Discharges, PendingRequestsOfTheAdmissionToTheDepartment)
{
    const struct {
        const char* what;
        std::function<void(Connection&)> add;
        const char* dept;
        // what labels the trace, add inserts the case's row, and dept is the department code the
        // procedure is asked about.
        const char* source;  // nullptr: nothing pending
    } cases[] = {
        {"a pending ward request", [](Connection& c) { addCommunication(c, 1, QStringLiteral("PTC0001"), QStringLiteral("T900001")); }, "PT", "WARD"},
        {"a charged ward request", [](Connection& c) { addCommunication(c, 1, QStringLiteral("PTC0001"), QStringLiteral("T900001"), QStringLiteral("X")); }, "PT", nullptr},
        {"a revoked ward request", [](Connection& c) { addCommunication(c, 1, QStringLiteral("PTC0001"), QStringLiteral("T900001"), QStringLiteral("R")); }, "PT", nullptr},
        {"a cash communication", [](Connection& c) { addCommunication(c, 1, QStringLiteral("PTC0001"), QStringLiteral("T900001"), {}, 1); }, "PT", nullptr},
        {"a ward request to another department", [](Connection& c) { addCommunication(c, 1, QStringLiteral("LBC0001"), QStringLiteral("T900001")); }, "PT", nullptr},
        {"the same, asked for that department", [](Connection& c) { addCommunication(c, 1, QStringLiteral("LBC0001"), QStringLiteral("T900001")); }, "LB", "WARD"},
        {"a pending free-typed request", [](Connection& c) { addFreeTypedRequest(c, QStringLiteral("MR0001"), QStringLiteral("900001"), QStringLiteral("P")); }, "PT", "FREE"},
        {"a processed free-typed request", [](Connection& c) { addFreeTypedRequest(c, QStringLiteral("MR0001"), QStringLiteral("900001"), QStringLiteral("X")); }, "PT", nullptr},
        {"a free-typed request of another admission", [](Connection& c) { addFreeTypedRequest(c, QStringLiteral("MR0001"), QStringLiteral("900002"), QStringLiteral("P")); }, "PT", nullptr},
        {"a pending order to the department", [](Connection& c) { addOrder(c, QStringLiteral("PT0001"), QStringLiteral("PT"), {}); }, "PT", "ORDER"},
        {"a processed order", [](Connection& c) { addOrder(c, QStringLiteral("PT0001"), QStringLiteral("PT"), QStringLiteral("X")); }, "PT", nullptr},
        {"a pending order to another department", [](Connection& c) { addOrder(c, QStringLiteral("XR0001"), QStringLiteral("XR"), {}); }, "PT", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All three source tables are emptied before each case, so only that case's row can be
        // found; without this, an earlier pending row would make every later "nothing pending"
        // case fail.
        for (const char* table : {"station.tbNurseCommunicationFile", "station.tbNursePTRequestLink", "station.tbNurseLogBook"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        c.add(conn());
        const RowSet rows = radiology::spRadio_PendingRequestPatient(conn(), QStringLiteral("900001"), QString::fromLatin1(c.dept));
        // A null source means the request must not count, so the procedure must return an empty
        // set.
        if (!c.source) {
            EXPECT_TRUE(rows.isEmpty());
            continue;
        }
        // ASSERT_EQ returns from the whole test, so a wrong row count here also skips the cases
        // after it.
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(rows.text(0, QStringLiteral("Source")), QString::fromLatin1(c.source));
    }
}

// 900001 has an older cleared notice at 08:00 and a newer uncleared one at 10:00, 900002 has one
// cleared notice at 09:00, and 900003 is discharged. The list is expected to hold two rows: 900002
// at 09:00 first, then 900001 at 10:00 with a null ClearDate. So the list is built from each
// admission's newest notice, even when an older one is already cleared.
TEST_F(Discharges, TheListShowsTheNewestNoticeOfEachAdmissionStillInTheHospital)
{
    addAdmission(conn(), QStringLiteral("900002"), QStringLiteral("T900002"));
    // The trailing true marks this admission as discharged, which is why its notice must stay out
    // of the list.
    addAdmission(conn(), QStringLiteral("900003"), QStringLiteral("T900003"), true);
    const QDateTime t(QDate(2026, 12, 14), QTime(8, 0));
    // The last argument of addNotice marks the notice as already cleared.
    addNotice(conn(), 1, QStringLiteral("900001"), QStringLiteral("T900001"), t, true);              // older, cleared
    addNotice(conn(), 2, QStringLiteral("900001"), QStringLiteral("T900001"), t.addSecs(7200), false); // newer
    addNotice(conn(), 3, QStringLiteral("900002"), QStringLiteral("T900002"), t.addSecs(3600), true);
    addNotice(conn(), 4, QStringLiteral("900003"), QStringLiteral("T900003"), t, false);              // discharged
    const RowSet rows = clinical_area::spPT_LoadDischargeNotice(conn());
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.text(0, QStringLiteral("IdNum")), QStringLiteral("900002"));  // oldest notice first
    EXPECT_FALSE(rows.isNull(0, QStringLiteral("ClearDate")));
    EXPECT_EQ(rows.text(1, QStringLiteral("IdNum")), QStringLiteral("900001"));
    EXPECT_TRUE(rows.isNull(1, QStringLiteral("ClearDate")));
    EXPECT_EQ(rows.text(1, QStringLiteral("PatientName")), QStringLiteral("TESTPATIENT, JUAN SANTOS"));
    EXPECT_EQ(rows.dateTime(1, QStringLiteral("noticedate")), t.addSecs(7200));

    // The clearance clears the newest notice only, with remarks as typed.
    EXPECT_EQ(noticeCount(), 1);
    // The count of 1 before this call covers only 900001's newest notice, because 900002's notice
    // is cleared and 900003 is discharged. The ID is padded with blanks and still clears 900001,
    // so the count drops to 0. The remarks hold apostrophes and must come back exactly as typed.
    clinical_area::spPT_ClearPatientForDischarge(conn(), QStringLiteral(" 900001 "), QStringLiteral("0002"),
                                                 QStringLiteral("Family's home program; no 'PT' pending"));
    EXPECT_EQ(noticeCount(), 0);
    // The patient view is expected to return one row, the 10:00 notice, which now carries the
    // clear date, the clearing user 0002 and the remarks. The older 08:00 notice does not show up
    // as a second row.
    const RowSet cleared = clinical_area::spPT_LoadDischargeNoticePatient(conn(), QStringLiteral("900001"));
    ASSERT_EQ(cleared.rowCount(), 1);
    EXPECT_EQ(cleared.dateTime(0, QStringLiteral("noticedate")), t.addSecs(7200));
    EXPECT_FALSE(cleared.isNull(0, QStringLiteral("ClearDate")));
    EXPECT_EQ(cleared.text(0, QStringLiteral("UserID")), QStringLiteral("0002"));
    EXPECT_EQ(cleared.text(0, QStringLiteral("ClearRemarks")), QStringLiteral("Family's home program; no 'PT' pending"));
    EXPECT_EQ(cleared.text(0, QStringLiteral("LastName")), QStringLiteral("TESTPATIENT"));
}

// Each ID hits one refusal. "" has no admission, 900004 is admitted but has no notice, 900002's
// notice is already cleared, and 900001 has a pending ward request. Each call must throw
// ClearanceRefused with that reason and leave the number of cleared notices as it was.
TEST_F(Discharges, AClearanceIsRefusedWithItsReasonAndChangesNothing)
{
    const QDateTime t(QDate(2026, 12, 14), QTime(8, 0));
    addAdmission(conn(), QStringLiteral("900002"), QStringLiteral("T900002"));
    addAdmission(conn(), QStringLiteral("900004"), QStringLiteral("T900004"));
    addNotice(conn(), 1, QStringLiteral("900001"), QStringLiteral("T900001"), t, false);
    addNotice(conn(), 2, QStringLiteral("900002"), QStringLiteral("T900002"), t, true);
    addCommunication(conn(), 1, QStringLiteral("PTC0001"), QStringLiteral("T900001"));  // pending for 900001
    using Reason = ClearanceRefused::Reason;
    const struct {
        const char* idNum;
        Reason reason;
    } cases[] = {{"", Reason::NoAdmission},
                 {"900004", Reason::NoNotice},
                 {"900002", Reason::AlreadyCleared},
                 {"900001", Reason::PendingRequests}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idNum);
        // The count is taken again for every case, so a clearance that wrongly goes through shows
        // up in the case that caused it.
        const QVariant before = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseDischargeNotice "
                                                             "WHERE PTClearDate IS NOT NULL"));
        // A clearance that returns normally is recorded as a failure without stopping the loop.
        // Only ClearanceRefused is caught here, so any other exception leaves the test.
        try {
            clinical_area::spPT_ClearPatientForDischarge(conn(), QString::fromLatin1(c.idNum), QStringLiteral("0001"), {});
            ADD_FAILURE() << "cleared";
        } catch (const ClearanceRefused& e) {
            EXPECT_EQ(e.reason(), c.reason);
        }
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseDischargeNotice "
                                               "WHERE PTClearDate IS NOT NULL")),
                  before);
    }
}

} // namespace
