// The look-ups the charging windows share, and the stock card they post to.
#include "his/components/Drug.h"
#include "his/db/demo/DemoCases.h"
#include "shared/ProgramValues.h"
#include "shared/lookups/Lookups.h"
#include "testkit/TestDatabase.h"

using namespace shared;
using his::db::DbError;
using his::db::Money;
using his::db::Quantity;
namespace cases = his::db::demo::cases;

namespace {

class Lookups : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        ResetValues();
        Values().cnSQL = &conn();
        // The employee the stock card records as its UserID.
        Values().strCurrentEmployeeCode = QStringLiteral("0004");
    }
    void TearDown() override
    {
        ResetValues();
        testkit::DbTest::TearDown();
    }
    // On-hand of an item at a location, in Quantity's text form with three decimals, as in
    // "-0.500".
    QString onHand(const QString& item, const QString& location)
    {
        return Quantity::fromVariant(conn().scalar(
                                         QStringLiteral("SELECT OnHand FROM inventory.tbinvent WHERE ItemID = ? AND LocationID = ?"),
                                         {item, location}))
            .toString();
    }
};

// Turns the demo cases' C strings into the QStrings the look-ups take.
QString id(const char* s) { return QString::fromLatin1(s); }

TEST_F(Lookups, RoomClassAndHmoOfThePatient)
{
    EXPECT_EQ(GetRoomClass(id(cases::OpenWardE)), QStringLiteral("E"));
    EXPECT_EQ(GetRoomClass(id(cases::OpenClassJ)), QStringLiteral("J"));
    // A company visit, an unknown ID and a patient with no room all give no room class.
    EXPECT_EQ(GetRoomClass(id(cases::CompanyVisit)), QString());
    EXPECT_EQ(GetRoomClass(QStringLiteral("999999")), QString());
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET RoomID = NULL WHERE IdNum = ?"), {id(cases::OpenWardE)});
    EXPECT_EQ(GetRoomClass(id(cases::OpenWardE)), QString());

    // Spaces around the ID are trimmed before the look-up.
    EXPECT_TRUE(IsHMO(QStringLiteral("  %1 ").arg(id(cases::OpenHmo))));
    EXPECT_TRUE(IsHMO(id(cases::HmoVisit)));
    EXPECT_FALSE(IsHMO(id(cases::OpenWardA)));
    EXPECT_FALSE(IsHMO(QString()));
    // Only "Y" marks an HMO company.
    conn().exec(QStringLiteral("UPDATE build_file.tbCoCompany SET IsHMO = 'y' WHERE AccountNum = 'HMO01'"));
    EXPECT_FALSE(IsHMO(id(cases::OpenHmo)));
}

TEST_F(Lookups, RestrictionsOnlyByZero)
{
    struct Case {
        bool exam;
        const char* code;
        bool restricted;
    } cases[] = {
        {true, cases::RestrictedExam, true}, {true, "1001", false}, {true, "NOSUCH", false},
        {false, cases::RestrictedItem, true}, {false, "MED001", false}, {false, "NOSUCH", false},
    };
    // Codes the build file lacks are not restricted.
    for (const Case& c : cases)
        EXPECT_EQ(c.exam ? IsExamRestricted(id(c.code)) : IsItemRestricted(id(c.code)), c.restricted) << c.code;
}

TEST_F(Lookups, OnHandAtALocation)
{
    struct Case {
        const char* item;
        const char* location;
        const char* onHand;
    } cases[] = {
        {cases::ZeroOnHandItem, "PHA", "0.000"},
        {cases::HalfOnHandItem, "PHA", "0.500"},
        {cases::NegativeOnHandItem, "CSR", "-1.000"},
        {cases::NoOnHandRowItem, "CSR", "0.000"},
        {"MED001", "CSR", "0.000"},  // held at the pharmacy only
    };
    for (const Case& c : cases) {
        // Preset so a look-up that wrote nothing would fail the check.
        Values().strOnHand = QStringLiteral("stale");
        Get_OnHand(id(c.item), id(c.location));
        // No on-hand row and an item held only elsewhere both read "0.000"; a negative on-hand is
        // kept.
        EXPECT_EQ(Values().strOnHand, id(c.onHand)) << c.item;
    }
}

TEST_F(Lookups, InventorySwitchAndStockCardRevenues)
{
    EXPECT_TRUE(IsInventorySwitchOn());
    for (const char* value : {"0", "NULL"}) {
        // A value of 0 and a NULL value both turn the switch off.
        conn().exec(QStringLiteral("UPDATE inventory.tbInvSwitch SET KeyValue = %1 WHERE IDKey = '89'").arg(id(value)));
        EXPECT_FALSE(IsInventorySwitchOn()) << value;
    }
    conn().exec(QStringLiteral("DELETE FROM inventory.tbInvSwitch"));
    // With no switch row at all it reads as off.
    EXPECT_FALSE(IsInventorySwitchOn());

    Load_StockCardRevenue();
    EXPECT_EQ(Values().strStockCardRevenueCS, QStringLiteral("CS"));
    EXPECT_EQ(Values().strStockCardRevenuePH, QStringLiteral("PH"));
    // An inactive CS revenue empties only its own value; PH keeps "PH".
    conn().exec(QStringLiteral("UPDATE build_file.tbCoRevenueCode SET PTactive = 'N' WHERE RevenueID = 'CS'"));
    Load_StockCardRevenue();
    EXPECT_EQ(Values().strStockCardRevenueCS, QString());
    EXPECT_EQ(Values().strStockCardRevenuePH, QStringLiteral("PH"));
}

TEST_F(Lookups, PnfPhicAndClassification)
{
    EXPECT_TRUE(IsPNFItem(QStringLiteral("MED001")));
    EXPECT_FALSE(IsPNFItem(id(cases::PnfCheckItem)));
    // Spaces around the item code are trimmed here too.
    EXPECT_TRUE(IsClassificationType(QStringLiteral(" %1 ").arg(id(cases::PnfCheckItem))));
    EXPECT_FALSE(IsClassificationType(QStringLiteral("SUP001")));
    EXPECT_TRUE(IsValidPHICPatient(id(cases::PhicMember)));
    EXPECT_FALSE(IsValidPHICPatient(id(cases::OpenWardB)));
}

TEST_F(Lookups, SlipNumberAndServerDate)
{
    // Each number is taken inside a transaction; its prefix joins the department and patient type
    // given, "PT" and "O".
    conn().transaction([&] { Get_ChargeSlipFormat(QStringLiteral("PT"), QStringLiteral("O")); });
    const QString first = Values().strChargeSlipFormat;
    EXPECT_TRUE(first.startsWith(QStringLiteral("PTO"))) << first.toStdString();
    conn().transaction([&] { Get_ChargeSlipFormat(QStringLiteral("PT"), QStringLiteral("O")); });
    // A second call gives another number, not the same one again.
    EXPECT_NE(Values().strChargeSlipFormat, first);

    // Without a set-up row the save stops; the old number is not reused.
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbChargeSlipSetUp"));
    Values().strChargeSlipFormat = QStringLiteral("PTO00000007");
    // Without a set-up row the call throws, and the number set before is kept, not replaced or
    // reused.
    EXPECT_THROW(conn().transaction([&] { Get_ChargeSlipFormat(QStringLiteral("PT"), QStringLiteral("O")); }), DbError);
    EXPECT_EQ(Values().strChargeSlipFormat, QStringLiteral("PTO00000007"));

    Get_ServerDate();
    // The server's clock must be within two minutes of the workstation's.
    EXPECT_LE(qAbs(Values().dtmServerDate.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(Lookups, PostStockCardRecordsTheMovementAndMovesOnHand)
{
    const QString item = QStringLiteral("SUP001");
    const QString before = onHand(item, QStringLiteral("CSR"));
    const long long movements = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM inventory.tbStockCard")).toLongLong();
    const QDateTime started = QDateTime::currentDateTime();

    // Posts a movement of 2 at 90 for an in-patient, with room 205 and inventory code CSR.
    PostStockCard(QStringLiteral("CSR"), QStringLiteral("0000003"), id(cases::OpenWardC), item, QStringLiteral("C7001P"),
                  Quantity::fromWhole(2), Money::fromWhole(90), QString(), QStringLiteral("CSR"), QStringLiteral("205"));
    const platform::RowSet card = conn().query(
        QStringLiteral("SELECT HospNum, IdNum, ItemID, MoveDate, RefNum, Quantity, Amount, UserID, DosageText, "
                       "LocationID, RoomID, InventoryCode, MoveKind FROM inventory.tbStockCard WHERE RefNum = 'C7001P'"));
    ASSERT_EQ(card.rowCount(), 1);
    EXPECT_EQ(card.text(0, QStringLiteral("HospNum")), QStringLiteral("0000003"));
    EXPECT_EQ(card.text(0, QStringLiteral("IdNum")), id(cases::OpenWardC));
    EXPECT_EQ(card.text(0, QStringLiteral("ItemID")), item);
    EXPECT_EQ(Quantity::fromVariant(card.value(0, QStringLiteral("Quantity"))), Quantity::fromWhole(2));
    EXPECT_EQ(Money::fromVariant(card.value(0, QStringLiteral("Amount"))), Money::fromWhole(90));
    EXPECT_EQ(card.text(0, QStringLiteral("UserID")), QStringLiteral("0004"));
    EXPECT_EQ(card.text(0, QStringLiteral("DosageText")), QStringLiteral("PRN"));
    EXPECT_EQ(card.text(0, QStringLiteral("LocationID")), QStringLiteral("CSR"));
    EXPECT_EQ(card.text(0, QStringLiteral("RoomID")), QStringLiteral("205"));
    EXPECT_EQ(card.text(0, QStringLiteral("InventoryCode")), QStringLiteral("CSR"));
    EXPECT_EQ(card.text(0, QStringLiteral("MoveKind")), QStringLiteral("O"));
    // Stamped with the workstation's minute.
    const QDateTime moved = card.dateTime(0, QStringLiteral("MoveDate"));
    // The stamp drops the seconds, so the lower bound is the start's minute, not the start itself.
    EXPECT_GE(moved, QDateTime(started.date(), QTime(started.time().hour(), started.time().minute())));
    EXPECT_LE(moved, QDateTime::currentDateTime());
    // On-hand falls by the quantity posted: a reading of 10.000 before would now be 8.000.
    EXPECT_EQ(onHand(item, QStringLiteral("CSR")),
              (Quantity::parse(before).value() - Quantity::fromWhole(2)).toString());

    // A cancellation passes the values negated and brings the stock back.
    PostStockCard(QStringLiteral("CSR"), QStringLiteral("0000003"), id(cases::OpenWardC), item, QStringLiteral("C7001P"),
                  -Quantity::fromWhole(2), -Money::fromWhole(90), QString(), QStringLiteral("CSR"), QStringLiteral("205"));
    EXPECT_EQ(onHand(item, QStringLiteral("CSR")), before);

    // An item the location never held gets its on-hand row.
    PostStockCard(QStringLiteral("CSR"), QStringLiteral("0000003"), id(cases::OpenWardC), id(cases::NoOnHandRowItem),
                  QStringLiteral("C7002P"), Quantity::parse(QStringLiteral("0.5")).value(), Money::fromWhole(20), QString(),
                  QStringLiteral("CSR"), QString());
    // The missing row is created with the negated quantity, 0 - 0.500.
    EXPECT_EQ(onHand(id(cases::NoOnHandRowItem), QStringLiteral("CSR")), QStringLiteral("-0.500"));
    // Three movements posted, three card rows added, the cancellation among them.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM inventory.tbStockCard")).toLongLong(), movements + 3);
}

TEST_F(Lookups, TheStockCardRefusesAnIncompleteMovementWhole)
{
    his::components::Drug drug(&conn());
    // The card's date form is month/day/year with a 24-hour time.
    EXPECT_EQ(his::components::Drug::stockCardTime(QDateTime(QDate(2024, 1, 3), QTime(14, 5))),
              QStringLiteral("01/03/2024 14:05"));
    const long long movements = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM inventory.tbStockCard")).toLongLong();
    const QString before = onHand(QStringLiteral("SUP001"), QStringLiteral("CSR"));
    // Each bad case differs from a good movement in one field only.
    struct Bad {
        const char* why;
        const char* date;
        const char* location;
        int quantity;
    } bad[] = {
        {"zero quantity", "01/03/2024 14:05", "CSR", 0},
        {"a date of another form", "2024-01-03 14:05", "CSR", 1},
        {"no location", "01/03/2024 14:05", "", 1},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.why);
        EXPECT_THROW(drug.AppendStockCard(QStringLiteral("0000003"), id(cases::OpenWardC), QStringLiteral("SUP001"),
                                          id(b.date), QStringLiteral("C7003P"), Quantity::fromWhole(b.quantity), 0,
                                          Money::fromWhole(45), QStringLiteral("0004"), QStringLiteral("PRN"), QString(),
                                          id(b.location), QString(), QString(), 0, QStringLiteral("CSR"),
                                          QStringLiteral("CSR"), QString(), std::nullopt, std::nullopt, std::nullopt,
                                          QStringLiteral("O")),
                     DbError);
    }
    // Every refusal came before either write: no card row and no change to on-hand.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM inventory.tbStockCard")).toLongLong(), movements);
    EXPECT_EQ(onHand(QStringLiteral("SUP001"), QStringLiteral("CSR")), before);

    // A failure after the card row rolls both writes back.
    EXPECT_THROW(conn().transaction([&] {
        drug.AppendStockCard(QStringLiteral("0000003"), id(cases::OpenWardC), QStringLiteral("SUP001"),
                             QStringLiteral("01/03/2024 14:05"), QStringLiteral("C7004P"), Quantity::fromWhole(1), 0,
                             Money::fromWhole(45), QStringLiteral("0004"), QStringLiteral("PRN"), QString(),
                             QStringLiteral("CSR"), QString(), QString(), 0, QStringLiteral("CSR"), QStringLiteral("CSR"),
                             QString(), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("O"));
        // Thrown after a successful append, so the rollback must undo both the card row and the
        // on-hand change.
        throw DbError(QStringLiteral("the save failed"));
    }),
                 DbError);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM inventory.tbStockCard")).toLongLong(), movements);
    EXPECT_EQ(onHand(QStringLiteral("SUP001"), QStringLiteral("CSR")), before);
}

} // namespace
