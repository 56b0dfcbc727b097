// The patient search component: what it loads for an admission, a visit and
// a patient, what it keeps when a load finds nothing, and how a refresh
// shows an account's change.
#include "his/components/PatientSearch.h"
#include "his/db/Connection.h"
#include "his/db/demo/DemoCases.h"
#include "testkit/TestDatabase.h"

using his::components::PatientSearch;
using namespace his::db;
namespace cases = his::db::demo::cases;

namespace {

class PatientSearchDb : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        QString server;
        ASSERT_TRUE(search.InitConnection(conn(), server));
        EXPECT_FALSE(server.isEmpty());
    }
    QVariant scalar(const QString& sql, const QString& id) { return conn().scalar(sql, {id}); }
    PatientSearch search;
};

TEST_F(PatientSearchDb, AnAdmissionComesWithItsRoomDatesAccountAndPatient)
{
    QString id = QStringLiteral(" %1 ").arg(QLatin1String(cases::OpenIcu));
    ASSERT_TRUE(search.ValidateAdmission(id));
    EXPECT_EQ(id, QLatin1String(cases::OpenIcu));  // given back trimmed
    const auto& a = search.Admission;
    EXPECT_EQ(a.IdNum, QLatin1String(cases::OpenIcu));
    EXPECT_EQ(a.HospNum, QStringLiteral("0000011"));
    EXPECT_EQ(a.Room.RoomID, QStringLiteral("ICU1"));
    EXPECT_EQ(a.Room.RoomClassID,
              scalar(QStringLiteral("SELECT RoomClassID FROM build_file.TbCoRoom WHERE RoomID = ?"), a.Room.RoomID).toString());
    EXPECT_EQ(a.Room.StationID, QStringLiteral("ICU"));
    EXPECT_EQ(a.AdmissionDate,
              RowSet::toDateTime(scalar(QStringLiteral("SELECT AdmDate FROM patient_data.tbPatient WHERE IdNum = ?"), id)));
    EXPECT_FALSE(a.DischargeDate.isValid());
    EXPECT_FALSE(a.BillingDate.isValid());
    EXPECT_EQ(a.OkeyPT, std::optional<bool>(true));
    EXPECT_EQ(search.PatientMaster.HospNum, QStringLiteral("0000011"));
    EXPECT_EQ(search.PatientMaster.LastName, QStringLiteral("ALVAREZ"));

    QString hmo = QString::fromLatin1(cases::OpenHmo);
    ASSERT_TRUE(search.ValidateAdmission(hmo));
    EXPECT_EQ(search.Admission.Account.AccountNumber, QStringLiteral("HMO01"));
    EXPECT_FALSE(search.Admission.Account.Company.isEmpty());

    QString discharged = QString::fromLatin1(cases::Discharged);
    ASSERT_TRUE(search.ValidateAdmission(discharged));
    EXPECT_TRUE(search.Admission.DischargeDate.isValid());
    EXPECT_TRUE(search.Admission.BillingDate.isValid());
}

TEST_F(PatientSearchDb, ALoadThatFindsNothingKeepsWhatIsHeld)
{
    QString id = QString::fromLatin1(cases::OpenWardA);
    ASSERT_TRUE(search.ValidateAdmission(id));
    for (const char* missing : {"999999", "", cases::CompanyVisit}) {
        QString other = QString::fromLatin1(missing);
        EXPECT_FALSE(search.ValidateAdmission(other)) << missing;
    }
    EXPECT_EQ(search.Admission.IdNum, QLatin1String(cases::OpenWardA));
    EXPECT_EQ(search.PatientMaster.LastName, QStringLiteral("SANTIAGO"));

    QString hosp = QStringLiteral("9999999");
    EXPECT_FALSE(search.ValidatePatient(hosp));
    EXPECT_EQ(search.PatientMaster.HospNum, QStringLiteral("0000001"));
}

TEST_F(PatientSearchDb, DepartmentFlagsAreTrueFalseOrNull)
{
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient2 SET OkeyLab = 0, OkeyXray = NULL WHERE Idnum = ?"),
                {QString::fromLatin1(cases::OpenWardA)});
    QString id = QString::fromLatin1(cases::OpenWardA);
    ASSERT_TRUE(search.ValidateAdmission(id));
    EXPECT_EQ(search.Admission.OkeyPT, std::optional<bool>(true));
    EXPECT_EQ(search.Admission.OkeyLab, std::optional<bool>(false));
    EXPECT_EQ(search.Admission.OkeyXray, std::nullopt);

    QString cash = QString::fromLatin1(cases::CashBasis);
    ASSERT_TRUE(search.ValidateAdmission(cash));
    EXPECT_EQ(search.Admission.OkeyPT, std::optional<bool>(false));

    // No flag row at all reads Null for every department.
    conn().exec(QStringLiteral("DELETE FROM patient_data.tbPatient2 WHERE Idnum = ?"), {QString::fromLatin1(cases::OpenWardB)});
    QString noFlags = QString::fromLatin1(cases::OpenWardB);
    ASSERT_TRUE(search.ValidateAdmission(noFlags));
    EXPECT_EQ(search.Admission.OkeyPT, std::nullopt);
    EXPECT_EQ(search.Admission.OkeyNU, std::nullopt);
}

TEST_F(PatientSearchDb, RefreshShowsTheAccountAsItIsNow)
{
    EXPECT_THROW(search.Admission.Refresh(), DbError);  // nothing held yet

    QString id = QString::fromLatin1(cases::OpenWardC);
    ASSERT_TRUE(search.ValidateAdmission(id));
    EXPECT_FALSE(search.Admission.BillingDate.isValid());
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ? WHERE IdNum = ?"),
                {QDateTime(QDate(2026, 12, 14), QTime(15, 0)), id});
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient2 SET OkeyUltra = 0 WHERE Idnum = ?"), {id});
    search.Admission.Refresh();
    EXPECT_EQ(search.Admission.BillingDate, QDateTime(QDate(2026, 12, 14), QTime(15, 0)));
    EXPECT_EQ(search.Admission.OkeyUltra, std::optional<bool>(false));

    conn().exec(QStringLiteral("DELETE FROM patient_data.tbPatient WHERE IdNum = ?"), {id});
    EXPECT_THROW(search.Admission.Refresh(), DbError);
}

TEST_F(PatientSearchDb, AVisitOpensOnlyForItsOwnPatient)
{
    auto& visit = search.PatientClass.clsOutPatient;
    const QString hospNum = scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbOutPatient WHERE IdNum = ?"),
                                   QString::fromLatin1(cases::CompanyVisit)).toString();
    QString other = QStringLiteral("0000001");
    QString id = QString::fromLatin1(cases::CompanyVisit);
    EXPECT_FALSE(visit.OpenOutPatient(id, other));

    QString hosp = QStringLiteral(" ") + hospNum;
    ASSERT_TRUE(visit.OpenOutPatient(id, hosp));
    EXPECT_EQ(hosp, hospNum);
    EXPECT_EQ(visit.IdNum, QLatin1String(cases::CompanyVisit));
    EXPECT_TRUE(visit.AdmissionDate.isValid());
    EXPECT_FALSE(visit.DischargeDate.isValid());
    EXPECT_EQ(visit.Account.AccountNumber, QStringLiteral("CORP02"));
    EXPECT_EQ(search.PatientMaster.HospNum, hospNum);

    QString billed = QString::fromLatin1(cases::BilledVisit);
    QString anyPatient;
    ASSERT_TRUE(visit.OpenOutPatient(billed, anyPatient));
    EXPECT_TRUE(visit.DischargeDate.isValid());
    EXPECT_TRUE(visit.BillingDate.isValid());
}

TEST_F(PatientSearchDb, TheCompleteAddressLeavesOutEmptyParts)
{
    conn().exec(QStringLiteral("UPDATE patient_data.tbmaster SET Street = '12 O''DONNELL ST.', Barangay = '', "
                               "TownID = 'T001' WHERE HospNum = '0000022'"));
    QString hosp = QStringLiteral("0000022");
    ASSERT_TRUE(search.ValidatePatient(hosp));
    const auto& address = search.PatientMaster.Address;
    const QString town = conn().scalar(QStringLiteral("SELECT Town FROM build_file.tbCoTown WHERE TownID = 'T001'")).toString();
    const QString province =
        conn().scalar(QStringLiteral("SELECT Province FROM build_file.tbCoTown WHERE TownID = 'T001'")).toString();
    EXPECT_EQ(address.CompleteAddress, QStringLiteral("12 O'DONNELL ST., ") + town + QStringLiteral(", ") + province);
    EXPECT_EQ(search.PatientMaster.LastName, QStringLiteral("O'NEILL"));
}

TEST(PatientSearchUnconnected, RefusesToLoad)
{
    PatientSearch search;
    QString id = QStringLiteral("100001");
    EXPECT_FALSE(search.Connected());
    EXPECT_THROW(search.ValidateAdmission(id), DbError);
}

} // namespace
