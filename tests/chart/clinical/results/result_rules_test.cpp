// The rules of the result pages without widgets: the doctor's name of a row,
// the radiology print's headings and 13 values per page, and the heart
// station's report per form code with its values in order.
#include "chart/clinical/results/ResultRules.h"

#include <gtest/gtest.h>

using namespace chart::clinical::results;

namespace {

// Turns each value into its text, so a QVariantList from the rules can be compared with an
// expected QStringList in one EXPECT_EQ.
QStringList texts(const QVariantList& values)
{
    QStringList out;
    for (const QVariant& v : values)
        out << v.toString();
    return out;
}

} // namespace

TEST(ResultRules, TheDoctorReadsLastNameCommaFirstAndMiddleName)
{
    // The name is built as last name, " , ", first name, a space, then the middle name.
    EXPECT_EQ(ResultDoctorName(QStringLiteral("REYES"), QStringLiteral("ANA"), QStringLiteral("CRUZ")),
              QStringLiteral("REYES , ANA CRUZ"));
    // A missing middle name still leaves the space after the first name.
    EXPECT_EQ(ResultDoctorName(QStringLiteral("REYES"), QStringLiteral("ANA"), QString()), QStringLiteral("REYES , ANA "));
    // With every part empty only the separator survives: " ," followed by two spaces. A clicked
    // row in an empty result list shows exactly this text.
    EXPECT_EQ(ResultDoctorName(QString(), QString(), QString()), QStringLiteral(" ,  "));
}

TEST(ResultRules, OnlyTheUltrasoundAndCTPagesSetTheSectionCodeWhenRead)
{
    // Indexed by page number. Only pages 1 and 2 give a code, and the x-ray page at 0 gives none.
    // The array has eight entries, so the loop relies on ResultPageCount being at most eight.
    const QString expected[] = {QString(), QStringLiteral("US"), QStringLiteral("CT"), QString(),
                                QString(), QString(),            QString(),            QString()};
    for (int p = 0; p < ResultPageCount; ++p)
        EXPECT_EQ(SectionCodeOnRead(ResultPage(p)), expected[p]) << p;
}

TEST(ResultRules, EachRadiologyPagePrintsUnderItsOwnHeadingWithThirteenValues)
{
    // Each case pairs a page with the heading, the reader title and the section code its print
    // must carry.
    const struct {
        ResultPage page;
        const char *caption, *reader, *code;
    } cases[] = {
        {XrayPage, "XRAY SECTION", "Radiologist", "XR"},
        {UltraPage, "ULTRASOUND SECTION", "Ultrasonologist", "US"},
        {CTPage, "CT-SCAN SECTION", "Radiologist", "CT"},
    };
    // Filled positionally. The expected list below shows where each fact lands. The id number
    // keeps its trailing space, which checks that the print passes it through untouched.
    const RadiologyPrintFacts facts{QStringLiteral("Demo General Hospital"), QStringLiteral("1 Demo Avenue"),
                                    QStringLiteral("0001"),                  QStringLiteral("XR120"),
                                    QStringLiteral("12/13/2026 10:00 AM"),    QStringLiteral("100001 ")};
    for (const auto& c : cases) {
        const RadiologyCaptions captions = RadiologyPrintCaptions(c.page);
        EXPECT_EQ(captions.resultTitle, QStringLiteral("INTERPRETATION"));
        // Thirteen values in a fixed order. The fourth and fifth facts each appear twice, and the
        // date appears twice. The transaction "XR120" stays the same for the ultrasound and CT
        // pages, so only the heading, reader and code depend on the page.
        EXPECT_EQ(texts(RadiologyPrintValues(captions, facts)),
                  (QStringList{QString::fromLatin1(c.caption), QStringLiteral("Demo General Hospital"),
                               QStringLiteral("1 Demo Avenue"), QStringLiteral("0001"), QStringLiteral("XR120"),
                               QStringLiteral("0001"), QString::fromLatin1(c.reader), QStringLiteral("12/13/2026 10:00 AM"),
                               QStringLiteral("100001 "), QString::fromLatin1(c.code), QStringLiteral("XR120"),
                               QStringLiteral("INTERPRETATION"), QStringLiteral("12/13/2026 10:00 AM")}))
            << c.code;
    }
}

TEST(ResultRules, EachHeartFormCodeLeadsToItsReportWithItsValuesInOrder)
{
    // The hospital address is padded with spaces and two names hold apostrophes. The expected
    // values use the trimmed address and the names unchanged, so both rules are checked.
    HeartReportFacts f;
    f.requestNum = QStringLiteral("HS12");
    f.cardiologist = QStringLiteral("SANTOS, JOSE");
    f.hospitalAddress = QStringLiteral("  1 Demo Avenue ");
    f.userName = QStringLiteral("DELA CRUZ, ANA");
    f.patientName = QStringLiteral("D'ANGELO, MARIA");
    f.age = QStringLiteral("54");
    f.sex = QStringLiteral("F");
    f.civilStatus = QStringLiteral("MARRIED");
    f.room = QStringLiteral("OPD");
    f.attendingDoctor = QStringLiteral("DR. REYES");
    f.patientAddress = QStringLiteral("12 O'Donnell St.");
    f.hospNum = QStringLiteral("0000022");
    const QString a = QStringLiteral("1 Demo Avenue");
    // Each form code has its own report file, caption and value order. Only A carries the civil
    // status. B and C leave the seventh value empty, and D leaves the ninth empty. B puts the
    // request number before the address, D puts the hospital number after the user, and B and D
    // have no hospital number at the end.
    const struct {
        const char *code, *file, *caption;
        QStringList values;
    } cases[] = {
        {"A", "2decho1.RPT", "View 2decho Result",
         {a, f.requestNum, f.userName, f.patientName, f.age, f.sex, f.civilStatus, f.room, f.attendingDoctor,
          f.cardiologist, f.patientAddress, f.hospNum}},
        {"B", "rptVenousLower.RPT", "View Venous Duplex Lower Result",
         {f.requestNum, a, f.userName, f.patientName, f.age, f.sex, QString(), f.attendingDoctor, f.room, f.cardiologist,
          f.patientAddress}},
        {"C", "rptcerebro.RPT", "View Cerebro Result",
         {a, f.requestNum, f.userName, f.patientName, f.age, f.sex, QString(), f.attendingDoctor, f.room, f.cardiologist,
          f.patientAddress, f.hospNum}},
        {"D", "rptECG.RPT", "View ECG Result",
         {a, f.requestNum, f.userName, f.hospNum, f.patientName, f.age, f.sex, f.room, QString(), f.cardiologist,
          f.patientAddress}},
    };
    for (const auto& c : cases) {
        const auto report = HeartReportFor(QString::fromLatin1(c.code), f);
        // ASSERT ends the test on a missing report, so the dereferences below never run on an
        // empty optional.
        ASSERT_TRUE(report.has_value()) << c.code;
        EXPECT_EQ(report->reportFile, QString::fromLatin1(c.file));
        EXPECT_EQ(report->caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(texts(report->values), c.values) << c.code;
    }
    // Matching is exact. Lower case, padded, empty and unknown codes all give no report.
    for (const char* other : {"a", "A ", " D", "", "E", "R"})
        EXPECT_FALSE(HeartReportFor(QString::fromLatin1(other), f).has_value()) << '"' << other << '"';
}
