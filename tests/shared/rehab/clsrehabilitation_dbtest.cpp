// The rehabilitation data class: one instance carrying values between
// windows, lists that reach the procedures with their texts whole, and the
// two lookups.
#include "his/db/Connection.h"
#include "his/db/demo/DemoCases.h"
#include "shared/ProgramValues.h"
#include "platform/data/RowSource.h"
#include "shared/rehab/clsRehabilitation.h"
#include "testkit/TestDatabase.h"

#include <functional>

using shared::clsRehabilitation;
using shared::objRehabilitation;
namespace cases = his::db::demo::cases;

namespace {

class Rehabilitation : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        shared::ResetValues();
        shared::ResetRehabilitation();
        shared::Values().cnSQL = &conn();
    }
    void TearDown() override
    {
        shared::ResetValues();
        shared::ResetRehabilitation();
        testkit::DbTest::TearDown();
    }
};

// Uses no fixture, so it resets the shared instance itself before and after. It checks that
// objRehabilitation() hands back one object whose flags start false and whose IdNum starts empty,
// and that a value set through one reference is read through any other.
TEST(RehabilitationInstance, IsOneForTheWholeRunAndStartsEmpty)
{
    shared::ResetRehabilitation();
    clsRehabilitation& first = objRehabilitation();
    EXPECT_FALSE(first.blnRecord());
    EXPECT_FALSE(first.blnStatus());
    EXPECT_TRUE(first.IdNum().isEmpty());
    // The value one window sets is the value the next one reads.
    first.setBlnStatus(true);
    first.setIdNum(QStringLiteral("100001"));
    // Equal addresses prove that each call returns the same object rather than a fresh copy that
    // happens to hold the same values.
    EXPECT_EQ(&objRehabilitation(), &first);
    EXPECT_TRUE(objRehabilitation().blnStatus());
    EXPECT_EQ(objRehabilitation().IdNum(), QStringLiteral("100001"));
    objRehabilitation().setBlnStatus(false);
    EXPECT_FALSE(first.blnStatus());
    // IdNum still holds "100001" at this point, so the reset keeps it from reaching later tests.
    shared::ResetRehabilitation();
}

namespace {
// Every row of a list read as a window shows it.
platform::RowSet all(std::unique_ptr<platform::RowSource> rows) { return platform::ReadToEnd(*rows); }
// The second overload returns a finished RowSet unchanged, and the first reads a RowSource stream
// to its end. Either way, a test can wrap any list method in all(...) whatever the method returns.
platform::RowSet all(platform::RowSet rows) { return rows; }
} // namespace

// Each search gets a name with blanks on one or both sides, and often an apostrophe. It must still
// return the demo case, so the text has to reach the query as one whole value.
TEST_F(Rehabilitation, NameSearchesFindANameWithAnApostropheAndBlanksAround)
{
    clsRehabilitation& r = objRehabilitation();
    // An empty result gives an empty string, so a search that finds nobody fails the comparison
    // instead of reading row 0 of an empty set.
    const auto firstColumn = [](const platform::RowSet& rows, const char* column) {
        return rows.isEmpty() ? QString() : rows.text(0, QString::fromLatin1(column));
    };
    EXPECT_EQ(firstColumn(all(r.SearchPatient(QStringLiteral("  O'NEILL "))), "HOSP. #"), QLatin1String(cases::ApostrophePatient));
    EXPECT_EQ(firstColumn(all(r.PatientList(QStringLiteral(" O'NEILL  "), QStringLiteral("1"))), "IdNum"),
              QLatin1String(cases::ApostropheName));
    EXPECT_EQ(firstColumn(all(r.SearchPatientWithResult(QStringLiteral(" SANTIAGO "))), "ADM #"), QLatin1String(cases::OpenWardA));
    // The counts of two come from the demo cases: two open SANTIAGO rows for kind "1", and two
    // status rows for the OpenWardA admission.
    EXPECT_EQ(all(r.LoadPTSearchPatient(QStringLiteral("SANTIAGO"), QStringLiteral("1"))).rowCount(), 2);
    EXPECT_EQ(r.CheckStatus(QString::fromLatin1(cases::OpenWardA)).rowCount(), 2);
}

// Table-driven: each entry calls one list method with sample arguments and names the column the
// procedure must return first. SCOPED_TRACE tags any failure with the method's name.
TEST_F(Rehabilitation, EachListGivesItsProceduresColumns)
{
    clsRehabilitation& r = objRehabilitation();
    const struct {
        const char* method;
        std::function<platform::RowSet()> call;
        const char* firstColumn;
    } lists[] = {
        {"CheckStatus", [&] { return r.CheckStatus(QStringLiteral("100001")); }, "PATIENT NAME"},
        {"LoadPTPatient", [&] { return all(r.LoadPTPatient(QStringLiteral("1"), {})); }, "PATIENT NAME"},
        {"LoadPTSearchPatient", [&] { return all(r.LoadPTSearchPatient({}, QStringLiteral("1"))); }, "PATIENT NAME"},
        {"LoadPTHistory", [&] { return r.LoadPTHistory(QStringLiteral("100001")); }, "PROGRESS DATE"},
        {"CashCommunication", [&] { return r.CashCommunication(); }, "REFERENCE"},
        {"PatientList", [&] { return all(r.PatientList({}, QStringLiteral("3"))); }, "HOSP. #"},
        {"SearchPatient", [&] { return all(r.SearchPatient(QStringLiteral("S"))); }, "HOSP. #"},
        {"SearchPatientWithResult", [&] { return all(r.SearchPatientWithResult({})); }, "PATIENT NAME"},
        {"PTList", [&] { return r.PTList(QStringLiteral("A")); }, "HospNum"},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.method);
        const platform::RowSet rows = l.call();
        // ASSERT rather than EXPECT, so front() is never called on an empty column list.
        ASSERT_FALSE(rows.columns().isEmpty());
        EXPECT_EQ(rows.columns().front(), QLatin1String(l.firstColumn));
    }
}

// PTPatients takes a patient kind, "I" or "O", and an ID, then fills PatientName, HospNum, AdmDate
// and DischargeDate from the match.
TEST_F(Rehabilitation, PTPatientsFillsThePatientOrEmptiesIt)
{
    clsRehabilitation& r = objRehabilitation();
    r.PTPatients(QStringLiteral("I"), QString::fromLatin1(cases::ApostropheName));
    EXPECT_EQ(r.PatientName(), QStringLiteral("O'NEILL, ROSARIO CORPUZ"));
    EXPECT_EQ(r.HospNum(), QLatin1String(cases::ApostrophePatient));
    // The expected admission date is read from tbPatient and formatted as MM/dd/yyyy, the same
    // form AdmDate returns, so the test does not depend on a fixed date in the demo data.
    const QDateTime admitted = platform::RowSet::toDateTime(conn().scalar(
        QStringLiteral("SELECT AdmDate FROM patient_data.tbPatient WHERE IdNum = ?"), {QString::fromLatin1(cases::ApostropheName)}));
    EXPECT_EQ(r.AdmDate(), admitted.toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_TRUE(r.DischargeDate().isEmpty());  // not discharged

    r.PTPatients(QStringLiteral("I"), QString::fromLatin1(cases::Discharged));
    EXPECT_FALSE(r.DischargeDate().isEmpty());

    r.PTPatients(QStringLiteral("O"), QString::fromLatin1(cases::CompanyVisit));
    EXPECT_EQ(r.PatientName(), QStringLiteral("CAYETANO, MARIBEL SY"));

    // An ID of the other kind, or none at all, finds nobody.
    for (const char* id : {cases::OpenWardA, "999999"}) {
        // Each lookup here follows the successful CompanyVisit one. Empty fields therefore show
        // that a miss clears the earlier patient instead of leaving it in place.
        r.PTPatients(QStringLiteral("O"), QString::fromLatin1(id));
        EXPECT_TRUE(r.PatientName().isEmpty()) << id;
        EXPECT_TRUE(r.AdmDate().isEmpty());
        EXPECT_TRUE(r.DischargeDate().isEmpty());
        EXPECT_TRUE(r.HospNum().isEmpty());
    }
}

// The expected code is read from the PT row of tbCoRevenueCode rather than written into the test.
// The second call checks that an unknown code empties strArcode after a successful lookup.
TEST_F(Rehabilitation, PTArcodeGivesTheChargeMemoCodeOrNothing)
{
    clsRehabilitation& r = objRehabilitation();
    r.PTArcode(QStringLiteral("1001"));
    EXPECT_EQ(r.strArcode(),
              conn().scalar(QStringLiteral("SELECT CMcode FROM build_file.tbCoRevenueCode WHERE RevenueID = 'PT'")).toString());
    r.PTArcode(QStringLiteral("NO-SUCH"));
    EXPECT_TRUE(r.strArcode().isEmpty());
}

// With no connection in the program values, a list throws DbError instead of returning an empty
// set. TearDown resets the values afterwards.
TEST_F(Rehabilitation, WithoutAConnectionAListFailsToTheCaller)
{
    shared::Values().cnSQL = nullptr;
    EXPECT_THROW(objRehabilitation().PTList(QStringLiteral("A")), his::db::DbError);
}

} // namespace
