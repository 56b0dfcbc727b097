// The rules the reports read from the database, the same on both engines: an
// assessment is paid when its receipt, trimmed as the program trims, is not
// empty; its patient is an admission when the number, so trimmed, is digits
// only (his::db::IsAdmissionNumber); and a line of the department's services
// that comes from an assessment has a number no line of the ledger has.
#include "his/db/PatientKeys.h"
#include "his/db/demo/DemoCases.h"
#include "testkit/TestDatabase.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace his::db;
namespace cases = his::db::demo::cases;

namespace {

class ServicesView : public testkit::DbTest {
protected:
    // One paid or unpaid line of an assessment, reference "AS<n>".
    void assess(long long n, const QString& idNum, const QVariant& receipt)
    {
        conn().exec(QStringLiteral("INSERT INTO billing.tbcashassessment (assessnum, AssessmentNum, IdNum, HospNum, "
                                   "RevenueID, ItemID, Quantity, Amount, DeptCode, UserID, TransDate, ORNumber) "
                                   "VALUES (?, ?, ?, '0000013', 'PT', '1001', 1, '310.00', 'PT', '0003', ?, ?)"),
                    {QStringLiteral("AS%1").arg(n), QStringLiteral("PT%1").arg(n), idNum,
                     QDateTime(QDate(2027, 1, 5), QTime(10, 0)), receipt});
    }
};

// Each receipt and each patient's number as the view reads it, beside the
// program's own rule for it.
TEST_F(ServicesView, APaidReceiptAndAnAdmissionAreToldByTheProgramsRules)
{
    const QVariant none(QMetaType(QMetaType::QString));
    const struct {
        const char* what;
        QString idNum;
        QVariant receipt;
        bool paid;
        bool admission;
    } cases[] = {
        {"an admission, paid", QStringLiteral("100013"), QStringLiteral("7000001"), true, true},
        {"an admission with blanks around it", QStringLiteral("  100013 "), QStringLiteral(" 7000002 "), true, true},
        {"an admission between a tab and a line break", QStringLiteral("\t100013\n"), QStringLiteral("7000003"), true, true},
        {"an admission after a no-break space", QStringLiteral("\u00A0100013"), QStringLiteral("7000004"), true, true},
        {"a visit, no receipt", QStringLiteral("200001B"), none, false, false},
        {"a walk-in, an empty receipt", QStringLiteral("W0000003"), QStringLiteral(""), false, false},
        {"a walk-in, a blank receipt", QStringLiteral("W0000004"), QStringLiteral("   "), false, false},
        {"a receipt of a tab and an ideographic space", QStringLiteral("100014"), QStringLiteral("\t\u3000"), false, true},
        {"a blank inside the number", QStringLiteral("1000 13"), QStringLiteral("7000005"), true, false},
        {"full-width digits", QStringLiteral("\uFF11\uFF10\uFF10"), QStringLiteral("7000006"), true, false},
        {"no number at all", QStringLiteral("  "), QStringLiteral("7000007"), true, false},
    };
    long long n = 990001;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The program's rules, which the view must agree with.
        ASSERT_EQ(IsAdmissionNumber(c.idNum), c.admission);
        ASSERT_EQ(!c.receipt.toString().trimmed().isEmpty(), c.paid);

        assess(++n, c.idNum, c.receipt);
        const RowSet row = conn().query(QStringLiteral("SELECT IdNum, ORNumber, IsPaid, PatientType FROM billing.vwAssessments "
                                                       "WHERE assessnum = ?"),
                                        {QStringLiteral("AS%1").arg(n)});
        ASSERT_EQ(row.rowCount(), 1);
        EXPECT_EQ(row.integer(0, QStringLiteral("IsPaid")), c.paid ? 1 : 0);
        EXPECT_EQ(row.text(0, QStringLiteral("ORNumber")), c.paid ? c.receipt.toString().trimmed() : QString());
        EXPECT_EQ(row.isNull(0, QStringLiteral("ORNumber")), !c.paid);
        EXPECT_EQ(row.text(0, QStringLiteral("PatientType")), c.admission ? QStringLiteral("I") : QStringLiteral("O"));
        EXPECT_EQ(row.text(0, QStringLiteral("IdNum")), c.idNum.trimmed());

        // The services take a paid line, of the same kind; an unpaid one not.
        const RowSet service = conn().query(
            QStringLiteral("SELECT PatientType, IdNum FROM billing.vwServices WHERE RequestNum = ?"), {QStringLiteral("AS%1").arg(n)});
        ASSERT_EQ(service.rowCount(), c.paid ? 1 : 0);
        if (c.paid) {
            EXPECT_EQ(service.text(0, QStringLiteral("PatientType")), c.admission ? QStringLiteral("I") : QStringLiteral("O"));
            EXPECT_EQ(service.text(0, QStringLiteral("IdNum")), c.idNum.trimmed());
        }
    }
}

// The ledger's lines are numbered from 1 and an assessment's references run
// "AS1", "AS2", …: the services of the test hospital hold both, and a paid
// assessment whose reference's number is a ledger line's number is added.
// Every line of the services has a number of its own, and an assessment's
// lines keep the order of their references.
TEST_F(ServicesView, NoLineOfTheServicesSharesItsChargeIdWithALedgerLine)
{
    // A ledger line whose number and the next are no reference yet.
    const RowSet ledger = conn().query(QStringLiteral("SELECT ChargeID FROM billing.tbBillCharges ORDER BY ChargeID"));
    QSet<QString> references;
    const RowSet assessed = conn().query(QStringLiteral("SELECT assessnum FROM billing.tbcashassessment"));
    for (int r = 0; r < assessed.rowCount(); ++r)
        references.insert(assessed.text(r, 0));
    long long ledgerLine = 0;
    for (int r = 0; r < ledger.rowCount() && ledgerLine == 0; ++r) {
        const long long id = ledger.integer(r, QStringLiteral("ChargeID"));
        if (!references.contains(QStringLiteral("AS%1").arg(id)) && !references.contains(QStringLiteral("AS%1").arg(id + 1)))
            ledgerLine = id;
    }
    ASSERT_GT(ledgerLine, 0);
    assess(ledgerLine, QString::fromLatin1(cases::CashBasis), QStringLiteral("7000001"));
    assess(ledgerLine + 1, QString::fromLatin1(cases::CashBasis), QStringLiteral("7000002"));

    const RowSet counts = conn().query(
        QStringLiteral("SELECT COUNT(*) AS Lines, COUNT(ChargeID) AS Numbered, COUNT(DISTINCT ChargeID) AS Numbers, "
                       "SUM(CASE WHEN ORNumber IS NOT NULL THEN 1 ELSE 0 END) AS Assessed FROM billing.vwServices"));
    const long long lines = counts.integer(0, QStringLiteral("Lines"));
    EXPECT_GT(counts.integer(0, QStringLiteral("Assessed")), 2) << "the test hospital's paid assessments and the two added";
    EXPECT_EQ(counts.integer(0, QStringLiteral("Numbered")), lines) << "a line without a number";
    EXPECT_EQ(counts.integer(0, QStringLiteral("Numbers")), lines) << "two lines of the services share a number";
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM billing.vwServices V JOIN billing.tbBillCharges L "
                                         "ON L.ChargeID = V.ChargeID WHERE V.ORNumber IS NOT NULL"))
                  .toInt(),
              0)
        << "an assessment's line has the number of a ledger line";

    const RowSet added = conn().query(QStringLiteral("SELECT RequestNum FROM billing.vwServices WHERE RequestNum IN (?, ?) "
                                                     "ORDER BY ChargeID"),
                                      {QStringLiteral("AS%1").arg(ledgerLine + 1), QStringLiteral("AS%1").arg(ledgerLine)});
    ASSERT_EQ(added.rowCount(), 2);
    EXPECT_EQ(added.text(0, 0), QStringLiteral("AS%1").arg(ledgerLine));
    EXPECT_EQ(added.text(1, 0), QStringLiteral("AS%1").arg(ledgerLine + 1));
}

} // namespace
