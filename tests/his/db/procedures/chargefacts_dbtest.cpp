// What pricing and the PT diagnosis frame read of the patient and the build
// file: the ICU station and the emergency-room visit, an exam's build-file
// rates (also with the code search's exam), the stored PT diagnosis and the
// therapist list.
#include "his/components/CodeSearch.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/build_file/PTExam.h"
#include "his/db/procedures/clinical_area/Therapists.h"
#include "his/db/procedures/patient_data/PTDiagnosis.h"
#include "his/db/procedures/patient_data/PricingFacts.h"
#include "testkit/TestDatabase.h"

using namespace his::db;
namespace cases = his::db::demo::cases;

namespace {

// The fixture holds a database connection with the demo data loaded.
class ChargeFacts : public testkit::DbTest {};

TEST_F(ChargeFacts, IcuStationsAndEmergencyRoomVisits)
{
    struct Case { const char* id; bool icu, er; } table[] = {
        {cases::OpenIcu, true, false},   {cases::OpenPicu, true, false}, {cases::OpenNur, true, false},
        {cases::OpenWardC, false, false}, {cases::ErHmoVisit, false, true}, {cases::CompanyVisit, false, false},
        {"999999", false, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.id);
        // Each patient id is padded with spaces, so both lookups must trim it. The id "999999" is
        // unknown and reads as neither ICU nor emergency room.
        const QString id = QStringLiteral(" %1 ").arg(QString::fromLatin1(c.id));
        EXPECT_EQ(patient_data::IsICUStation(conn(), id), c.icu);
        EXPECT_EQ(patient_data::IsERPatient(conn(), id), c.er);
    }
    // A station written in lower case is no ICU station.
    conn().exec(QStringLiteral("UPDATE build_file.TbCoRoom SET StationID = 'nur' WHERE RoomID = 'NUR1'"));
    EXPECT_FALSE(patient_data::IsICUStation(conn(), QString::fromLatin1(cases::OpenNur)));
}

TEST_F(ChargeFacts, AnExamsBuildFileRatesByCodeAndWithTheSearch)
{
    // The exam code is passed padded and is trimmed. HMORate is an array of rates, and index 9 is
    // read here.
    const build_file::PTExamBuildRates rates = build_file::ExamRatesOf(conn(), QStringLiteral(" 1001 "));
    EXPECT_EQ(rates.ERRate, Money::fromWhole(700));
    EXPECT_EQ(rates.IcuRate, Money::fromWhole(825));
    EXPECT_EQ(rates.HMOICURATE, Money::fromWhole(860));
    EXPECT_EQ(rates.HMORate[9], Money::fromWhole(775));  // HMORateJ
    // An unknown exam returns default-constructed rates, with a zero Money, rather than failing.
    EXPECT_EQ(build_file::ExamRatesOf(conn(), QStringLiteral("NO-SUCH")).IcuRate, Money());

    // The code search's exam carries the same row, and its restriction.
    his::components::CodeSearch search(&conn());
    ASSERT_TRUE(search.SearchListing(QStringLiteral("1001"), his::components::CodeSearch::PTExam));
    // The code search's exam record carries the same build-file rates. Its RateI equals the build
    // file's emergency-room rate.
    EXPECT_EQ(search.PTExamRecord.BuildRates.HMORate, rates.HMORate);
    EXPECT_EQ(search.PTExamRecord.BuildRates.IcuRate, rates.IcuRate);
    EXPECT_EQ(search.PTExamRecord.BuildRates.ERRate, search.PTExamRecord.RateI);
    EXPECT_FALSE(search.PTExamRecord.Restricted);
    // The demo's restricted exam is flagged Restricted, and exam 1001 is not.
    ASSERT_TRUE(search.SearchListing(QString::fromLatin1(cases::RestrictedExam), his::components::CodeSearch::PTExam));
    EXPECT_TRUE(search.PTExamRecord.Restricted);
}

TEST_F(ChargeFacts, ThePTDiagnosisIsStoredAndReadOnTheAdmissionOrTheVisit)
{
    const QString admission = QString::fromLatin1(cases::NoDiagnosis);
    const QString visit = QString::fromLatin1(cases::PersonalVisit);
    EXPECT_FALSE(patient_data::HasStoredPTDiagnosis(conn(), admission));
    // The smallest code other than "00" is taken as a named diagnosis, whose catalogue name is
    // checked after the save.
    const QString code = conn().scalar(QStringLiteral("SELECT MIN(Code) FROM clinical_area.tbcoPTDiagnosis WHERE Code <> '00'")).toString();
    const auto named = patient_data::PTDiagnosisByCode(conn(), code);
    ASSERT_TRUE(named.has_value());
    EXPECT_FALSE(patient_data::PTDiagnosisByCode(conn(), QStringLiteral("ZZ")).has_value());

    const QDateTime when = conn().serverNow();
    // Each save stores over the diagnosis read just before it.
    const auto read = [&](const QString& id) {
        // With nothing stored yet, a default StoredPTDiagnosis supplies the record passed to the
        // save.
        return patient_data::PTDiagnosisOf(conn(), id).value_or(patient_data::StoredPTDiagnosis{}).record();
    };
    // Each save returns the number of patient rows written: 1 for a known admission or visit, and
    // 0 for the unknown id "999999".
    EXPECT_EQ(patient_data::StorePTDiagnosis(conn(), admission, code, QString(), when, read(admission)), 1);
    EXPECT_EQ(patient_data::StorePTDiagnosis(conn(), visit, QStringLiteral("00"), QStringLiteral("PATIENT'S OWN WORDS"),
                                             std::nullopt, read(visit)),
              1);
    EXPECT_EQ(patient_data::StorePTDiagnosis(conn(), QStringLiteral("999999"), code, QString(), std::nullopt,
                                             read(QStringLiteral("999999"))),
              0);

    const auto a = patient_data::PTDiagnosisOf(conn(), admission);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->Code, code);
    // The stored description is the catalogue's name for the code, not a text passed in. The
    // diagnosis date is set because a time was given.
    EXPECT_EQ(a->Description, named->Diagnosis);
    EXPECT_TRUE(patient_data::HasStoredPTDiagnosis(conn(), admission));
    EXPECT_FALSE(conn().scalar(QStringLiteral("SELECT PTDiagnosisDate FROM patient_data.tbPatient WHERE IdNum = ?"), {admission}).isNull());
    const auto v = patient_data::PTDiagnosisOf(conn(), visit);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->Code, QStringLiteral("00"));
    // The "00" diagnosis keeps the free text given in Others.
    EXPECT_EQ(v->Others, QStringLiteral("PATIENT'S OWN WORDS"));
    EXPECT_FALSE(patient_data::PTDiagnosisOf(conn(), QStringLiteral("999999")).has_value());
}

TEST_F(ChargeFacts, TherapistsByFirstName)
{
    // The therapist list returns every row of the technician table, sorted by first name in
    // ascending order.
    const auto therapists = clinical_area::PTTherapists(conn());
    ASSERT_FALSE(therapists.empty());
    EXPECT_EQ(int(therapists.size()),
              conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbcoPTTechnician")).toInt());
    for (size_t i = 1; i < therapists.size(); ++i)
        EXPECT_LE(therapists[i - 1].FirstName, therapists[i].FirstName);
}

} // namespace
