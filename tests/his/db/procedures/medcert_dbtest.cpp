// Medical certificates in the database: the number is taken by the save,
// never twice, and a refused save takes none.
#include "his/db/procedures/clinical_area/MedicalCertificates.h"
#include "testkit/TestDatabase.h"

using namespace his::db;

namespace {

// The certificate counter lives in clinical_area.tbPTrequestnum, and the tests compare certificate
// numbers against its value read before and after each save.
class Certificates : public testkit::DbTest {
protected:
    long long counter()
    {
        // Reads REQUESTNUM from the counter table as a 64-bit number.
        return conn().scalar(QStringLiteral("SELECT REQUESTNUM FROM clinical_area.tbPTrequestnum")).toLongLong();
    }
    // Saves one certificate with fixed form values and ten empty fields, and returns the
    // requestnum column of the result's first row. It is static and takes the connection as a
    // parameter so that the same save can run on a second session.
    static QString save(Connection& c, const QString& mode = QStringLiteral("0"),
                        const QString& hospNum = QStringLiteral("0000001"))
    {
        const QString none;
        return clinical_area::sp_PTMedCertSaveEntry(c, mode, QStringLiteral("PT1"), hospNum,
                                                    QDateTime(QDate(2026, 12, 14), QTime(9, 0)), QStringLiteral("F-1"),
                                                    QStringLiteral("295"), none, none, none, none, none, none, none,
                                                    none, none, QStringLiteral("Fit to work."),
                                                    QStringLiteral("DR. JOSE RIZAL"))
            .text(0, QStringLiteral("requestnum"));
    }
};

// Both sessions preview last + 1, so a preview reserves nothing. The second session then saves
// first and gets that number, and the first session gets the next one. For example, with last = 41
// both preview 42, the other session stores PT42, this session stores PT43, and the counter ends
// at 43.
TEST_F(Certificates, TwoWorkstationsPreviewOneNumberAndStoreTwo)
{
    const long long last = counter();
    // connectAgain opens a separate session, so the two saves run on different connections.
    auto other = db().connectAgain();
    const QString preview = QStringLiteral("PT") + QString::number(last + 1);
    for (Connection* c : {&conn(), other.get()})
        EXPECT_EQ(clinical_area::MedCertCounterPreview(*c).integer(0, QStringLiteral("REQUESTNUM")) + 1, last + 1);

    const QString second = save(*other);
    const QString first = save(conn());
    EXPECT_EQ(second, preview);
    EXPECT_EQ(first, QStringLiteral("PT") + QString::number(last + 2));
    EXPECT_EQ(counter(), last + 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Certify FROM clinical_area.tbPTMedCert WHERE requestnum = ?"), {first})
                  .toString(),
              QStringLiteral("Fit to work."));
}

// A hospital number of only blanks still takes the next number, and it is stored as an empty
// hospital number.
TEST_F(Certificates, ACertificateWithoutAPatientIsStoredWithAnEmptyHospitalNumber)
{
    const long long last = counter();
    const QString number = save(conn(), QStringLiteral("0"), QStringLiteral("  "));
    EXPECT_EQ(number, QStringLiteral("PT") + QString::number(last + 1));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT HospNum FROM clinical_area.tbPTMedCert WHERE requestnum = ?"), {number})
                  .toString(),
              QString());
}

TEST_F(Certificates, ARefusedSaveTakesNoNumber)
{
    const long long last = counter();
    // Mode "1" is refused with DbError and leaves the counter unchanged.
    EXPECT_THROW(save(conn(), QStringLiteral("1")), DbError);
    EXPECT_EQ(counter(), last);
    // With the counter row deleted, the preview returns no row and a normal save also fails. The
    // certificate count taken just before that save shows the failing save stores no certificate.
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPTrequestnum"));
    EXPECT_TRUE(clinical_area::MedCertCounterPreview(conn()).isEmpty());
    const QVariant stored = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTMedCert"));
    EXPECT_THROW(save(conn()), DbError);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTMedCert")), stored);
}

} // namespace
