// Charge pricing with no widget: the look-ups of each department priced or
// refused over the test hospital, through a charge context and scripted
// answers to the user's questions, with no program-wide values and no
// dialog shown.
#include "panel_support.h"
#include "charging/panel/ChargeContext.h"
#include "charging/panel/ChargePricing.h"
#include "charging/panel/ChargeServices.h"
#include "his/components/CodeSearch.h"
#include "his/db/demo/DemoCases.h"
#include "platform/ui/DialogScript.h"
#include "shared/ProgramValues.h"
#include "shared/lookups/Lookups.h"
#include "testkit/TestDatabase.h"

#include <QRegularExpression>
#include <ostream>

using namespace charging::panel;
using his::db::Money;
namespace cases = his::db::demo::cases;

namespace {

// The user's answers, without any widget: the code search takes exact codes
// (no pick list for them); the drug list and the PNF question answer as set.
class ScriptedQuestions : public PricingQuestions {
public:
    // Search mode is set once here, and every Find method below uses this one search.
    explicit ScriptedQuestions(his::db::Connection& conn) : m_search(&conn) { m_search.SearchMode = true; }

    // Records the request, then returns the doctor record only when the listing finds the text.
    std::optional<his::components::DoctorItem> FindDoctor(const QString& text) override
    {
        asked << QStringLiteral("doctor ") + text;
        if (!m_search.SearchListing(text, his::components::CodeSearch::Doctor))
            return std::nullopt;
        return m_search.DoctorRecord;
    }
    // A preset exam is returned without searching, though the request is still recorded; otherwise
    // the department becomes the search's section before the listing.
    std::optional<his::components::PTExamItem> FindPTExam(const QString& text, const QString& department) override
    {
        asked << QStringLiteral("exam ") + text;
        if (exam)
            return exam;
        m_search.OtherSectionID = department;
        if (!m_search.SearchListing(text, his::components::CodeSearch::PTExam))
            return std::nullopt;
        return m_search.PTExamRecord;
    }
    std::optional<his::components::OtherRevenueItem> FindOtherRevenue(const QString& text,
                                                                      const QString& department) override
    {
        // The department is set as the search's section on each call, since the same search also
        // serves exams.
        asked << QStringLiteral("other ") + text;
        m_search.OtherSectionID = department;
        if (!m_search.SearchListing(text, his::components::CodeSearch::OtherRevenue))
            return std::nullopt;
        return m_search.OtherRevenueRecord;
    }
    QString PickStockItem(const QString& text, const QString& title, const QString& location) override
    {
        asked << QStringLiteral("list %1 of %2 at %3").arg(text, title, location);
        // An empty preset pick stands for a cancelled list: the case "drug list cancelled" sets ""
        // and expects nothing found and no message.
        return picked ? *picked : text;  // an exact code is taken without a list
    }
    bool Confirm(const ChargeMessage& question) override
    {
        // Records the question's text and gives the preset answer; yes starts false, so a case
        // that sets nothing refuses.
        asked << question.Text;
        return yes;
    }

    // Each request in call order, as "doctor …", "exam …", "other …", "list … of … at …" or a
    // question's text; one test compares it exactly.
    QStringList asked;
    std::optional<his::components::PTExamItem> exam;  // the search's answer, when set
    std::optional<QString> picked;                     // the drug list's pick
    bool yes = false;                                  // the answer to a question

private:
    his::components::CodeSearch m_search;
};

class Pricing : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        // Nothing program-wide: the context is all.
        shared::ResetValues();  // nothing program-wide: the context is all
        questions = std::make_unique<ScriptedQuestions>(conn());
    }
    void TearDown() override
    {
        // Tear-down checks that pricing left no trace outside the context: no dialog recorded, no
        // connection and no room class in the program values.
        EXPECT_TRUE(script.shown().empty()) << "the pricing showed a dialog";
        EXPECT_EQ(shared::Values().cnSQL, nullptr);
        EXPECT_TRUE(shared::Values().strRoomClass.isEmpty());
        questions.reset();
        testkit::DbTest::TearDown();
    }

    // The context of a window charging the admission or visit.
    ChargeContext contextFor(const QString& idNum, const QString& hospNum)
    {
        ChargeContext c;
        c.IdNum = idNum;
        c.HospNum = hospNum;
        // As the patient list leaves it: the admission's class, "A" for a visit.
        c.RoomClass = idNum.endsWith(u'B') ? QStringLiteral("A") : shared::GetRoomClass(conn(), idNum);
        // Stock-card revenues are fixed to CS and PH here rather than loaded, and the inventory
        // switch is on.
        c.StockCardRevenueCS = QStringLiteral("CS");
        c.StockCardRevenuePH = QStringLiteral("PH");
        c.InventorySwitch = true;
        c.Connection = &conn();
        return c;
    }

    // Enter on the code of a row of `department` (after `before`).
    LookupAnswer price(ChargeHostKind kind, ChargeContext& context, const QString& department, const QString& code,
                       QVector<ChargeGridRow> before = {})
    {
        // The new row has only its department, plus the store's location and particular for PH or
        // CS; it is appended after `before` and its index, size minus one, is the row priced.
        // Example: one earlier row gives two rows and index 1.
        ChargeGridRow row;
        row.Department = department;
        if (department == QLatin1String("PH") || department == QLatin1String("CS")) {
            row.LocationID = department == QLatin1String("PH") ? QStringLiteral("PHA") : QStringLiteral("CSR");
            row.Particular = department == QLatin1String("PH") ? QStringLiteral("PHARMACY") : QStringLiteral("CENTRAL SUPPLY");
        }
        before.push_back(row);
        // Services and pricing are built afresh on each call over the caller's context, so any
        // change the pricing makes to the context is visible to the caller afterwards.
        ChargeServices services(context);
        ChargePricing pricing(kind, context, services, *questions);
        return pricing.ValidateChargeCode(before, int(before.size()) - 1, code);
    }

    // One per test; tear-down reads what it recorded.
    platform::ui::DialogScript script;  // records any dialog; none may show
    std::unique_ptr<ScriptedQuestions> questions;
};

QStringList texts(const LookupAnswer& a)
{
    // The messages' texts in order, for comparison with a case's list.
    QStringList out;
    for (const ChargeMessage& m : a.Messages)
        out << m.Text;
    return out;
}

const QString kCashBasis = QStringLiteral("Non-Emergency items cannot be charged for CASH-BASIS patient(s). "
                                          "Please proceed to Cash Assessment entry.");
const QString kInvalid = QStringLiteral("Invalid Code.");
const QString kNoStock = QStringLiteral(" has no stocks left. The system can't process the specified item.");

// One row of the table: host kind, patient, department and code, the switches for the context and
// the questions, and the expected outcome.
struct Case {
    const char* why;
    ChargeHostKind host;
    const char* idNum;
    const char* hospNum;
    const char* department;
    const char* code;
    // activatePNF and allowZeroOnHand go onto the context, yes onto the scripted answer.
    bool activatePNF, allowZeroOnHand, yes;
    const char* picked;        // the drug list's pick (nullptr: the typed code, taken as it is)
    // Empty means the look-up must find nothing; "*" means found without checking the description.
    const char* particular;    // found: the row's description
    const char* price;         // found: the price; "" a row without one
    QStringList messages;      // shown, in order
    QList<int> emptied;        // refused: the cells emptied
};
// gtest prints a case by its reason alone.
void PrintTo(const Case& c, std::ostream* os) { *os << c.why; }

constexpr auto F = ChargeHostKind::Final;
constexpr auto A = ChargeHostKind::Assessment;
constexpr auto RE = ChargeHostKind::ReceivableEntry;
// The cells a refused row has emptied: particular, price and quantity, in that order.
const QList<int> kRefused{colParticular, colPrice, colQuantity};

// Cases pair a host kind with a patient. The restricted exam is refused with two messages in the
// Final and ReceivableEntry hosts, but priced at 700.00 in Assessment; exam 1001 costs 400.00 for
// the ward C admission and 300.00 for the visit.
const Case kCases[] = {
    {"PT exam by the ward's room class", F, cases::OpenWardC, "0000003", "PT", "1001", false, false, false, nullptr,
     "ULTRASOUND THERAPY", "400.00", {}, {}},
    {"PT exam of an out-patient", F, cases::CompanyVisit, "0000026", "PT", "1001", false, false, false, nullptr,
     "ULTRASOUND THERAPY", "300.00", {}, {}},
    {"restricted exam in the chart window", F, cases::OpenWardC, "0000003", "PT", cases::RestrictedExam, false, false,
     false, nullptr, "", "", {kCashBasis, kInvalid}, kRefused},
    {"restricted exam in the receivable entry", RE, cases::OpenWardC, "0000003", "PT", cases::RestrictedExam, false,
     false, false, nullptr, "", "", {kCashBasis, kInvalid}, kRefused},
    {"restricted exam in the cash assessment", A, cases::OpenWardC, "0000003", "PT", cases::RestrictedExam, false,
     false, false, nullptr, "*", "700.00", {}, {}},
    {"unknown exam", F, cases::OpenWardC, "0000003", "PT", "ZZ999", false, false, false, nullptr, "", "", {kInvalid}, {}},
    {"other revenue item by room class", F, cases::OpenWardC, "0000003", "MS", "MS001", false, false, false, nullptr,
     "MEDICAL CERTIFICATE FEE", "140.00", {}, {}},
    {"unknown other revenue item", F, cases::OpenWardC, "0000003", "MS", "ZZ999", false, false, false, nullptr, "", "",
     {kInvalid}, {}},
    {"no other-revenue look-up in the cash assessment", A, cases::OpenWardC, "0000003", "MS", "MS001", false, false,
     false, nullptr, "", "", {}, {}},
    {"no other-revenue look-up in the receivable entry", RE, cases::OpenWardC, "0000003", "MS", "MS001", false, false,
     false, nullptr, "", "", {}, {}},
    {"fee doctor", F, cases::OpenWardC, "0000003", "MD", cases::DefaultPhysiatrist, false, false, false, nullptr,
     "(PF) DR. MAGSAYSAY, LEONORA", "", {}, {}},
    {"unknown fee doctor", F, cases::OpenWardC, "0000003", "MD", "99999", false, false, false, nullptr, "", "",
     {QStringLiteral("Invalid Code")}, {}},
    {"drug for an admission", F, cases::OpenWardC, "0000003", "PH", "MED001", false, false, false, nullptr,
     "PARACETAMOL 500 MG TABLET", "8.50", {}, {}},
    {"drug for an out-patient", F, cases::CompanyVisit, "0000026", "PH", "MED001", false, false, false, nullptr,
     "PARACETAMOL 500 MG TABLET", "10.20", {}, {}},
    {"drug picked from the list", F, cases::OpenWardC, "0000003", "PH", "CEFUR", false, false, false, "MED010",
     "CEFUROXIME 500 MG TABLET", "51.25", {}, {}},
    {"drug list cancelled", F, cases::OpenWardC, "0000003", "PH", "CEFUR", false, false, false, "", "", "", {}, {}},
    {"restricted item", F, cases::OpenWardC, "0000003", "PH", cases::RestrictedItem, false, false, false, nullptr, "", "",
     {kCashBasis}, kRefused},
    {"restricted item in the cash assessment", A, cases::OpenWardC, "0000003", "PH", cases::RestrictedItem, false,
     false, false, nullptr, "PREGABALIN 75 MG CAPSULE", "75.00", {}, {}},
    {"PNF answered No", F, cases::PhicMember, "0000021", "PH", cases::PnfCheckItem, true, false, false, nullptr, "", "", {},
     kRefused},
    {"PNF answered Yes", F, cases::PhicMember, "0000021", "PH", cases::PnfCheckItem, true, false, true, nullptr,
     "CEFUROXIME 500 MG TABLET", "51.25", {}, {}},
    {"no stock", F, cases::OpenWardC, "0000003", "PH", cases::ZeroOnHandItem, false, true, false, nullptr, "", "",
     {QStringLiteral("VITAMIN B COMPLEX TABLET") + kNoStock}, kRefused},
    {"no stock row", F, cases::OpenWardC, "0000003", "CS", cases::NoOnHandRowItem, false, true, false, nullptr, "", "",
     {QStringLiteral("PARAFFIN WAX REFILL 1 KG") + kNoStock}, kRefused},
    {"item not on file", F, cases::OpenWardC, "0000003", "PH", "999999", false, false, false, nullptr, "", "",
     {QStringLiteral("Item not found on file.")}, {}},
};

// The fixture with a Case as its parameter.
class PricingCases : public Pricing, public ::testing::WithParamInterface<Case> {};

TEST_P(PricingCases, PricesOrRefuses)
{
    const Case& c = GetParam();
    // The context's switches come from the case; picked is set only when the case gives one, so
    // otherwise the typed code is taken.
    ChargeContext context = contextFor(QString::fromLatin1(c.idNum), QString::fromLatin1(c.hospNum));
    context.ActivatePNF = c.activatePNF;
    context.AllowZeroOnHand = c.allowZeroOnHand;
    questions->yes = c.yes;
    if (c.picked)
        questions->picked = QString::fromLatin1(c.picked);
    const LookupAnswer a = price(c.host, context, QString::fromLatin1(c.department), QString::fromLatin1(c.code));

    EXPECT_EQ(texts(a), c.messages);
    // Whether a row is expected is decided by an empty particular alone, and a.found() must agree
    // before any row field is read.
    const bool found = *c.particular != '\0';
    ASSERT_EQ(a.found(), found);
    if (found) {
        // A found row must carry the case's price and department and empty no cells.
        if (*c.particular != '*')
            EXPECT_EQ(a.Row->Particular, QString::fromLatin1(c.particular));
        EXPECT_EQ(a.Row->cellText(colPrice), QString::fromLatin1(c.price));
        EXPECT_EQ(a.Row->Department, QString::fromLatin1(c.department));
        EXPECT_TRUE(a.EmptyCells.isEmpty());
    } else {
        // A refused row must empty exactly the listed cells and never ask for the code again.
        EXPECT_EQ(a.EmptyCells, c.emptied);
        EXPECT_FALSE(a.ReenterCode);
    }
}

// Test names are the reasons with each character outside A-Z, a-z and 0-9 replaced by an
// underscore, e.g. "no stock row" becomes no_stock_row.
INSTANTIATE_TEST_SUITE_P(Table, PricingCases, ::testing::ValuesIn(kCases), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.why);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return name.toStdString();
});

TEST_F(Pricing, TheRoomClassTheRuleFindsStaysInTheContext)
{
    ChargeContext ward = contextFor(QString::fromLatin1(cases::OpenWardE), QStringLiteral("0000005"));
    ChargeContext visit = contextFor(QString::fromLatin1(cases::CompanyVisit), QStringLiteral("0000026"));
    // Classes B and C are set before pricing, but afterwards the ward reads E and the visit A, so
    // pricing writes back the class its rule finds; the ward prices at 500 and the visit at 300.
    ward.RoomClass = QStringLiteral("B");
    visit.RoomClass = QStringLiteral("C");
    EXPECT_EQ(price(ChargeHostKind::Final, ward, QStringLiteral("PT"), QStringLiteral("1001")).Row->Price,
              Money::fromWhole(500));
    EXPECT_EQ(price(ChargeHostKind::Final, visit, QStringLiteral("PT"), QStringLiteral("1001")).Row->Price,
              Money::fromWhole(300));
    EXPECT_EQ(ward.RoomClass, QStringLiteral("E"));
    EXPECT_EQ(visit.RoomClass, QStringLiteral("A"));
}

TEST_F(Pricing, AnExamAlreadyOnTheGridIsRefusedAndItsCodeCellOpenedAgain)
{
    ChargeContext context = contextFor(QString::fromLatin1(cases::OpenWardC), QStringLiteral("0000003"));
    ChargeGridRow taken;
    taken.Department = QStringLiteral("PT");
    taken.Code = QStringLiteral("1001");
    // A copy of the taken row with only the department changed.
    ChargeGridRow elsewhere = taken;
    elsewhere.Department = QStringLiteral("MS");  // the same code under another department is no duplicate
    // The same department and code already on the grid gives "Exam already selected." titled
    // Assessment then Invalid Code, empties only the code cell and asks for it again; under MS the
    // same code is accepted.
    const LookupAnswer a = price(ChargeHostKind::Final, context, QStringLiteral("PT"), QStringLiteral("1001"), {taken});
    EXPECT_EQ(texts(a), (QStringList{QStringLiteral("Exam already selected."), kInvalid}));
    EXPECT_EQ(a.Messages[0].Title, QStringLiteral("Assessment"));
    EXPECT_EQ(a.EmptyCells, QList<int>{colCode});
    EXPECT_TRUE(a.ReenterCode);
    EXPECT_TRUE(price(ChargeHostKind::Final, context, QStringLiteral("PT"), QStringLiteral("1001"), {elsewhere}).found());
}

TEST_F(Pricing, TodaysEarlierChargeIsANoticeAndTheRowIsStillPriced)
{
    // A charge of the same exam posted today adds a single notice titled Message, yet the row is
    // still found.
    panel_test::PostToday(conn(), QStringLiteral("0000003"), QString::fromLatin1(cases::OpenWardC), QStringLiteral("1001"),
                          QStringLiteral("ULTRASOUND THERAPY"));
    ChargeContext context = contextFor(QString::fromLatin1(cases::OpenWardC), QStringLiteral("0000003"));
    const LookupAnswer a = price(ChargeHostKind::Final, context, QStringLiteral("PT"), QStringLiteral("1001"));
    ASSERT_TRUE(a.found());
    ASSERT_EQ(a.Messages.size(), 1);
    EXPECT_TRUE(a.Messages[0].Text.startsWith(QStringLiteral("ULTRASOUND THERAPY was already charged today")));
    EXPECT_EQ(a.Messages[0].Title, QStringLiteral("Message"));
}

TEST_F(Pricing, TheExamTheSearchFoundIsPricedByItsOwnRowNotReadAgain)
{
    // The search's exam carries an ICU rate the build file does not hold:
    // the price is the one the search read.
    his::components::PTExamItem exam;
    // An ICU patient with the ICU rate allowed: the price must equal the 999 on the preset exam's
    // rates.
    exam.ResultCode = QStringLiteral("1001");
    exam.PTExam = QStringLiteral("ULTRASOUND THERAPY");
    exam.BuildRates.IcuRate = Money::fromWhole(999);
    questions->exam = exam;
    ChargeContext context = contextFor(QString::fromLatin1(cases::OpenIcu), QStringLiteral("0000011"));
    context.Rates.isAllowICURate = true;
    const LookupAnswer a = price(ChargeHostKind::Final, context, QStringLiteral("PT"), QStringLiteral("1001"));
    ASSERT_TRUE(a.found());
    EXPECT_EQ(a.Row->Price, Money::fromWhole(999));
}

TEST_F(Pricing, AFeeDoctorRowOpensItsAmountAndHasNoPrice)
{
    ChargeContext context = contextFor(QString::fromLatin1(cases::OpenWardC), QStringLiteral("0000003"));
    // A doctor row opens its amount for entry, has neither price nor quantity, and keeps the typed
    // code.
    const LookupAnswer a = price(ChargeHostKind::Final, context, QStringLiteral("MD"), QString::fromLatin1(cases::DefaultPhysiatrist));
    ASSERT_TRUE(a.found());
    EXPECT_TRUE(a.OpenAmount);
    EXPECT_FALSE(a.Row->Price.has_value());
    EXPECT_FALSE(a.Row->Quantity.has_value());
    EXPECT_EQ(a.Row->Code, QString::fromLatin1(cases::DefaultPhysiatrist));
}

TEST_F(Pricing, ThePNFQuestionNamesTheItemAndTheListIsTitledByTheDepartment)
{
    ChargeContext context = contextFor(QString::fromLatin1(cases::PhicMember), QStringLiteral("0000021"));
    context.ActivatePNF = true;
    questions->yes = true;
    // The pick is the item the PNF check asks about, so the list request comes first, titled
    // Pharmacy at PHA, and the question after it names the picked item's description.
    questions->picked = QString::fromLatin1(cases::PnfCheckItem);
    ASSERT_TRUE(price(ChargeHostKind::Final, context, QStringLiteral("PH"), QStringLiteral("CEFUR")).found());
    EXPECT_EQ(questions->asked, (QStringList{QStringLiteral("list CEFUR of Pharmacy at PHA"),
                                             QStringLiteral("CEFUROXIME 500 MG TABLET is not under PNF List. Do you want to Proceed?")}));
}

TEST_F(Pricing, AFailedQueryStopsTheLookupWithItsErrorAndWritesNothing)
{
    ChargeContext context = contextFor(QString::fromLatin1(cases::OpenWardC), QStringLiteral("0000003"));
    // With the HMO rate allowed and class A, renaming the out-patient table makes the look-up
    // fail: a critical message then Invalid Code, no cells emptied and the context's class
    // unchanged.
    context.Rates.IsAllowHMORate = true;
    context.RoomClass = QStringLiteral("A");
    conn().exec(QStringLiteral("ALTER TABLE patient_data.tbOutPatient RENAME TO tbOutPatientGone"));
    const LookupAnswer a = price(ChargeHostKind::Final, context, QStringLiteral("PT"), QStringLiteral("1001"));
    EXPECT_FALSE(a.found());
    ASSERT_EQ(a.Messages.size(), 2);
    EXPECT_EQ(platform::ui::iconOf(a.Messages[0].Style), platform::ui::MsgBoxIcon::Critical);
    EXPECT_EQ(a.Messages[1].Text, kInvalid);
    EXPECT_TRUE(a.EmptyCells.isEmpty());
    EXPECT_EQ(context.RoomClass, QStringLiteral("A")) << "a failed look-up leaves the context as it was";
}

} // namespace
