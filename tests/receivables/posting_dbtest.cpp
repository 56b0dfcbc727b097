// Posting late charges: one save is one transaction holding the slip, every
// row, the stock card, the audit entries and the account's receivable
// summary; a refusal or a failure leaves nothing and takes no number.
#include "../charging/chart/chart_support.h"
#include "../charging/chart/posting_support.h"
#include "his/db/demo/DemoCases.h"
#include "his/dberror/DbError.h"
#include "receivables/ReceivablePosting.h"

#include <gtest/gtest.h>

namespace posting_test {
namespace {

using receivables::PostReceivable;
namespace cases = his::db::demo::cases;

// Fixture over the chart tests' database fixture. Each test here calls PostReceivable against demo
// accounts and compares counters, written-row counts or the receivable summary with snapshots
// taken before the call.
class ReceivablePostingDb : public chart_test::ChartDb {
protected:
    QString billed() { return QString::fromLatin1(cases::BilledLateCharges); }
    // Builds the posting input from the shared Input helper for the billed account. It sets a
    // requesting doctor whose name holds an apostrophe, so every save through this helper carries
    // that character into the ledger.
    charging::chart::PostingInput input(QVector<charging::panel::ChargeGridRow> rows)
    {
        auto in = Input(conn(), billed(), std::move(rows));
        in.DoctorName = QStringLiteral("DR. O'HARA");
        return in;
    }
    // count starts at -1, so a summary read from an account with no summary row differs from any
    // real count, 0 included. The defaulted == lets a test compare whole summaries in one
    // expectation.
    struct Summary {
        long long count = -1;
        QString amount;
        bool operator==(const Summary&) const = default;
    };
    Summary summary()
    {
        const auto rs = conn().query(QStringLiteral("SELECT LateChargeCount, LateChargeAmount FROM "
                                                    "billing.tbReceivableOtherInfo WHERE IdNum = ?"),
                                     {billed()});
        // A missing summary row yields the default {-1, empty amount}. A before-and-after
        // comparison still matches when the row stays absent.
        if (rs.isEmpty())
            return {};
        return {rs.integer(0, QStringLiteral("LateChargeCount")),
                his::db::Money::fromVariant(rs.value(0, QStringLiteral("LateChargeAmount"))).toString()};
    }
    // Four rows: a doctor's fee, a therapy of quantity 2, and the same supply twice with different
    // quantities and amounts. Only the two CS rows pass the extra stock arguments, and the test
    // below expects exactly two stock-card rows from them.
    QVector<charging::panel::ChargeGridRow> feeTherapyAndTwoSupplies()
    {
        return {Row("MD", "295", "DR. O'HARA'S FEE", "1", "500.00"), Row("PT", "1001", "HOT PACK", "2", "150.00"),
                Row("CS", "SUP001", "ELASTIC BANDAGE", "2", "85.75", "CSR", "SUP001"),
                Row("CS", "SUP001", "ELASTIC BANDAGE", "1", "42.00", "CSR", "SUP001")};
    }
};

TEST_F(ReceivablePostingDb, EveryRowPostsUnderOneSlipWithItsAuditAndTheAccountSummary)
{
    // The slip counter is set to 123, which gives C0123P and leaves the counter at 124. The
    // lab-number counter starts at 57 and ends four higher, at 61, after the four rows.
    SetCounters(conn(), 123, 57);
    const Written before = ReadWritten(conn());
    const auto out = PostReceivable(conn(), input(feeTherapyAndTwoSupplies()));

    EXPECT_EQ(out.ChargeSlipNo, QStringLiteral("C0123P"));
    ASSERT_EQ(out.Lines.size(), 4);
    // The two stock rows take consecutive request numbers.
    EXPECT_EQ(out.Lines[2].RequestNum, QStringLiteral("PT59"));
    EXPECT_EQ(out.Lines[3].RequestNum, QStringLiteral("PT60"));
    EXPECT_EQ(ReadCounters(conn()).ChargeSlip, 124);
    EXPECT_EQ(ReadCounters(conn()).Labnum, 61);
    const Written now = ReadWritten(conn());
    // These are differences from the snapshot rather than absolute counts, because the demo data
    // already holds ledger, stock and audit rows.
    EXPECT_EQ(now.Ledger - before.Ledger, 4);
    EXPECT_EQ(now.StockCard - before.StockCard, 2);
    EXPECT_EQ(now.Audit - before.Audit, 4) << "one audit entry per posted row, stock rows included";
    // Exactly two audit entries carry the remark naming the slip and the supply code, one for each
    // of the two SUP001 rows.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail WHERE Remarks = ?"),
                            {QStringLiteral("Save Charges for Patient: DELA CRUZ, JUAN ( C0123P - SUP001 ) ")})
                  .toInt(),
              2);

    const auto ledger = conn().query(QStringLiteral("SELECT Description, Source, DoctorName FROM billing.tbBillCharges "
                                                    "WHERE ChargeSlip = 'C0123P' ORDER BY ChargeID"));
    ASSERT_EQ(ledger.rowCount(), 4);
    EXPECT_EQ(ledger.text(0, "Description"), QStringLiteral("DR. O'HARA'S FEE")) << "an apostrophe posts whole";
    // The fee is its own doctor's; the therapy the requesting doctor's.
    EXPECT_EQ(ledger.text(0, "DoctorName"), QStringLiteral("DR. O'HARA'S FEE"));
    EXPECT_EQ(ledger.text(1, "DoctorName"), QStringLiteral("DR. O'HARA"));
    // Every row of this save carries source L, the source the summary check below filters on.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(ledger.text(r, "Source"), QStringLiteral("L")) << "row " << r;

    // The summary counts the demo's late charges and these four.
    const auto net = conn().query(QStringLiteral("SELECT COUNT(CASE WHEN ReversalOf IS NULL THEN 1 END) AS n, ")
                                      + conn().dialect().sumCents(QStringLiteral("Amount"))
                                      + QStringLiteral(" AS c FROM billing.tbBillCharges WHERE IdNum = ? AND Source = 'L'"),
                                  {billed()});
    EXPECT_EQ(summary(), (Summary{net.integer(0, "n"), his::db::Money::fromUnits(net.integer(0, "c")).toString()}));
    // Whatever late charges the demo held before, the count includes at least this save's four
    // rows.
    EXPECT_GE(summary().count, 4);
}

// Two cases run in counter mode, where the slip is the whole counter number. Two run with ForBIR,
// where the slip carries a class prefix and the in-patient or out-patient slip counter moves
// instead of the counter-mode one.
TEST_F(ReceivablePostingDb, SlipNumbersByCounterAndByTaxRegistrationClass)
{
    // A billed visit for the out-patient class.
    const QString visit = QString::fromLatin1(cases::CompanyVisit);
    conn().exec(QStringLiteral("UPDATE patient_data.tbOutPatient SET BillingDate = AdmDate WHERE IdNum = ?"), {visit});
    const struct {
        long long counter;
        bool forBIR;
        const char* idNum;
        const char* slipStart;  // the whole number, or the class prefix
    } cases[] = {
        {123, false, cases::BilledLateCharges, "C0123P"},
        {12345678, false, cases::BilledLateCharges, "C12345678P"},
        {500, true, cases::BilledLateCharges, "PTI"},
        {500, true, cases::CompanyVisit, "PTO"},
    };
    // labnum is raised by 10 before each case (910, 920, 930, 940), so every case starts from its
    // own lab number.
    long long labnum = 900;
    for (const auto& c : cases) {
        SetCounters(conn(), c.counter, labnum += 10);
        const Counters before = ReadCounters(conn());
        auto in = Input(conn(), QString::fromLatin1(c.idNum), {Row("PT", "1001", "HOT PACK", "1", "150.00")});
        in.ForBIR = c.forBIR;
        const QString slip = PostReceivable(conn(), in).ChargeSlipNo;
        const Counters after = ReadCounters(conn());
        if (!c.forBIR) {
            EXPECT_EQ(slip, QString::fromLatin1(c.slipStart));
            EXPECT_EQ(after.ChargeSlip, c.counter + 1);
            continue;
        }
        // In ForBIR mode only the prefix is checked: PTI for the billed in-patient account and PTO
        // for the company visit.
        EXPECT_TRUE(slip.startsWith(QString::fromLatin1(c.slipStart))) << slip.toStdString();
        EXPECT_EQ(after.ChargeSlip, before.ChargeSlip) << "the counter-mode number is left alone";
        const bool inPatient = QString::fromLatin1(c.slipStart) == QLatin1String("PTI");
        // A PTI case must move only the in-patient slip counter by one; a PTO case must move only
        // the out-patient one.
        EXPECT_EQ(after.IPDSlip - before.IPDSlip, inPatient ? 1 : 0) << c.idNum;
        EXPECT_EQ(after.OPDSlip - before.OPDSlip, inPatient ? 0 : 1) << c.idNum;
    }
}

// The observer throws a DbError on the first stock-card insert. Once the last row is removed, the
// only stock row left is the third, so the failure comes at that row.
TEST_F(ReceivablePostingDb, AFailureAtTheThirdRowsStockCardLeavesNothingPosted)
{
    SetCounters(conn(), 700, 70);
    const Written before = ReadWritten(conn());
    const Counters counters = ReadCounters(conn());
    const Summary sum = summary();
    conn().setStatementObserver([](const QString& sql, const QVariantList&) {
        if (sql.contains(QStringLiteral("INSERT INTO inventory.tbStockCard"), Qt::CaseInsensitive))
            throw his::db::DbError(QStringLiteral("the stock card is out of reach"));
    });
    auto rows = feeTherapyAndTwoSupplies();
    rows.removeLast();
    // Row counts, counters and the summary must all equal their snapshots. Whatever the first rows
    // wrote and whatever numbers were taken must go with the failed save.
    EXPECT_THROW(PostReceivable(conn(), input(rows)), his::db::DbError);
    // The observer is cleared so it does not outlive this test's posting.
    conn().setStatementObserver({});
    EXPECT_EQ(ReadWritten(conn()), before);
    EXPECT_EQ(ReadCounters(conn()), counters);
    EXPECT_EQ(summary(), sum);
}

TEST_F(ReceivablePostingDb, WithoutACounterRowTheSaveStopsAndPostsNothing)
{
    // With the slip-counter table emptied, the save finds no counter row. It must throw DbError
    // and write no row.
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPTChargeSlip"));
    const Written before = ReadWritten(conn());
    EXPECT_THROW(PostReceivable(conn(), input({Row("PT", "1001", "HOT PACK", "1", "150.00")})), his::db::DbError);
    EXPECT_EQ(ReadWritten(conn()), before);
}

} // namespace
} // namespace posting_test
