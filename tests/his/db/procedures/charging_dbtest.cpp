// What the charge-entry panel asks of the department's database: revenue
// codes, room classes, HMO accounts, today's charges, and the
// tax-registration slip numbers.
#include "his/db/Counter.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/Charging.h"
#include "testkit/TestDatabase.h"

using namespace his::db;
using namespace his::db::clinical_area;
namespace cases = his::db::demo::cases;

namespace {

// The fixture holds a database connection with the demo data loaded.
class Charging : public testkit::DbTest {};

// Collects the named column's text from every row in row order; with no rows the list is empty.
QStringList column(const RowSet& rows, const QString& name)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.text(r, name);
    return out;
}

// Mode "1" looks up one revenue code exactly, after trimming, and " pt " still finds PT. PT has no
// inventory location, so LocationID is null and SearchInventory is 0.
TEST_F(Charging, SearchRevenueFindsCountsAndListsOfferedCodes)
{
    const RowSet pt = spPT_SearchRevenue(conn(), QStringLiteral("1"), QStringLiteral(" pt "));
    ASSERT_EQ(pt.rowCount(), 1);
    EXPECT_EQ(pt.text(0, QStringLiteral("RevenueID")), QStringLiteral("PT"));
    EXPECT_EQ(pt.text(0, QStringLiteral("Revenue")), QStringLiteral("PHYSICAL THERAPY"));
    EXPECT_EQ(pt.text(0, QStringLiteral("WithItems")), QStringLiteral("Y"));
    EXPECT_EQ(pt.integer(0, QStringLiteral("SearchInventory")), 0);
    EXPECT_TRUE(pt.isNull(0, QStringLiteral("LocationID")));

    // CS is tied to the CSR inventory location, and its SearchInventory flag reads 1.
    const RowSet cs = spPT_SearchRevenue(conn(), QStringLiteral("1"), QStringLiteral("CS"));
    ASSERT_EQ(cs.rowCount(), 1);
    EXPECT_EQ(cs.text(0, QStringLiteral("LocationID")), QStringLiteral("CSR"));
    EXPECT_EQ(cs.text(0, QStringLiteral("InvCode")), QStringLiteral("CSR"));
    EXPECT_EQ(cs.integer(0, QStringLiteral("SearchInventory")), 1);

    // Not offered in the department's grid; a prefix is no code.
    EXPECT_TRUE(spPT_SearchRevenue(conn(), QStringLiteral("1"), QStringLiteral("XR")).isEmpty());
    EXPECT_TRUE(spPT_SearchRevenue(conn(), QStringLiteral("1"), QStringLiteral("P")).isEmpty());

    // For each text, mode "2" returns a single row holding the match count in recCount, and mode
    // "0" lists the matching codes; both are checked against the same table.
    struct Count {
        const char* text;
        long long count;
        QStringList listed;  // mode 0, code order
    } counts[] = {
        {"P", 3, {"MD", "PH", "PT"}},  // PH, PT by code; PROFESSIONAL FEE by description
        {"pha", 1, {"PH"}},
        {"", 5, {"CS", "MD", "MS", "PH", "PT"}},
        {"X", 0, {}},  // X-RAY is not offered
        {"%", 0, {}},  // typed wildcards are text
        {"_T", 0, {}},
        {"P'T", 0, {}},
    };
    for (const Count& c : counts) {
        SCOPED_TRACE(c.text);
        const RowSet n = spPT_SearchRevenue(conn(), QStringLiteral("2"), QString::fromLatin1(c.text));
        ASSERT_EQ(n.rowCount(), 1);
        EXPECT_EQ(n.integer(0, QStringLiteral("recCount")), c.count);
        // The listed codes must match in order. When rows exist, the first column is the
        // description and the second the code; their names are compared in lower case.
        const RowSet list = spPT_SearchRevenue(conn(), QStringLiteral("0"), QString::fromLatin1(c.text));
        EXPECT_EQ(column(list, QStringLiteral("RevenueID")), c.listed);
        if (!list.isEmpty()) {
            EXPECT_EQ(list.columns().value(0).toLower(), QStringLiteral("revenue"));
            EXPECT_EQ(list.columns().value(1).toLower(), QStringLiteral("revenueid"));
        }
    }
    // Mode "3" is not a known mode and throws DbError.
    EXPECT_THROW(spPT_SearchRevenue(conn(), QStringLiteral("3"), QStringLiteral("PT")), DbError);
}

TEST_F(Charging, RoomClassOfAnAdmission)
{
    // The admission id is padded and trimmed. A visit and an unknown id both give no row.
    const RowSet c = PT_GetRoomClass(conn(), QStringLiteral(" %1 ").arg(QString::fromLatin1(cases::OpenWardC)));
    ASSERT_EQ(c.rowCount(), 1);
    EXPECT_EQ(c.text(0, QStringLiteral("RoomClassID")), QStringLiteral("C"));
    EXPECT_TRUE(PT_GetRoomClass(conn(), QString::fromLatin1(cases::CompanyVisit)).isEmpty());
    EXPECT_TRUE(PT_GetRoomClass(conn(), QStringLiteral("999999")).isEmpty());

    // After the admission's room is cleared it still gives one row, now with a null room class, so
    // a known admission without a room is told apart from no admission.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET RoomID = NULL WHERE IdNum = ?"),
                {QString::fromLatin1(cases::OpenWardD)});
    const RowSet none = PT_GetRoomClass(conn(), QString::fromLatin1(cases::OpenWardD));
    ASSERT_EQ(none.rowCount(), 1);
    EXPECT_TRUE(none.isNull(0, QStringLiteral("RoomClassID")));
}

TEST_F(Charging, HmoByTheAccountOfTheAdmissionOrVisit)
{
    struct Case {
        const char* idNum;
        const char* hmo;
    } cases[] = {
        {cases::OpenHmo, "Y"},   {cases::HmoVisit, "Y"},    {cases::ErHmoVisit, "Y"},
        {cases::OpenWardA, "N"}, {cases::CompanyVisit, "N"}, {cases::PersonalVisit, "N"},
        {"999999", "N"},         {"", "N"},
    };
    // fn_IsHMO returns the text "Y" or "N". An unknown or empty id reads as "N", not as an error.
    for (const Case& c : cases)
        EXPECT_EQ(fn_IsHMO(conn(), QString::fromLatin1(c.idNum)), QString::fromLatin1(c.hmo)) << c.idNum;
}

TEST_F(Charging, TodaysChargeOfAnItemIsAnnouncedOnceUntilReversed)
{
    const QString hospNum = QStringLiteral("0000004");
    const QString idNum = QString::fromLatin1(cases::OpenWardD);
    // The patient's charges are removed first, so only the charges this test posts are seen.
    conn().exec(QStringLiteral("DELETE FROM billing.tbBillCharges WHERE HospNum = ?"), {hospNum});
    const QDateTime now = conn().serverNow();
    long long lastId = 0;
    // Each post takes the next ChargeID from the billing CHARGE series and inserts one charge in
    // the same transaction. It returns that id so a later reversal can point to it.
    auto post = [&](const QString& item, const QDateTime& when, const QString& slip, const QString& type,
                    const QVariant& reversalOf) {
        conn().transaction([&] {
            lastId = TakeSeries(conn(), QStringLiteral("billing"), QStringLiteral("CHARGE"));
            conn().exec(QStringLiteral("INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, "
                                       "RevenueID, ItemID, Description, Quantity, Amount, TransType, ChargeSlip, "
                                       "TransDate, UserID, PostingDept, Source, ReversalOf) VALUES (?, ?, ?, 'I', "
                                       "'PT', ?, 'HOT MOIST PACK', 1, 320, ?, ?, ?, '0001', 'PT', 'D', ?)"),
                        {lastId, hospNum, idNum, item, type, slip, when, reversalOf});
        });
        return lastId;
    };
    EXPECT_TRUE(sp_PT_SearchDailyCharges(conn(), hospNum, QStringLiteral("1002")).isEmpty());

    // A charge posted yesterday is not announced.
    post(QStringLiteral("1002"), now.addDays(-1), QStringLiteral("C5001P"), QStringLiteral("D"), QVariant());
    EXPECT_TRUE(sp_PT_SearchDailyCharges(conn(), hospNum, QStringLiteral("1002")).isEmpty()) << "yesterday's";

    const QDateTime earlier(now.date(), QTime(0, 5));
    // A charge at 00:05 today is announced once. The remark names the description, the slip and
    // the time as hours and minutes, and it only covers this patient's same item.
    post(QStringLiteral("1002"), earlier, QStringLiteral("C5002P"), QStringLiteral("D"), QVariant());
    const RowSet today = sp_PT_SearchDailyCharges(conn(), hospNum, QStringLiteral(" 1002 "));
    ASSERT_EQ(today.rowCount(), 1);
    EXPECT_EQ(today.text(0, QStringLiteral("Remarks")),
              QStringLiteral("HOT MOIST PACK was already charged today (slip C5002P, 00:05)."));
    EXPECT_TRUE(sp_PT_SearchDailyCharges(conn(), hospNum, QStringLiteral("1001")).isEmpty()) << "another item";
    EXPECT_TRUE(sp_PT_SearchDailyCharges(conn(), QStringLiteral("0000005"), QStringLiteral("1002")).isEmpty());

    // Reversed today: nothing left to announce.
    const long long charge = lastId;
    // A row of type "C" whose ReversalOf points to today's charge cancels it, so nothing is
    // announced.
    post(QStringLiteral("1002"), earlier.addSecs(60), QStringLiteral("C5002P"), QStringLiteral("C"), charge);
    EXPECT_TRUE(sp_PT_SearchDailyCharges(conn(), hospNum, QStringLiteral("1002")).isEmpty());
}

TEST_F(Charging, SlipNumbersAreTakenInTheSaveAndGivenBackWhenItFails)
{
    // Reads the named counter column of the PT set-up row, which holds the next number to be
    // given.
    auto next = [&](const char* column) {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM clinical_area.tbChargeSlipSetUp WHERE DepartmentCode = 'PT'")
                        .arg(QString::fromLatin1(column)))
            .toLongLong();
    };
    const long long ipd = next("IPDSlip");
    const long long opd = next("OPDSlip");
    // A slip is the department code, then the class, then the number padded with zeros to 8
    // digits; "I" and "O" each draw from their own counter.
    auto slip = [&](const char* cls) {
        return spGenerateChargeSlipFormat(conn(), QStringLiteral("PT"), QString::fromLatin1(cls))
            .text(0, QStringLiteral("ChargeSlip"));
    };
    // Inside one transaction, two "I" slips take ipd and ipd + 1, and the commit leaves the
    // counter at ipd + 2.
    conn().transaction([&] {
        EXPECT_EQ(slip("I"), QStringLiteral("PTI") + QString::number(ipd).rightJustified(8, u'0'));
        EXPECT_EQ(slip("I"), QStringLiteral("PTI") + QString::number(ipd + 1).rightJustified(8, u'0'));
        EXPECT_EQ(slip("O"), QStringLiteral("PTO") + QString::number(opd).rightJustified(8, u'0'));
    });
    EXPECT_EQ(next("IPDSlip"), ipd + 2);

    // A save that fails gives its number back.
    EXPECT_THROW(conn().transaction([&] {
        slip("I");
        throw DbError(QStringLiteral("the save failed"));
    }),
                 DbError);
    EXPECT_EQ(next("IPDSlip"), ipd + 2);
    // Without a saving transaction the call makes its own.
    EXPECT_EQ(slip("I"), QStringLiteral("PTI") + QString::number(ipd + 2).rightJustified(8, u'0'));

    // No set-up row or an unknown class: an error, never an old number.
    EXPECT_THROW(spGenerateChargeSlipFormat(conn(), QStringLiteral("XX"), QStringLiteral("I")), DbError);
    EXPECT_THROW(spGenerateChargeSlipFormat(conn(), QStringLiteral("PT"), QStringLiteral("W")), DbError);
    EXPECT_EQ(next("IPDSlip"), ipd + 3);
}

} // namespace
