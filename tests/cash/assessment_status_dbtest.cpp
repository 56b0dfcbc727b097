// The stored side of the status window: the list, the revoke and the
// reprint's print lines; and the walk-in registration.
#include "cash_support.h"
#include "his/db/procedures/clinical_area/Assessments.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "testkit/TestDatabase.h"

#include <gtest/gtest.h>

namespace cash_test {
namespace {

namespace ca = his::db::clinical_area;
using cash::AssessmentHandler;

// Fixture that saves a standard assessment and reads its status back from today's status list.
class AssessmentStatus : public testkit::DbTest {
protected:
    // Saves the same three coded rows and one empty row through the Save-and-Print path, so each
    // call takes a new assessment number with three stored lines.
    cash::AssessmentOutcome saved()
    {
        return cash::SaveAssessment(conn(), Input(AssessmentHandler::SavePrint, ThreeRowsAndAnEmptyOne()));
    }
    // Searches today's list by name prefix and returns the status in column 6 of the first row
    // whose column 4 holds the assessment number. A missing assessment yields a marker text, so a
    // failed comparison shows plainly what was found.
    QString statusOf(const QString& assessmentNum)
    {
        const auto rows = ca::sp_PT_AssessmentStatus(conn(), QStringLiteral("O'BR"), QDate::currentDate(),
                                                     QDate::currentDate());
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.text(r, 4) == assessmentNum)
                return rows.text(r, 6);
        return QStringLiteral("<missing>");
    }
};

TEST_F(AssessmentStatus, ListsTodaysLinesByNameWithTheirStatus)
{
    const auto a = saved();
    // The search text is lower-case while the stored name is upper-case, so the list must match
    // names regardless of case.
    const auto rows = ca::sp_PT_AssessmentStatus(conn(), QStringLiteral("o'br"), QDate::currentDate(), QDate::currentDate());
    // One row per stored line, three in all: the empty fourth row was not stored.
    ASSERT_EQ(rows.columnCount(), 12);
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.text(0, 4), a.AssessmentNum);
    EXPECT_EQ(rows.text(0, 6), QStringLiteral("OPEN"));
    // Column 5 carries the line's amount with two decimals.
    EXPECT_EQ(rows.text(0, 5), QStringLiteral("150.00"));
    // Another day, another name: nothing.
    EXPECT_EQ(ca::sp_PT_AssessmentStatus(conn(), QStringLiteral("O'BR"), QDate::currentDate().addDays(-3),
                                         QDate::currentDate().addDays(-1)).rowCount(), 0);
    // A bare percent sign lists nothing, so the search text is not taken as a match-all pattern.
    EXPECT_EQ(ca::sp_PT_AssessmentStatus(conn(), QStringLiteral("%"), QDate::currentDate(), QDate::currentDate()).rowCount(), 0);
}

TEST_F(AssessmentStatus, ARevokeTakesTheWholeAssessmentOnceAndNeverAPaidOne)
{
    const auto a = saved();
    // Revoking through any one line, here the second, marks all three lines of its assessment with
    // the time and the revoking user.
    EXPECT_EQ(ca::spGlobal_RevokeAssessment_PT(conn(), a.RowRefs[1], QStringLiteral("0001")), ca::RevokeResult::Revoked);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbcashassessment WHERE AssessmentNum = ? "
                                           "AND RevokedAt IS NOT NULL AND RevokedBy = '0001'"),
                            {a.AssessmentNum}).toInt(),
              3);
    EXPECT_EQ(statusOf(a.AssessmentNum), QStringLiteral("REVOKED"));
    // A second revoke through another line of the same assessment reports AlreadyRevoked instead
    // of revoking again.
    EXPECT_EQ(ca::spGlobal_RevokeAssessment_PT(conn(), a.RowRefs[0], QStringLiteral("0001")),
              ca::RevokeResult::AlreadyRevoked);
    // A revoked assessment cannot be reprinted: the reprint procedure raises a database error.
    EXPECT_THROW(ca::sp_pt_ReprintAssessment(conn(), QStringLiteral("0000041"), a.AssessmentNum), his::db::DbError);

    // A second assessment is saved and then marked paid on every line by setting an OR number
    // directly in the table.
    const auto b = saved();
    // The cashier takes the whole assessment; a revoke that meets even one
    // paid line is refused.
    conn().exec(QStringLiteral("UPDATE billing.tbcashassessment SET ORNumber = '1234567' WHERE AssessmentNum = ?"),
                {b.AssessmentNum});
    // A paid assessment lists its OR number as its status.
    EXPECT_EQ(statusOf(b.AssessmentNum), QStringLiteral("OR 1234567"));
    // The assessment-wide revoke is refused with Paid, and the count below proves that no line was
    // revoked.
    EXPECT_EQ(ca::spGlobal_RevokeAssessment(conn(), b.AssessmentNum, QStringLiteral("0001")), ca::RevokeResult::Paid);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbcashassessment WHERE AssessmentNum = ? "
                                           "AND RevokedAt IS NOT NULL"), {b.AssessmentNum}).toInt(), 0);
    // An unknown line reference reports NotFound rather than throwing.
    EXPECT_EQ(ca::spGlobal_RevokeAssessment_PT(conn(), QStringLiteral("AS0"), QStringLiteral("0001")), ca::RevokeResult::NotFound);
}

TEST_F(AssessmentStatus, AReprintPreparesOnlyItsOwnPrintLines)
{
    // Two assessments are saved so that one reprint can be checked against the other's print
    // lines.
    const auto a = saved();
    const auto b = saved();
    ca::sp_pt_ReprintAssessment(conn(), QStringLiteral("0000041"), a.AssessmentNum);
    ca::sp_pt_ReprintAssessment(conn(), QStringLiteral("0000041"), b.AssessmentNum);
    // The assessment is reprinted again after the other's reprint, yet it still ends with three
    // print lines. A reprint replaces its own assessment's print lines, one per stored line, and
    // leaves another assessment's lines alone.
    ca::sp_pt_ReprintAssessment(conn(), QStringLiteral("0000041"), a.AssessmentNum);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTChargePrint WHERE ChargeSlip = ?"),
                            {a.AssessmentNum}).toInt(), 3);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTChargePrint WHERE ChargeSlip = ?"),
                            {b.AssessmentNum}).toInt(), 3);
}

TEST_F(AssessmentStatus, ARegisteredWalkInIsFoundByTheWalkInList)
{
    // Only the name, sex and birth date are set; town and civil status are left unset on purpose.
    ca::CashPatient p;
    p.LastName = QStringLiteral("D'SOUZA");
    p.FirstName = QStringLiteral("MARK");
    p.Sex = QStringLiteral("M");
    p.BirthDate = QDate(1980, 2, 29);
    const auto made = ca::sp_Add_PTCashPatient(conn(), p);
    const QString idNum = made.text(0, QStringLiteral("IdNum"));
    // Walk-in ids start with W and are eight characters long; the hospital number is returned
    // separately in the same row.
    EXPECT_TRUE(idNum.startsWith(u'W'));
    EXPECT_EQ(idNum.size(), 8);
    // The walk-in list searched by last name finds only the new patient, with the hospital number
    // in column 0 and the id in column 1.
    const auto list = ca::sp_Get_PTCashPatient(conn(), QStringLiteral("D'SOUZA"), QStringLiteral("3"));
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.text(0, 1), idNum);
    EXPECT_EQ(list.text(0, 0), made.text(0, QStringLiteral("HospNum")));
    // No town or civil status searched: stored Null, not "".
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT TownID FROM patient_data.tbmaster WHERE HospNum = ?"),
                              {made.text(0, QStringLiteral("HospNum"))}).isNull());
    // A first name of a single space counts as blank: the procedure refuses it with a database
    // error.
    p.FirstName = QStringLiteral(" ");
    EXPECT_THROW(ca::sp_Add_PTCashPatient(conn(), p), his::db::DbError);
}

} // namespace
} // namespace cash_test
