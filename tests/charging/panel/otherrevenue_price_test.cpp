// The price of an other-revenue item for every switch and patient, as one
// table: RateA .. RateJ 100 .. 550, build-file ICU 625, HMO ICU 660, HMO
// rates A .. J 105 .. 555, so every step names a different price.
#include "charging/panel/RateRule.h"

#include <gtest/gtest.h>

using namespace charging::panel;
using his::db::Money;

namespace {

// Whole pesos as Money, so the table can give its prices as plain ints.
Money pesos(int whole) { return Money::fromWhole(whole); }

// Answers the rule's questions about the patient from plain fields: HMO, ICU and room class come
// from each case, and ER is always false. The build-file rates are fixed at ICU 625 and HMO ICU
// 660, with HMO rates 105 + 50k, so HMORate[3], class D, is 255 as SocializedHmoByClass expects.
struct Facts : RateFacts {
    bool hmo = false, icu = false;
    QString roomClass;
    bool IsHMO() override { return hmo; }
    bool IsERPatient() override { return false; }
    bool IsICUStation() override { return icu; }
    QString GetRoomClass() override { return roomClass; }
    ExamBuildRates ExamRates() override
    {
        ExamBuildRates b;
        b.IcuRate = pesos(625);
        b.HMOICURATE = pesos(660);
        for (int k = 0; k < 10; ++k)
            b.HMORate[size_t(k)] = pesos(105 + 50 * k);
        return b;
    }
};

// One row of the table: the three switches, the id put into both id fields, the patient's facts,
// the expected price in whole pesos and the room class the answer must carry, empty in the cases
// that expect none.
struct Case {
    const char* name;
    bool hmoRate, opdInpatient, socialized;
    const char* idNum;  // both strCurrentIdNum and the IdNum box
    bool hmo, icu;
    const char* roomClass;  // of the admission
    int price;
    const char* classAfter;
};
// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// With request rates of 100 + 50k, class C gives 200, H 450, I 500 and J 550. An out-patient on
// RateA gets 100 and on RateB 150. The ICU cases take 625 or 660 from the build file.
const Case kCases[] = {
    {"AdmittedByClass", false, false, false, "100003", false, false, "C", 200, "C"},
    {"AdmittedClassHIsZero", false, false, false, "100008", false, false, "H", 0, "H"},
    {"OutPatientA", false, false, false, "200001B", false, false, "", 100, "A"},
    {"OutPatientInpatientRateB", false, true, false, "200001B", false, false, "", 150, "B"},
    {"HmoRateOutPatientHmo", true, false, false, "200005B", true, false, "", 450, ""},
    {"HmoRateOutPatientNotHmo", true, false, false, "200001B", false, false, "", 100, ""},
    {"HmoRateAdmittedHmo", true, false, false, "100010", true, false, "B", 450, ""},
    {"HmoRateAdmittedClassI", true, false, false, "100003", false, false, "I", 500, "I"},
    {"SocializedClassHGivesRateH", true, false, true, "100008", false, false, "H", 450, "H"},
    {"SocializedClassJGivesRateJ", false, false, true, "100009", false, false, "J", 550, "J"},
    {"SocializedIcu", false, false, true, "100011", false, true, "C", 625, "C"},
    {"SocializedHmoIcu", false, false, true, "100011", true, true, "C", 660, "C"},
    {"SocializedHmoByClass", false, false, true, "100010", true, false, "D", 255, "D"},
    {"SocializedNeverForOutPatients", false, false, true, "200005B", true, true, "", 100, "A"},
};

// Runs ByTheTable once for each row of kCases.
class OtherRevenuePrice : public ::testing::TestWithParam<Case> {};

TEST_P(OtherRevenuePrice, ByTheTable)
{
    const Case& c = GetParam();
    RateRequest q;
    // Only these three switches change from case to case.
    q.switches.IsAllowHMORate = c.hmoRate;
    q.switches.IsOPDInpatientRate = c.opdInpatient;
    q.switches.AllowHMOSocializedPricing = c.socialized;
    // Switches of the PT exams' rule that play no part here.
    q.switches.isAllowERRate = true;
    q.switches.isAllowICURate = true;
    q.currentIdNum = QString::fromLatin1(c.idNum);
    q.boxIdNum = QString::fromLatin1(c.idNum);
    // rate[0] to rate[9] are RateA to RateJ: 100, 150 and so on up to 550.
    for (int k = 0; k < 10; ++k)
        q.rates.rate[size_t(k)] = pesos(100 + 50 * k);
    // Fixrate Y keeps every case's price closed, which the last check expects.
    q.fixrate = QStringLiteral("Y");
    Facts f;
    f.hmo = c.hmo;
    f.icu = c.icu;
    f.roomClass = QString::fromLatin1(c.roomClass);
    const RateAnswer a = PriceOtherRevenue(q, f);
    EXPECT_EQ(a.price, pesos(c.price)) << a.price.toString().toStdString();
    EXPECT_EQ(a.roomClass, QString::fromLatin1(c.classAfter));
    EXPECT_FALSE(a.openPrice);
}

// The case name becomes the test name, so every name must use letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(Cases, OtherRevenuePrice, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Default facts (no HMO, no ICU, no room class) with an out-patient id.
TEST(OtherRevenuePriceOpen, OnlyFixrateNOpensThePrice)
{
    Facts f;
    RateRequest q;
    q.currentIdNum = q.boxIdNum = QStringLiteral("200001B");
    // Only the exact string N opens the price, so Y, the empty string and lower-case n all leave
    // it closed.
    for (const char* fix : {"N", "Y", "", "n"}) {
        q.fixrate = QString::fromLatin1(fix);
        EXPECT_EQ(PriceOtherRevenue(q, f).openPrice, q.fixrate == QLatin1String("N")) << fix;
    }
}

} // namespace
