// Saving a cash assessment: its numbers, its lines, its refusals and a
// failure in the middle, on the database.
#include "cash_support.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/Assessments.h"
#include "testkit/TestDatabase.h"

#include <gtest/gtest.h>

namespace cash_test {
namespace {

using cash::AssessmentHandler;
namespace cases = his::db::demo::cases;

// Each test gets the database prepared by DbTest; the cases build their input through the shared
// Input, Row and ThreeRowsAndAnEmptyOne helpers.
class AssessmentSave : public testkit::DbTest {};

// With the counter at 57, Save and SavePrint number the assessment "PT57" and the older handler
// pads it to "PT000057"; the handlers differ in how many audit entries they write and only Save
// stores the remarks.
TEST_F(AssessmentSave, NumbersLinesAndAuditOfEachHandler)
{
    struct Case {
        AssessmentHandler handler;
        const char* number;
        long long audits;
        bool remarks;
    } const table[] = {
        {AssessmentHandler::Save, "PT57", 3, true},
        {AssessmentHandler::SavePrint, "PT57", 1, false},
        {AssessmentHandler::Older, "PT000057", 0, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.number);
        // Emptying the lines first means the query below sees only this save's three lines.
        conn().exec(QStringLiteral("DELETE FROM billing.tbcashassessment"));
        // From 57 and 100 one save leaves the assessment counter at 58 and the request counter at
        // 103, each coded row taking the next request number as AS101 to AS103; the empty row gets
        // none.
        SetCounters(conn(), 57, 100);
        const long long auditsBefore = AuditCount(conn());
        const auto out = cash::SaveAssessment(conn(), Input(c.handler, ThreeRowsAndAnEmptyOne()));
        EXPECT_EQ(out.AssessmentNum, QString::fromLatin1(c.number));
        EXPECT_EQ(out.RowRefs, (QStringList{"AS101", "AS102", "AS103"}));
        EXPECT_EQ(ReadCounters(conn()).AssessmentNum, 58);
        EXPECT_EQ(ReadCounters(conn()).RequestNum, 103);
        EXPECT_EQ(AuditCount(conn()) - auditsBefore, c.audits);
        const auto lines = conn().query(QStringLiteral(
            "SELECT assessnum, AssessmentNum, ItemID, Quantity, Amount, PatientName, Therapist, Remarks, UserID, DoctorID "
            "FROM billing.tbcashassessment ORDER BY assessnum"));
        ASSERT_EQ(lines.rowCount(), 3);
        EXPECT_EQ(lines.text(1, QStringLiteral("assessnum")), QStringLiteral("AS102"));
        EXPECT_EQ(lines.text(1, QStringLiteral("AssessmentNum")), QString::fromLatin1(c.number));
        // Amounts are compared as Money formatted with two decimals.
        EXPECT_EQ(his::db::Money::fromVariant(lines.value(1, QStringLiteral("Amount"))).toString(), QStringLiteral("700.50"));
        EXPECT_EQ(his::db::Money::fromVariant(lines.value(2, QStringLiteral("Amount"))).toString(), QStringLiteral("0.01"));
        // The apostrophe is stored whole, the therapist on every line.
        EXPECT_EQ(lines.text(0, QStringLiteral("PatientName")), QStringLiteral("O'BRIEN, ANNA"));
        EXPECT_EQ(lines.text(2, QStringLiteral("Therapist")), QStringLiteral("MARIA L SANTOS, PTRP"));
        EXPECT_EQ(lines.text(0, QStringLiteral("Remarks")), c.remarks ? QStringLiteral("first visit") : QString());
        EXPECT_EQ(lines.text(0, QStringLiteral("UserID")), QString::fromLatin1(cases::AssessmentClerk));
    }
}

// With ForBIR set the number comes from a slip counter instead, prefixed PTI for a cash-basis
// patient and PTO for a walk-in or personal visit. The two slip counters are added together, so
// the test holds whichever one a class uses.
TEST_F(AssessmentSave, TaxRegistrationNumbersFollowThePatientsClass)
{
    struct Case {
        QString idNum;
        const char* prefix;
    } const table[] = {{QString::fromLatin1(cases::CashBasis), "PTI"}, {QString::fromLatin1(cases::WalkIn), "PTO"},
                       {QString::fromLatin1(cases::PersonalVisit), "PTO"}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.idNum.toStdString());
        const Counters before = ReadCounters(conn());
        auto in = Input(AssessmentHandler::Save, ThreeRowsAndAnEmptyOne(), c.idNum);
        in.ForBIR = true;
        const auto out = cash::SaveAssessment(conn(), in);
        EXPECT_TRUE(out.AssessmentNum.startsWith(QString::fromLatin1(c.prefix))) << out.AssessmentNum.toStdString();
        const Counters after = ReadCounters(conn());
        EXPECT_EQ(after.AssessmentNum, before.AssessmentNum);  // the assessment counter is not touched
        EXPECT_EQ(after.IPDSlip + after.OPDSlip, before.IPDSlip + before.OPDSlip + 1);  // one slip number per save
        EXPECT_EQ(after.RequestNum, before.RequestNum + 3);
    }
}

// CheckAssessment is given no connection, so each refusal here comes from the input alone; a
// physiatrist of only spaces counts as missing.
TEST_F(AssessmentSave, IncompleteAssessmentsAreRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(cash::AssessmentInput&)> change;
    } const table[] = {
        {"no physiatrist", [](auto& in) { in.Physiatrist = QStringLiteral("  "); }},
        {"no patient picked", [](auto& in) { in.IdNum.clear(); in.HospNum.clear(); in.PatientName.clear(); }},
        {"empty grid", [](auto& in) { in.Rows = {Row("", "", "", "", "")}; }},
        {"no rows at all", [](auto& in) { in.Rows.clear(); }},
        {"a coded row without amount", [](auto& in) { in.Rows[0].Amount.reset(); }},
        // An exam no rate priced, as the chart window refuses it.
        {"a coded row priced 0.00", [](auto& in) { in.Rows[1].Amount = his::db::Money(); }},
        // Counted in the total, but nothing to post it under.
        {"an amount without a code", [](auto& in) { in.Rows[2] = Row("RX", "", "REHAB EQUIPMENT USE", "", "250.00"); }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        auto in = Input(AssessmentHandler::Save, ThreeRowsAndAnEmptyOne());
        c.change(in);
        EXPECT_TRUE(cash::CheckAssessment(in).has_value());
    }
    // Exact texts for the zero-amount and uncoded-row refusals; the uncoded message names the row
    // by its position counting from 1, with its description and amount.
    auto zero = Input(AssessmentHandler::Save, ThreeRowsAndAnEmptyOne());
    zero.Rows[1].Amount = his::db::Money();
    EXPECT_EQ(cash::CheckAssessment(zero)->Text, QStringLiteral("You cannot post zero amount. Please check your entry."));
    auto uncoded = Input(AssessmentHandler::Save, ThreeRowsAndAnEmptyOne());
    uncoded.Rows[2] = Row("RX", "", "REHAB EQUIPMENT USE", "", "250.00");
    EXPECT_EQ(cash::CheckAssessment(uncoded)->Text,
              QStringLiteral("Row 3 (REHAB EQUIPMENT USE, amount 250.00) has no item code, so it cannot be posted. "
                             "Nothing was saved; enter its code or remove the row."));
    auto ok = Input(AssessmentHandler::Save, ThreeRowsAndAnEmptyOne());
    EXPECT_FALSE(cash::CheckAssessment(ok).has_value());
    // A save with no rows at all gets the generic refusal, shown under the title "Message".
    const auto refusal = cash::CheckAssessment(Input(AssessmentHandler::Save, {}));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Text, QStringLiteral("Can't Save Incomplete Data!"));
    EXPECT_EQ(refusal->Title, QStringLiteral("Message"));
    // The older handler does not ask for a physiatrist.
    ok.Handler = AssessmentHandler::Older;
    ok.Physiatrist.clear();
    EXPECT_FALSE(cash::CheckAssessment(ok).has_value());
}

// From counters 57 and 100, the fourth entry of the row list is refused by the database while the
// save is under way; the counters, lines and audit entries all read as before, so no part of the
// save outlives the failure.
TEST_F(AssessmentSave, AFailureAtRowThreeLeavesNoLineAndTheCountersAsTheyWere)
{
    SetCounters(conn(), 57, 100);
    const Counters before = ReadCounters(conn());
    const long long audits = AuditCount(conn());
    const long long lines = LineCount(conn());
    auto rows = ThreeRowsAndAnEmptyOne();
    // The third coded row's description is longer than its column: the
    // database refuses that line.
    rows[3].Particular = QString(161, u'X');
    EXPECT_THROW(cash::SaveAssessment(conn(), Input(AssessmentHandler::Save, rows)), his::db::DbError);
    EXPECT_EQ(ReadCounters(conn()), before);
    EXPECT_EQ(LineCount(conn()), lines);
    EXPECT_EQ(AuditCount(conn()), audits);
}

TEST_F(AssessmentSave, AMissingCounterRowStopsTheSave)
{
    // Without the counter row the save throws DbError and no line is written.
    conn().exec(QStringLiteral("DELETE FROM billing.tbAssessmentNum"));
    const long long lines = LineCount(conn());
    EXPECT_THROW(cash::SaveAssessment(conn(), Input(AssessmentHandler::Save, ThreeRowsAndAnEmptyOne())), his::db::DbError);
    EXPECT_EQ(LineCount(conn()), lines);
}

// A second connection to the same database stands for the other workstation.
TEST_F(AssessmentSave, TwoWorkstationsSavingAtOnceGetDistinctNumbers)
{
    SetCounters(conn(), 500, 9000);
    auto second = db().connectAgain();
    const auto in = Input(AssessmentHandler::SavePrint, ThreeRowsAndAnEmptyOne());
    // The first workstation holds its counters in an open transaction while
    // the second one would wait; saved one after the other they never share.
    const auto a = cash::SaveAssessment(conn(), in);
    // The first save took PT500 and request numbers 9001 to 9003, so the second starts at PT501
    // and AS9004.
    const auto b = cash::SaveAssessment(*second, in);
    EXPECT_EQ(a.AssessmentNum, QStringLiteral("PT500"));
    EXPECT_EQ(b.AssessmentNum, QStringLiteral("PT501"));
    EXPECT_EQ(b.RowRefs.first(), QStringLiteral("AS9004"));
}

} // namespace
} // namespace cash_test
