// The rate rule of a PT exam, for every host and every switch, as one table.
#include "charging/panel/RateRule.h"

#include <gtest/gtest.h>
#include <QStringList>

using namespace charging::panel;
using his::db::Money;

namespace {

// Money is built from whole units only, so every price in the table is a whole amount, and an
// expected 0 is the row where no rate is taken.
Money pesos(int whole) { return Money::fromWhole(whole); }

// The exam of the table: RateA .. RateJ 300 .. 750; its build-file row has
// the emergency-room rate 700 (its RateI), ICU 825, HMO ICU 860 and HMO
// rates A .. J 325 .. 775, so every step names a different price.
LetterRates examRates()
{
    LetterRates r;
    for (int k = 0; k < 10; ++k)
        r.rate[size_t(k)] = pesos(300 + 50 * k);
    return r;
}

// Built anew on each ExamRates call; for example HMORate[9] = 325 + 50·9 = 775, the price the row
// for an HMO admission in class J under socialized pricing expects.
ExamBuildRates buildRates()
{
    ExamBuildRates b;
    // The three single rates differ, so the rows can tell them apart: "HMO in an ICU station,
    // socialized off" expects IcuRate 825, while "socialized: HMO admission in ICU" expects
    // HMOICURATE 860.
    b.ERRate = pesos(700);
    b.IcuRate = pesos(825);
    b.HMOICURATE = pesos(860);
    for (int k = 0; k < 10; ++k)
        b.HMORate[size_t(k)] = pesos(325 + 50 * k);
    return b;
}

// The patient as the database would answer, counting each question.
struct FixedFacts : RateFacts {
    // The answers the rule gets back; each test sets them before pricing and reads asked
    // afterwards.
    bool hmo = false, er = false, icu = false;
    QString roomClass;
    // asked[0..4] count the calls to IsHMO, IsERPatient, IsICUStation, GetRoomClass and ExamRates,
    // in that order; the tests check that no entry passes 1 and which entries were reached at all.
    int asked[5] = {};
    // Each override counts before it answers, so a call is recorded even when the rule then
    // ignores its answer.
    bool IsHMO() override { ++asked[0]; return hmo; }
    bool IsERPatient() override { ++asked[1]; return er; }
    bool IsICUStation() override { ++asked[2]; return icu; }
    QString GetRoomClass() override { ++asked[3]; return roomClass; }
    // Returns a new copy of the same build-file rates on every call.
    ExamBuildRates ExamRates() override { ++asked[4]; return buildRates(); }
};

// "HMO OPD ER ICU SOC G HOSPA": the switches that are on.
RateSwitches switches(const char* on)
{
    // Tokens are split on spaces with empty pieces dropped, so "" turns every switch off and
    // doubled blanks do no harm; matching is exact and case-sensitive, so "hmo" sets nothing.
    const QStringList names = QString::fromLatin1(on).split(u' ', Qt::SkipEmptyParts);
    // Only the seven flags below are written from the tokens; any other member of RateSwitches
    // keeps whatever its declaration gives it.
    RateSwitches s;
    s.IsAllowHMORate = names.contains(QStringLiteral("HMO"));
    s.IsOPDInpatientRate = names.contains(QStringLiteral("OPD"));
    s.isAllowERRate = names.contains(QStringLiteral("ER"));
    s.isAllowICURate = names.contains(QStringLiteral("ICU"));
    s.AllowHMOSocializedPricing = names.contains(QStringLiteral("SOC"));
    s.IsAllowAssessmentRateG = names.contains(QStringLiteral("G"));
    s.AllowHospitalASocializedPricing = names.contains(QStringLiteral("HOSPA"));
    return s;
}

// One- and two-letter host names keep each row of kCases on one line: F for the chart window, A
// for the cash assessment and RE for the receivable entry, as the table's section headings group
// them.
constexpr ChargeHostKind F = ChargeHostKind::Final;
constexpr ChargeHostKind A = ChargeHostKind::Assessment;
constexpr ChargeHostKind RE = ChargeHostKind::ReceivableEntry;
// The visit number ends in an upper-case B and the rows price it as an out-patient; the admission
// and walk-in numbers do not end so, and the "200001b" row shows a lower-case b does not count.
constexpr const char* kAdmission = "100005";
constexpr const char* kVisit = "200001B";
constexpr const char* kWalkIn = "W0000012";

// One row: the request's inputs and the fake database's answers, then the price, open flag and
// room class PriceByRateRule must return.
struct Case {
    const char* why;
    ChargeHostKind host;
    const char* on;           // switches
    const char* currentIdNum; // strCurrentIdNum
    const char* box;          // the host's IdNum box
    const char* classBefore;  // strRoomClass when the lookup starts
    bool hmo, er, icu;
    const char* dbClass;      // GetRoomClass of the current patient
    // In the rows only "N" opens the price; "n" and "" keep it fixed.
    const char* fixrate;
    // Whole units, made into Money by pesos().
    int price;
    bool open;
    // The room class the answer carries back: the rows show it kept, taken from the database, or
    // set to a letter for an out-patient, "A", or "B" when OPD is on.
    const char* classAfter;
};

// Worked row: "ICU after ER" turns on both the ER and ICU switches with both facts true and
// expects 825, the ICU rate, not ER's 700, so in the chart window ICU pricing takes precedence
// when both apply.
const Case kCases[] = {
    // ---- the chart window: base price by room class
    {"all off, class C", F, "", kAdmission, kAdmission, "A", 0, 0, 0, "C", "Y", 400, false, "C"},
    {"all off, class H is not priced", F, "", kAdmission, kAdmission, "A", 0, 0, 0, "H", "Y", 0, false, "H"},
    {"all off, class J is not priced", F, "", kAdmission, kAdmission, "A", 0, 0, 0, "J", "Y", 0, false, "J"},
    {"all off, no room class", F, "", kAdmission, kAdmission, "A", 0, 0, 0, "", "Y", 0, false, ""},
    {"all off, class I", F, "", kAdmission, kAdmission, "A", 0, 0, 0, "I", "Y", 700, false, "I"},
    {"all off, a lower-case class is no class", F, "", kAdmission, kAdmission, "A", 0, 0, 0, "c", "Y", 0, false, "c"},
    {"all off, class with blanks", F, "", kAdmission, kAdmission, "A", 0, 0, 0, " D ", "Y", 450, false, " D "},
    {"all off, out-patient", F, "", kVisit, kVisit, "E", 0, 0, 0, "", "Y", 300, false, "A"},
    {"out-patient at in-patient rate", F, "OPD", kVisit, kVisit, "E", 0, 0, 0, "", "Y", 350, false, "B"},
    {"a lower-case b is no out-patient", F, "", "200001b", "200001b", "E", 0, 0, 0, "", "Y", 0, false, ""},
    // ---- HMO rate
    {"HMO out-patient", F, "HMO OPD", kVisit, kVisit, "E", 1, 0, 0, "", "Y", 650, false, "E"},
    {"non-HMO out-patient, HMO rate on", F, "HMO", kVisit, kVisit, "E", 0, 0, 0, "", "Y", 300, false, "E"},
    {"HMO admission keeps its class", F, "HMO", kAdmission, kAdmission, "E", 1, 0, 0, "C", "Y", 650, false, "E"},
    {"non-HMO admission, HMO rate on", F, "HMO", kAdmission, kAdmission, "A", 0, 0, 0, "D", "Y", 450, false, "D"},
    {"HMO rate on, class H", F, "HMO", kAdmission, kAdmission, "A", 0, 0, 0, "H", "Y", 0, false, "H"},
    // ---- emergency room and ICU
    {"ER visit", F, "ER", kVisit, kVisit, "A", 0, 1, 0, "", "Y", 700, false, "A"},
    {"ER switch off", F, "", kVisit, kVisit, "A", 0, 1, 0, "", "Y", 300, false, "A"},
    {"ICU station", F, "ICU", kAdmission, kAdmission, "A", 0, 0, 1, "D", "Y", 825, false, "D"},
    {"ICU after ER", F, "ER ICU", kAdmission, kAdmission, "A", 0, 1, 1, "D", "Y", 825, false, "D"},
    {"HMO in an ICU station, socialized off", F, "HMO ICU", kAdmission, kAdmission, "C", 1, 0, 1, "C", "Y", 825, false, "C"},
    // ---- socialized pricing
    {"socialized: non-HMO ER out-patient gets RateA", F, "ER SOC", kVisit, kVisit, "A", 0, 1, 0, "", "Y", 300, false, "A"},
    {"socialized: HMO ER out-patient", F, "ER SOC", kVisit, kVisit, "A", 1, 1, 0, "", "Y", 725, false, "A"},
    {"socialized: HMO out-patient", F, "SOC", kVisit, kVisit, "A", 1, 0, 0, "", "Y", 675, false, "A"},
    {"socialized: HMO admission in ICU", F, "HMO SOC", kAdmission, kAdmission, "D", 1, 0, 1, "D", "Y", 860, false, "D"},
    {"socialized: HMO admission, class J", F, "HMO SOC", kAdmission, kAdmission, "J", 1, 0, 0, "C", "Y", 775, false, "J"},
    {"socialized: HMO admission without class", F, "HMO SOC", kAdmission, kAdmission, "", 1, 0, 0, "C", "Y", 650, false, ""},
    {"socialized: non-HMO admission in ICU", F, "SOC", kAdmission, kAdmission, "A", 0, 0, 1, "D", "Y", 825, false, "D"},
    {"socialized: non-HMO admission, class H", F, "SOC", kAdmission, kAdmission, "A", 0, 0, 0, "H", "Y", 650, false, "H"},
    {"socialized: out-patient by the box", F, "SOC", kAdmission, kVisit, "A", 0, 0, 0, "C", "Y", 300, false, "C"},
    // ---- open price
    {"Fixrate N opens the price", F, "", kAdmission, kAdmission, "A", 0, 0, 0, "B", "N", 350, true, "B"},
    {"Fixrate N with no price", F, "", kAdmission, kAdmission, "A", 0, 0, 0, "H", "N", 0, true, "H"},
    {"Fixrate n stays fixed", F, "", kAdmission, kAdmission, "A", 0, 0, 0, "B", "n", 350, false, "B"},
    {"empty Fixrate stays fixed", F, "", kAdmission, kAdmission, "A", 0, 0, 0, "B", "", 350, false, "B"},

    // ---- the cash assessment
    {"A: out-patient", A, "", kVisit, "", "E", 0, 0, 0, "C", "Y", 300, false, "A"},
    {"A: admission by the class it was chosen with", A, "", kAdmission, "", "E", 0, 0, 0, "C", "Y", 500, false, "E"},
    {"A: class H is not priced", A, "", kAdmission, "", "H", 0, 0, 0, "C", "Y", 0, false, "H"},
    {"A: class I is not priced", A, "", kAdmission, "", "I", 0, 0, 0, "C", "Y", 0, false, "I"},
    {"A: rate G for an out-patient", A, "G", kVisit, "", "", 0, 0, 0, "", "Y", 600, false, ""},
    {"A: rate G for an admission", A, "G", kAdmission, "", "C", 0, 0, 0, "", "Y", 600, false, "C"},
    {"A: hospital socialized, out-patient", A, "G HOSPA", kVisit, "", "", 0, 0, 0, "", "Y", 300, false, ""},
    {"A: hospital socialized, admission", A, "G HOSPA", kAdmission, "", "C", 0, 0, 0, "", "Y", 400, false, "C"},
    {"A: HMO socialized with ICU, in ICU", A, "SOC ICU", kAdmission, "", "D", 0, 0, 1, "", "Y", 825, false, "D"},
    {"A: HMO socialized with ICU, outside", A, "G SOC ICU", kAdmission, "", "D", 0, 0, 0, "", "Y", 600, false, "D"},
    {"A: HMO socialized without ICU", A, "G SOC", kAdmission, "", "D", 0, 0, 1, "", "Y", 450, false, "D"},
    {"A: HMO socialized, out-patient", A, "G SOC", kVisit, "", "", 1, 0, 0, "", "Y", 300, false, ""},
    {"A: reads no HMO or ER switch", A, "HMO ER OPD", kVisit, "", "", 1, 1, 0, "", "Y", 300, false, "A"},
    {"A: ICU only under socialized pricing", A, "ICU", kAdmission, "", "C", 0, 0, 1, "", "Y", 400, false, "C"},
    // A walk-in's number does not end in "B": it is priced by the class "A" its pick gave it.
    {"A: a walk-in by the class of its pick", A, "", kWalkIn, "", "A", 0, 0, 0, "", "Y", 300, false, "A"},
    {"A: a walk-in, hospital socialized", A, "G HOSPA", kWalkIn, "", "A", 0, 0, 0, "", "Y", 300, false, "A"},
    {"A: a walk-in under HMO socialized pricing with ICU, outside", A, "G SOC ICU", kWalkIn, "", "A", 0, 0, 0, "", "Y", 600, false, "A"},
    {"A: a walk-in under HMO socialized pricing with ICU, in ICU", A, "SOC ICU", kWalkIn, "", "A", 0, 0, 1, "", "Y", 825, false, "A"},
    {"A: a walk-in under HMO socialized pricing without ICU", A, "G SOC", kWalkIn, "", "A", 0, 0, 1, "", "Y", 300, false, "A"},

    // ---- the receivable entry
    {"RE: HMO ER out-patient", RE, "", kVisit, kVisit, "E", 1, 1, 0, "", "Y", 725, false, "E"},
    {"RE: HMO out-patient", RE, "", kVisit, kVisit, "E", 1, 0, 0, "", "Y", 675, false, "E"},
    {"RE: non-HMO out-patient", RE, "", kVisit, kVisit, "E", 0, 1, 0, "", "Y", 300, false, "E"},
    {"RE: admission in ICU", RE, "", kAdmission, kAdmission, "E", 0, 0, 1, "C", "Y", 825, false, "E"},
    {"RE: HMO admission in ICU", RE, "", kAdmission, kAdmission, "E", 1, 0, 1, "C", "Y", 825, false, "E"},
    {"RE: admission by its own class", RE, "", kAdmission, kAdmission, "A", 0, 0, 0, "F", "Y", 550, false, "F"},
    {"RE: class I is not priced", RE, "", kAdmission, kAdmission, "A", 0, 0, 0, "I", "Y", 0, false, "I"},
    {"RE: reads none of the chart window's switches", RE, "HMO OPD ER ICU", kVisit, kVisit, "", 0, 1, 1, "", "Y", 300, false, ""},
    {"RE socialized: its own patient's class, not one left behind", RE, "SOC", kAdmission, kAdmission, "B", 0, 0, 0, "E", "Y", 500, false, "E"},
    {"RE socialized: HMO admission", RE, "SOC", kAdmission, kAdmission, "B", 1, 0, 0, "G", "Y", 625, false, "G"},
    {"RE socialized: HMO admission in ICU", RE, "SOC", kAdmission, kAdmission, "B", 1, 0, 1, "G", "Y", 860, false, "B"},
    {"RE socialized: HMO ER out-patient", RE, "SOC", kVisit, kVisit, "B", 1, 1, 0, "", "Y", 725, false, "B"},
    {"RE socialized: open price", RE, "SOC", kVisit, kVisit, "B", 0, 0, 0, "", "N", 300, true, "B"},
};

// Runs every row of kCases through PriceByRateRule and checks the price, the open flag, the room
// class and the rule that no fact is asked twice.
TEST(RateRule, PricesEveryCaseOfTheTable)
{
    for (const Case& c : kCases) {
        // Names the failing row, since all rows share one test.
        SCOPED_TRACE(c.why);
        RateRequest q;
        q.host = c.host;
        q.switches = switches(c.on);
        q.currentIdNum = QString::fromLatin1(c.currentIdNum);
        // The box number may differ from the current one: "socialized: out-patient by the box"
        // puts kVisit here with kAdmission as current and expects the out-patient price 300.
        q.boxIdNum = QString::fromLatin1(c.box);
        q.roomClass = QString::fromLatin1(c.classBefore);
        // All rows share these letter rates, so the expected price alone shows which rate the rule
        // chose.
        q.rates = examRates();
        q.fixrate = QString::fromLatin1(c.fixrate);
        // A fresh fake per row, so its asked counts start at zero.
        FixedFacts facts;
        facts.hmo = c.hmo;
        facts.er = c.er;
        facts.icu = c.icu;
        facts.roomClass = QString::fromLatin1(c.dbClass);

        const RateAnswer a = PriceByRateRule(q, facts);
        // Prices are compared through their text form.
        EXPECT_EQ(a.price.toString(), pesos(c.price).toString());
        EXPECT_EQ(a.openPrice, c.open);
        EXPECT_EQ(a.roomClass.toStdString(), std::string(c.classAfter));
        // Each fact may be asked at most once per pricing, even where several branches need it.
        for (int n : facts.asked)
            EXPECT_LE(n, 1) << "a fact was asked twice";
    }
}

// The rule asks the database only what the switches make it need.
TEST(RateRule, AsksOnlyWhatTheSwitchesNeed)
{
    // One row: a host, its switches, a number and the HMO answer, with the number of calls each
    // fact must get; examAsked is 0 in every row.
    struct Ask {
        const char* why;
        ChargeHostKind host;
        const char* on;
        const char* id;
        bool hmo;
        int hmoAsked, erAsked, icuAsked, classAsked, examAsked;
    } cases[] = {
        {"all off, admission: only the room class", F, "", kAdmission, false, 0, 0, 0, 1, 0},
        {"all off, out-patient: nothing", F, "", kVisit, false, 0, 0, 0, 0, 0},
        {"HMO admission: no room class", F, "HMO", kAdmission, true, 1, 0, 0, 0, 0},
        {"the assessment never looks the class up", A, "G HOSPA SOC", kAdmission, false, 0, 0, 0, 0, 0},
        {"receivable out-patient, not HMO: no ER", RE, "", kVisit, false, 1, 0, 0, 0, 0},
    };
    for (const Ask& c : cases) {
        SCOPED_TRACE(c.why);
        RateRequest q;
        q.host = c.host;
        q.switches = switches(c.on);
        // Current and box numbers are the same, so only the host, the switches and the HMO answer
        // change the path.
        q.currentIdNum = q.boxIdNum = QString::fromLatin1(c.id);
        // Class C in both the request and the database gives any class lookup an answer, so only
        // whether the lookup happens is measured.
        q.roomClass = QStringLiteral("C");
        q.rates = examRates();
        FixedFacts facts;
        facts.hmo = c.hmo;
        facts.roomClass = QStringLiteral("C");
        // The answer is dropped; only the call counts in facts are checked.
        PriceByRateRule(q, facts);
        EXPECT_EQ(facts.asked[0], c.hmoAsked);
        EXPECT_EQ(facts.asked[1], c.erAsked);
        EXPECT_EQ(facts.asked[2], c.icuAsked);
        EXPECT_EQ(facts.asked[3], c.classAsked);
        EXPECT_EQ(facts.asked[4], c.examAsked);
    }
}

} // namespace
