// Posting the charge grid: one save is one transaction with its numbers,
// on each database engine.
#include "chart_support.h"
#include "posting_support.h"
#include "charging/chart/ChargePosting.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/Posting.h"
#include "testkit/TestDatabase.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace posting_test {
namespace {

using charging::chart::CheckPosting;
using charging::chart::PostCharges;
using charging::chart::PostingClass;
using shared::Values;
namespace cases = his::db::demo::cases;

// Reuses the chart fixture's database setup under this suite's name.
class PostingDb : public chart_test::ChartDb {};

QString ward() { return QString::fromLatin1(cases::OpenWardA); }
QString visit() { return QString::fromLatin1(cases::CompanyVisit); }

// One row of each posting kind: a doctor's fee, a procedure, and a supply drawn from location CSR;
// most tests below post these three.
QVector<charging::panel::ChargeGridRow> mdPtSupply()
{
    return {Row("MD", "295", "PROFESSIONAL FEE - DR. SANTOS", "1", "500.00"),
            Row("PT", "1001", "HOT PACK", "2", "150.00"),
            Row("CS", "SUP001", "ELASTIC BANDAGE", "2", "85.75", "CSR", "SUP001")};
}

TEST_F(PostingDb, ThreeRowsShareOneSlipAndEachRowItsOwnRequestNumber)
{
    // The slip counter starts at 1234 and the request counter at 57, so every number expected
    // below follows from these two values.
    SetCounters(conn(), 1234, 57);
    // A snapshot, so that the row counts below are compared as differences.
    const Written before = ReadWritten(conn());
    const auto onHand = [&] {
        return his::db::Quantity::fromVariant(conn().scalar(
            QStringLiteral("SELECT OnHand FROM inventory.tbinvent WHERE ItemID = 'SUP001' AND LocationID = 'CSR'")));
    };
    const his::db::Quantity onHandBefore = onHand();
    const auto out = PostCharges(conn(), Input(conn(), ward(), mdPtSupply()));

    // One slip for the whole save: 1234 prints as C1234P, request numbers run 57, 58 and 59 in
    // grid order, and the counters are left at 1235 and 60.
    EXPECT_EQ(out.ChargeSlipNo, QStringLiteral("C1234P"));
    ASSERT_EQ(out.Lines.size(), 3);
    EXPECT_EQ(out.Lines[0].RequestNum, QStringLiteral("PT57"));
    EXPECT_EQ(out.Lines[1].RequestNum, QStringLiteral("PT58"));
    EXPECT_EQ(out.Lines[2].RequestNum, QStringLiteral("PT59"));
    EXPECT_EQ(out.Lines[2].Class, PostingClass::Stock);
    const Counters after = ReadCounters(conn());
    EXPECT_EQ(after.ChargeSlip, 1235);
    EXPECT_EQ(after.Labnum, 60);

    const Written now = ReadWritten(conn());
    EXPECT_EQ(now.Ledger - before.Ledger, 3);
    EXPECT_EQ(now.Logbook - before.Logbook, 3);
    EXPECT_EQ(now.StockCard - before.StockCard, 1);
    EXPECT_EQ(now.Audit - before.Audit, 2);  // the MD and PT rows

    // ChargeID follows grid order, so ledger row 1 is the procedure and row 2 is the supply.
    const auto ledger = conn().query(QStringLiteral("SELECT ItemID, Amount, Quantity, RequestNum, Source, DoctorName "
                                                    "FROM billing.tbBillCharges WHERE ChargeSlip = 'C1234P' ORDER BY ChargeID"));
    ASSERT_EQ(ledger.rowCount(), 3);
    // Amount holds the unit price of 150.00, not 2 × 150.
    EXPECT_EQ(his::db::Money::fromVariant(ledger.value(1, "Amount")).toString(), QStringLiteral("150.00"));
    EXPECT_EQ(his::db::Quantity::fromVariant(ledger.value(2, "Quantity")).toString(), QStringLiteral("2.000"));
    EXPECT_EQ(ledger.text(2, "RequestNum"), QStringLiteral("PT59"));
    // A fee posted to an open account is recorded as a direct charge, D.
    EXPECT_EQ(ledger.text(0, "Source"), QStringLiteral("D"));
    const auto book = conn().query(QStringLiteral("SELECT requestnum, Therapist, ReferringDocID, ResultStatus "
                                                  "FROM clinical_area.tbptlogbook WHERE refnum = 'C1234P' ORDER BY requestnum"));
    ASSERT_EQ(book.rowCount(), 3);
    // Every logbook row, including the fee's and the supply's, carries the therapist and referring
    // doctor from the input and has no result status yet.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(book.text(r, "Therapist"), QStringLiteral("MARIA REYES, PTRP"));
        EXPECT_EQ(book.text(r, "ReferringDocID"), QStringLiteral("296"));
        EXPECT_EQ(book.text(r, "ResultStatus"), QString());
    }
    const auto card = conn().query(QStringLiteral("SELECT RefNum, LocationID, ItemID, Quantity, Amount "
                                                  "FROM inventory.tbStockCard WHERE RefNum = 'C1234P'"));
    ASSERT_EQ(card.rowCount(), 1);
    EXPECT_EQ(card.text(0, "LocationID"), QStringLiteral("CSR"));
    EXPECT_EQ(card.text(0, "ItemID"), QStringLiteral("SUP001"));
    EXPECT_EQ(his::db::Quantity::fromVariant(card.value(0, "Quantity")).toString(), QStringLiteral("2.000"));
    EXPECT_EQ(his::db::Money::fromVariant(card.value(0, "Amount")).toString(), QStringLiteral("85.75"));
    // On-hand stock at CSR drops by the supply's quantity of 2.
    EXPECT_EQ((onHandBefore - onHand()).toString(), QStringLiteral("2.000"));
    const auto audit = conn().query(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_AuditTrail "
                                                   "WHERE Remarks LIKE 'Save Charges for Patient:%' ORDER BY AuditID"));
    ASSERT_GE(audit.rowCount(), 2);
    // The newest audit line names the patient, the slip and item 1001.
    EXPECT_EQ(audit.text(audit.rowCount() - 1, 0),
              QStringLiteral("Save Charges for Patient: DELA CRUZ, JUAN ( C1234P - 1001 ) "));
}

TEST_F(PostingDb, TwoStockRowsGetConsecutiveRequestNumbers)
{
    SetCounters(conn(), 2000, 57);
    // Stock rows alone still take one request number each: 57, then 58.
    const auto out = PostCharges(conn(), Input(conn(), ward(),
                                               {Row("CS", "SUP001", "ELASTIC BANDAGE", "1", "85.75", "CSR", "SUP001"),
                                                Row("PH", "MED001", "PARACETAMOL", "10", "25.00", "PHA", "MED001")}));
    ASSERT_EQ(out.Lines.size(), 2);
    EXPECT_EQ(out.Lines[0].RequestNum, QStringLiteral("PT57"));
    EXPECT_EQ(out.Lines[1].RequestNum, QStringLiteral("PT58"));
    EXPECT_EQ(ReadCounters(conn()).Labnum, 59);
}

TEST_F(PostingDb, TaxRegistrationModeAdvancesTheCounterOfThePatientsClass)
{
    struct Case { QString id; bool admitted; };
    for (const Case& c : {Case{ward(), true}, Case{visit(), false}}) {
        const Counters before = ReadCounters(conn());
        auto in = Input(conn(), c.id, {Row("PT", "1001", "HOT PACK", "1", "150.00"), Row("PT", "1002", "TENS", "1", "200.00")});
        // ForBIR switches to the per-class counters: an admission takes IPDSlip with PTI, a visit
        // takes OPDSlip with PTO, padded to eight digits (42 would give PTI00000042), and
        // ChargeSlip stays where it was.
        in.ForBIR = true;
        const auto out = PostCharges(conn(), in);
        const Counters after = ReadCounters(conn());
        const long long n = c.admitted ? before.IPDSlip : before.OPDSlip;
        EXPECT_EQ(out.ChargeSlipNo, (c.admitted ? QStringLiteral("PTI") : QStringLiteral("PTO"))
                                        + QString::number(n).rightJustified(8, u'0'))
            << c.id.toStdString();
        EXPECT_EQ(after.IPDSlip, before.IPDSlip + (c.admitted ? 1 : 0)) << c.id.toStdString();
        EXPECT_EQ(after.OPDSlip, before.OPDSlip + (c.admitted ? 0 : 1)) << c.id.toStdString();
        EXPECT_EQ(after.ChargeSlip, before.ChargeSlip);
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = ?"),
                                {out.ChargeSlipNo}).toInt(), 2);
    }
}

TEST_F(PostingDb, AFailureInTheMiddleLeavesNoRowAndUsesNoNumber)
{
    SetCounters(conn(), 3000, 700);
    const Counters counters = ReadCounters(conn());
    const Written written = ReadWritten(conn());
    // The supply has no inventory location: the stock card refuses it after
    // the slip number, the fee and the procedure were already written.
    auto rows = mdPtSupply();
    rows[2].LocationID.clear();
    // The save throws DbError, and the counters and written-row counts are back where they were,
    // so everything the save had already written was rolled back.
    EXPECT_THROW(PostCharges(conn(), Input(conn(), ward(), rows)), his::db::DbError);
    EXPECT_EQ(ReadCounters(conn()), counters);
    EXPECT_EQ(ReadWritten(conn()), written);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = 'C3000P'")).toInt(), 0);
    // The next save gets the number the failed one gave back.
    rows[2].LocationID = QStringLiteral("CSR");
    // With the location restored, the same save succeeds and takes the C3000P that the failed save
    // gave back.
    EXPECT_EQ(PostCharges(conn(), Input(conn(), ward(), rows)).ChargeSlipNo, QStringLiteral("C3000P"));
}

TEST_F(PostingDb, RefusalsAreFoundBeforeAnythingIsWritten)
{
    struct Case { const char* name; QVector<charging::panel::ChargeGridRow> rows; QString text; QString title; };
    // A negative amount is reported with the quantity message and the Assessment title; a
    // department that cannot be posted is named together with its code.
    const Case table[] = {
        {"blank grid", {Row("", "", "", "", "")}, QStringLiteral("Can't Save Blank Charges!."), QStringLiteral("Message")},
        {"negative amount on the second row",
         {Row("PT", "1001", "HOT PACK", "1", "150.00"), Row("PT", "1002", "TENS", "1", "-200.00")},
         QStringLiteral("Please enter the quantity for the exam TENS."), QStringLiteral("Assessment")},
        {"zero amount", {Row("PT", "1001", "HOT PACK", "1", "150.00"), Row("PT", "1002", "TENS", "1", "0.00")},
         QStringLiteral("You cannot post zero amount. Please check your entry."), QStringLiteral("Message")},
        {"zero quantity", {Row("PT", "1001", "HOT PACK", "0", "150.00")},
         QStringLiteral("Please enter the quantity for the exam HOT PACK."), QStringLiteral("Assessment")},
        {"department that cannot be posted", {Row("PT", "1001", "HOT PACK", "1", "150.00"), Row("MS", "MS01", "MEDICAL CERTIFICATE", "1", "50.00")},
         QStringLiteral("The charge \"MEDICAL CERTIFICATE\" is of the department \"MS\", which cannot be posted here. "
                        "Nothing was saved; remove the row or change its department."),
         QStringLiteral("Message")},
    };
    for (const Case& c : table) {
        // CheckPosting returns a refusal with a text and a title, or nothing when the grid may be
        // posted.
        const auto refusal = CheckPosting(Input(conn(), ward(), c.rows));
        ASSERT_TRUE(refusal.has_value()) << c.name;
        EXPECT_EQ(refusal->Text, c.text) << c.name;
        EXPECT_EQ(refusal->Title, c.title) << c.name;
    }
    EXPECT_FALSE(CheckPosting(Input(conn(), ward(), mdPtSupply())).has_value());
    // A row without an item code between two posted rows is skipped.
    auto rows = mdPtSupply();
    // A row with a department but no item code is passed over by both the check and the save, so
    // the save writes 3 lines, not 4.
    rows.insert(1, Row("PT", "", "", "", ""));
    EXPECT_FALSE(CheckPosting(Input(conn(), ward(), rows)).has_value());
    EXPECT_EQ(PostCharges(conn(), Input(conn(), ward(), rows)).Lines.size(), 3);
}

TEST_F(PostingDb, ASaveReadsEachFactOnceTakesEachCounterOnceAndWritesEachRowOnce)
{
    // Five rows, the last two repeating kinds already in the grid, so any read or counter step
    // done once per row would count above 1.
    auto rows = mdPtSupply();
    rows << Row("PT", "1002", "TENS", "1", "200.00") << Row("CS", "SUP001", "ELASTIC BANDAGE", "1", "85.75", "CSR", "SUP001");
    auto in = Input(conn(), ward(), rows);
    in.AuditSavePrint = true;
    QMap<QString, int> seen;
    // The clock query is built from the connection's dialect, so that it matches the issued
    // statement exactly.
    const QString clock = QStringLiteral("SELECT ") + conn().dialect().now();
    // forShare may be empty; every billing-date read then counts, otherwise the check's locked
    // read is left out.
    const QString lock = conn().dialect().forShare();
    // The counter key includes the counter's name, which the statement binds as its last value.
    conn().setStatementObserver([&](const QString& sql, const QVariantList& values) {
        if (sql == clock)
            ++seen["clock"];
        else if (sql.contains(QStringLiteral("BillingDate FROM patient_data"))
                 && (lock.isEmpty() || !sql.endsWith(lock)))  // the check's lock aside
            ++seen["billing date"];
        else if (sql.contains(QStringLiteral("FROM inventory.tbInvMaster")))
            ++seen["item name"];
        else if (sql.startsWith(QStringLiteral("UPDATE clinical_area.tbptlogbook")))
            ++seen["logbook update"];
        else if (sql.contains(QStringLiteral(".tbCounter SET")))
            ++seen[QStringLiteral("counter ") + values.last().toString()];
        else if (sql.startsWith(QStringLiteral("UPDATE clinical_area.tbPTChargeSlip")))
            ++seen[sql.contains(QStringLiteral("SET Labnum")) ? "Labnum" : "ChargeSlip"];
    });
    const auto out = PostCharges(conn(), in);
    // The observer is removed before the checks below, so their queries are not counted.
    conn().setStatementObserver({});
    const QMap<QString, int> expected{{"clock", 1},           {"billing date", 1},  {"item name", 1},
                                      {"counter CHARGE", 1},  {"counter AUDIT", 1}, {"counter STOCKCARD", 1},
                                      {"Labnum", 1},          {"ChargeSlip", 1}};
    // Each kind occurs once for five rows: every counter is advanced once for the whole save, not
    // once per row.
    EXPECT_EQ(seen, expected);
    // The keys are still handed out one per row in grid order.
    const auto keys = conn().query(QStringLiteral("SELECT ChargeID FROM billing.tbBillCharges WHERE ChargeSlip = ? "
                                                  "ORDER BY RequestNum"),
                                   {out.ChargeSlipNo});
    ASSERT_EQ(keys.rowCount(), 5);
    // The ChargeIDs sorted by request number run k, k+1 … k+4, so keys taken in one step are still
    // handed out in grid order.
    for (int r = 1; r < 5; ++r)
        EXPECT_EQ(keys.value(r, 0).toLongLong(), keys.value(0, 0).toLongLong() + r);
    const auto audit = conn().query(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_AuditTrail WHERE Remarks LIKE ? "
                                                   "ORDER BY AuditID"),
                                    {QStringLiteral("%") + out.ChargeSlipNo + QStringLiteral("%")});
    // There are three row lines, for the fee, PT 1001 and PT 1002, with none for the stock rows,
    // then one Save / Print line because AuditSavePrint is set.
    ASSERT_EQ(audit.rowCount(), 4);
    EXPECT_EQ(audit.text(2, 0), QStringLiteral("Save Charges for Patient: DELA CRUZ, JUAN ( %1 - 1002 ) ").arg(out.ChargeSlipNo));
    EXPECT_EQ(audit.text(3, 0), QStringLiteral("Save / Print Charges for Patient: DELA CRUZ, JUAN ( %1 ) ").arg(out.ChargeSlipNo));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbptlogbook WHERE refnum = ? AND Therapist = ?"),
                            {out.ChargeSlipNo, in.Therapist}).toInt(), 5);
}

TEST_F(PostingDb, RequestModeMarksTheLogbookAndTheWardLinesAndAuditsOnlyStock)
{
    SetCounters(conn(), 4000, 900);
    const QString id = ward();
    // A pending ward request for the same admission and item; the save is expected to mark its
    // RecordStatus X.
    conn().exec(QStringLiteral("INSERT INTO station.tbNurseCommunicationFile (CommID, RequestNum, IdNum, HospNum, RevenueID, "
                               "ItemID, Description, Quantity, Price, Amount, WithItems, OpenPrice, SearchInventory, "
                               "RequestDate, RecordStatus) VALUES (990001, 'PTC990001', ?, '0000001', 'PT', '1001', "
                               "'HOT PACK', 2, 75, 150, 'N', 'N', 0, ?, '')"),
                {id, QDateTime::currentDateTime()});
    const Written before = ReadWritten(conn());
    auto in = Input(conn(), id, mdPtSupply());
    in.RequestMode = true;
    const auto out = PostCharges(conn(), in);
    const auto book = conn().query(QStringLiteral("SELECT requestnum, ResultStatus, Therapist FROM clinical_area.tbptlogbook "
                                                  "WHERE refnum = ? ORDER BY requestnum"),
                                   {out.ChargeSlipNo});
    ASSERT_EQ(book.rowCount(), 3);
    // In request mode the logbook rows of the fee and the procedure are marked X.
    EXPECT_EQ(book.text(0, "ResultStatus"), QStringLiteral("X"));
    EXPECT_EQ(book.text(1, "ResultStatus"), QStringLiteral("X"));
    EXPECT_EQ(book.text(2, "ResultStatus"), QString());  // the stock row's logbook is not touched
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT RecordStatus FROM station.tbNurseCommunicationFile WHERE CommID = 990001")).toString(),
              QStringLiteral("X"));
    // Every row of a ward-request save is a request row, the stock row too.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges WHERE ChargeSlip = ? AND Source = 'R'"),
                            {out.ChargeSlipNo}).toInt(), 3);
    // A single audit line, for the stock row; the fee and procedure rows, which an ordinary save
    // audits, get none here.
    EXPECT_EQ(ReadWritten(conn()).Audit - before.Audit, 1);
}

TEST_F(PostingDb, ApostrophesPostWhole)
{
    // Apostrophes in the description, the doctor and the therapist must reach the tables
    // unchanged.
    auto in = Input(conn(), ward(), {Row("PT", "1001", "PATIENT'S HOME PROGRAM", "1", "150.00")});
    in.DoctorName = QStringLiteral("DR. D'ANGELO");
    in.Therapist = QStringLiteral("O'NEILL, PTRP");
    const auto out = PostCharges(conn(), in);
    const auto row = conn().query(QStringLiteral("SELECT Description, DoctorName FROM billing.tbBillCharges WHERE ChargeSlip = ?"),
                                  {out.ChargeSlipNo});
    ASSERT_EQ(row.rowCount(), 1);
    EXPECT_EQ(row.text(0, "Description"), QStringLiteral("PATIENT'S HOME PROGRAM"));
    EXPECT_EQ(row.text(0, "DoctorName"), QStringLiteral("DR. D'ANGELO"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Therapist FROM clinical_area.tbptlogbook WHERE refnum = ?"), {out.ChargeSlipNo}).toString(),
              QStringLiteral("O'NEILL, PTRP"));
}

TEST_F(PostingDb, TwoWorkstationsNeverShareANumber)
{
    // A second connection to the same database acts as another workstation.
    auto second = db().connectAgain();
    const auto a = PostCharges(conn(), Input(conn(), ward(), mdPtSupply()));
    const auto b = PostCharges(*second, Input(*second, ward(), mdPtSupply()));
    EXPECT_NE(a.ChargeSlipNo, b.ChargeSlipNo);
    QStringList all;
    for (const auto& l : a.Lines + b.Lines)
        all << l.RequestNum;
    all.removeDuplicates();
    // Two saves of three rows each give six distinct request numbers.
    EXPECT_EQ(all.size(), 6);
}

TEST_F(PostingDb, TheUnknownAdmissionIsAnError)
{
    const Counters counters = ReadCounters(conn());
    auto in = Input(conn(), ward(), {Row("PT", "1001", "HOT PACK", "1", "150.00")});
    // An admission number absent from the data: the save throws and takes no number.
    in.IdNum = QStringLiteral("999999");
    EXPECT_THROW(PostCharges(conn(), in), his::db::DbError);
    EXPECT_EQ(ReadCounters(conn()), counters);
}

// A direct charge to an account that is already billed is recorded as a
// late charge; to an open account as a direct one.
TEST(PostingSource, BilledAccountsGetLateCharges)
{
    // A plain database without the chart fixture; the procedure is called directly, inside its own
    // transaction.
    testkit::TestDatabase db;
    his::db::Connection& c = db.conn();
    struct Case {
        const char* idNum;
        const char* source;
    };
    // A billed account gets source L and an open ward account gets D, checked in both the ledger
    // and the logbook.
    const Case cases_[] = {{cases::BilledLateCharges, "L"}, {cases::OpenWardA, "D"}};
    int slip = 9000;
    for (const Case& k : cases_) {
        const QString hospNum =
            c.scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IdNum = ?"), {QString::fromLatin1(k.idNum)})
                .toString();
        // Each case gets its own slip, C9001P and then C9002P, so each lookup below finds only
        // that case's row.
        const QString slipNo = QStringLiteral("C%1P").arg(++slip);
        his::db::clinical_area::DirectChargeLine line;
        line.HospNum = hospNum;
        line.IdNum = QString::fromLatin1(k.idNum);
        line.ItemID = QStringLiteral("1001");
        line.Amount = his::db::Money::fromWhole(300);
        line.Qty = his::db::Quantity::fromWhole(1);
        line.TransDate = c.serverNow();
        line.RevenueID = QStringLiteral("PT");
        line.UserID = QStringLiteral("0001");
        line.Description = QStringLiteral("ULTRASOUND");
        line.PatientType = QStringLiteral("I");
        line.ChargeSlip = slipNo;
        // The first cell the procedure returns is the request number, used below to find the
        // logbook row.
        const QString req = c.transaction([&] { return his::db::clinical_area::sp_GetPt_AppendCharging(c, line).text(0, 0); });
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Source FROM billing.tbBillCharges WHERE ChargeSlip = ?"), {slipNo}).toString(),
                  QString::fromLatin1(k.source))
            << k.idNum;
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Source FROM clinical_area.tbptlogbook WHERE requestnum = ?"), {req}).toString(),
                  QString::fromLatin1(k.source))
            << k.idNum;
    }
}

} // namespace
} // namespace posting_test
