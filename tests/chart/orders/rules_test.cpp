// The exam-list item, the clock rule, the price text, the patient type, the
// account checks of the orders and of "Other Departments", and what each
// ward-report link runs.
#include "chart/orders/ExamListEntry.h"
#include "chart/orders/OrderRules.h"
#include "chart/orders/WardReportLinks.h"

#include <gtest/gtest.h>

using namespace chart::orders;

namespace {

// A run of `n` spaces, for building the expected fixed-width texts.
QString blanks(int n) { return QString(n, u' '); }

// One row of the list-item table: `expected` is the whole item text.
struct EntryCase {
    const char* name;
    QString description, dept, code, section;  // section null: not a laboratory item
    QString expected;
};

} // namespace

TEST(ExamListEntryTest, BuildsTheFixedPositions)
{
    // Worked example for the first case: "Chest pa view" is 13 characters plus 37 blanks, filling
    // 50; then "XR", one blank, and the code right-aligned in 4 as "  12", 57 characters in all.
    const EntryCase cases[] = {
        {"x-ray CHEST PA VIEW / 12", QStringLiteral("CHEST PA VIEW"), QStringLiteral("XR"), QStringLiteral("12"), QString(),
         QStringLiteral("Chest pa view") + blanks(37) + QStringLiteral("XR") + blanks(1) + blanks(2) + QStringLiteral("12")},
        {"laboratory CBC / HE / 7", QStringLiteral("CBC"), QStringLiteral("LB"), QStringLiteral("7"), QStringLiteral("HE"),
         QStringLiteral("Cbc") + blanks(47) + QStringLiteral("LB") + QStringLiteral("HE ") + blanks(3) + QStringLiteral("7")},
        {"a 46-character name is cut to 45", QString(46, u'A'), QStringLiteral("US"), QStringLiteral("U001"), QString(),
         QStringLiteral("A") + QString(44, u'a') + blanks(5) + QStringLiteral("US ") + QStringLiteral("U001")},
        {"blanks around a name move the code right", QStringLiteral("  KUB "), QStringLiteral("US"), QStringLiteral("3"), QString(),
         QStringLiteral("  kub ") + blanks(47) + QStringLiteral("US ") + blanks(3) + QStringLiteral("3")},
        {"a 4-character code has no leading blank", QStringLiteral("CT BRAIN"), QStringLiteral("CT"), QStringLiteral("C001"),
         QString(), QStringLiteral("Ct brain") + blanks(42) + QStringLiteral("CT C001")},
        {"a Null laboratory name is one blank", QStringLiteral(" "), QStringLiteral("LB"), QStringLiteral("L021"),
         QStringLiteral("CHE"), blanks(1) + blanks(50) + QStringLiteral("LBCHEL021")},
    };
    // SCOPED_TRACE names the failing case, since all the cases share one EXPECT.
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExamListEntry(c.description, c.dept, c.code, c.section), c.expected);
    }
    const QString xray = ExamListEntry(QStringLiteral("CHEST PA VIEW"), QStringLiteral("XR"), QStringLiteral("12"));
    // 50 for the name, 2 for the department, 1 blank, and 4 for the code.
    EXPECT_EQ(xray.size(), 57);
    EXPECT_EQ(EntryDept(xray), QStringLiteral("XR"));
    // EntryCode keeps the code's padding, while EntryTrailingCode gives it without the padding.
    EXPECT_EQ(EntryCode(xray), QStringLiteral("  12"));
    EXPECT_EQ(EntryTrailingCode(xray), QStringLiteral("12"));
    // The name field is 45 wide: 13 characters plus 32 blanks.
    EXPECT_EQ(EntryName(xray), QStringLiteral("Chest pa view") + blanks(32));
    const QString lab = ExamListEntry(QStringLiteral("CBC"), QStringLiteral("LB"), QStringLiteral("7"), QStringLiteral("HE"));
    // A laboratory item is two characters longer: the 3-wide section "HE " takes the place of the
    // x-ray item's single blank.
    EXPECT_EQ(lab.size(), 59);
    EXPECT_EQ(EntrySection(lab), QStringLiteral("HE "));
    EXPECT_EQ(EntryLabCode(lab), QStringLiteral("   7"));
    // A Null laboratory name puts the department code one place further.
    EXPECT_EQ(ExamListEntry(QStringLiteral(" "), QStringLiteral("LB"), QStringLiteral("L021"), QStringLiteral("CHE")).mid(51, 2),
              QStringLiteral("LB"));
}

TEST(ExamListEntryTest, OthersEntryEndsWithTheRevenueCode)
{
    // The name is trimmed to 16 characters and padded with 30 blanks to 46, then the revenue code
    // follows.
    const QString entry = OthersEntry(QStringLiteral(" PHYSICAL THERAPY "), QStringLiteral("PT"));
    EXPECT_EQ(entry, QStringLiteral("PHYSICAL THERAPY") + blanks(30) + QStringLiteral("PT"));
    EXPECT_EQ(entry.right(2), QStringLiteral("PT"));
}

TEST(OrderRulesTest, StatFollowsTheClock)
{
    const struct {
        QTime at;
        const char* stat;
    } cases[] = {{QTime(5, 59, 59), "Y"}, {QTime(6, 0, 0), "N"}, {QTime(12, 0, 0), "N"},
                 {QTime(18, 0, 0), "N"},  {QTime(18, 0, 1), "Y"}, {QTime(0, 0, 0), "Y"}};
    // Midnight falls outside 06:00 to 18:00, so it is Stat.
    for (const auto& c : cases)
        EXPECT_EQ(StatByClock(c.at), QLatin1String(c.stat)) << c.at.toString().toStdString();
}

TEST(OrderRulesTest, AmountTextAndPatientType)
{
    using his::db::Money;
    // A value that is not negative gets a leading blank where a minus sign would stand.
    EXPECT_EQ(AmountText(Money::fromWhole(150)), QStringLiteral(" 150"));
    // 15050 units is 150.50; trailing zeros are dropped, giving 150.5. One unit gives 0.01.
    EXPECT_EQ(AmountText(Money::fromUnits(15050)), QStringLiteral(" 150.5"));
    EXPECT_EQ(AmountText(Money::fromUnits(1)), QStringLiteral(" 0.01"));
    EXPECT_EQ(AmountText(Money::fromWhole(0)), QStringLiteral(" 0"));
    EXPECT_EQ(AmountText(Money::fromWhole(-20)), QStringLiteral("-20"));
    // Blanks around the number do not change the type; the number with a letter after it and the
    // one with a letter before it are both "O".
    EXPECT_EQ(PatientTypeOf(QStringLiteral("100001")), QStringLiteral("I"));
    EXPECT_EQ(PatientTypeOf(QStringLiteral(" 100001 ")), QStringLiteral("I"));
    EXPECT_EQ(PatientTypeOf(QStringLiteral("200001B")), QStringLiteral("O"));
    EXPECT_EQ(PatientTypeOf(QStringLiteral("W0000001")), QStringLiteral("O"));
}

TEST(OrderRulesTest, AccountCheckTable)
{
    // Builds an admission whose lab flag is given, whose ultrasound flag is set, and which has no
    // other flags.
    auto admission = [](bool closed, std::optional<bool> lab) {
        OrderAccountFacts f;
        f.found = true;
        f.closed = closed;
        f.flags[QStringLiteral("OkeyLab")] = lab;
        f.flags[QStringLiteral("OkeyUltra")] = true;
        return f;
    };
    // A visit carries no flags at all.
    OrderAccountFacts visit;
    visit.found = true;
    visit.visit = true;
    const struct {
        const char* name;
        OrderAccountFacts facts;
        const char* dept;
        AccountRefusal expected;
    } cases[] = {
        {"open and cleared", admission(false, true), "LB", AccountRefusal::None},
        {"closed wins over a cleared flag", admission(true, true), "LB", AccountRefusal::Closed},
        {"cash basis", admission(false, false), "LB", AccountRefusal::CashBasis},
        {"a Null flag is cash basis", admission(false, std::nullopt), "LB", AccountRefusal::CashBasis},
        {"another department still cleared", admission(false, false), "US", AccountRefusal::None},
        {"a department without a flag read", admission(false, true), "CT", AccountRefusal::CashBasis},
        {"a visit without flags", visit, "CT", AccountRefusal::None},
    };
    // Closed is checked before any flag; a Null flag counts as cash basis; on an admission a
    // department with no flag read is refused, while a visit is not asked for one.
    for (const auto& c : cases)
        EXPECT_EQ(CheckAccount(c.facts, QLatin1String(c.dept)), c.expected) << c.name;
    EXPECT_TRUE(AccountRefusalMessage(AccountRefusal::CashBasis, QStringLiteral("AU")).contains(QStringLiteral("Audiometry")));
    // The LB message contains "Ultrasound", and the test pins it that way.
    EXPECT_TRUE(AccountRefusalMessage(AccountRefusal::CashBasis, QStringLiteral("LB")).contains(QStringLiteral("Ultrasound")));
    EXPECT_EQ(AccountRefusalMessage(AccountRefusal::Closed),
              QStringLiteral("The patient's account has already been closed . If you have charges to make, notify the "
                             "Billing staff immediateley for further instructions....."));
}

TEST(OrderRulesTest, OtherDepartmentsCheckFollowsTheListOptionAndTheAccount)
{
    using C = OtherDepartmentsCheck;
    // Closed is checked before the room, and a room class of blanks counts as missing; only a
    // patient on the list is asked for a room.
    const struct {
        const char* name;
        bool inPatientList, billed;
        QString roomClass;
        C expected;
    } cases[] = {
        {"billed admission", true, true, QStringLiteral("A"), C::Closed},
        {"billed admission without a room: closed first", true, true, QString(), C::Closed},
        {"open admission without a room class", true, false, QStringLiteral("  "), C::IncompleteRoom},
        {"open admission", true, false, QStringLiteral("B"), C::ReadChargingCodes},
        {"billed visit", false, true, QString(), C::Closed},
        {"open visit: no room asked of it", false, false, QString(), C::ReadChargingCodes},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckAccountForOtherDepartments(c.inPatientList, c.billed, c.roomClass), c.expected) << c.name;
}

TEST(WardReportLinksTest, EachLinkPreparesAndOpensItsReport)
{
    // Every fact is given with blanks around it, to show which links trim them.
    const WardReportFacts facts{QStringLiteral(" Rehabilitation Medicine "), QStringLiteral(" PT "),
                                QStringLiteral(" Demo General Hospital "), QStringLiteral(" 1 Demo Avenue "),
                                QStringLiteral(" 100001 "), QDate(2026, 3, 7)};
    const QString name = QStringLiteral("Demo General Hospital"), address = QStringLiteral("1 Demo Avenue");
    const QString dept = QStringLiteral("Rehabilitation Medicine"), code = QStringLiteral("PT");
    const struct {
        const char* caption;
        std::optional<WardReportCall> call;
        const char* file;
        QVariantList values;
        const char* title;
    } cases[] = {
        {"Diet List", WardReportCall{QStringLiteral("Nurse_DietList"), {dept}}, "Nurse_Report1.RPT", {name, address, code},
         "Diet List"},
        {"Census Report", WardReportCall{QStringLiteral("sp_Adm_CensusByStation"), {QDate(2026, 3, 7), dept}},
         "CensusByStation_DOV.rpt", {QStringLiteral("03/07/2026")}, "Census Report by Station"},
        {"Discharges for the Day", WardReportCall{QStringLiteral("Nurse_dischargeList"), {dept, QDate(2026, 3, 7)}},
         "NurseDischargeReport.rpt", {code, name, address, QStringLiteral("03/07/2026")}, "Discharged List"},
        {"List of Requests / Orders", WardReportCall{QStringLiteral("Nurse_RequestStatus"), {QStringLiteral("100001")}},
         "Nurse_Request.RPT", {QStringLiteral("100001")}, ""},
        {"List of Medicines Posted", std::nullopt, "Posted Medicines.RPT", {QStringLiteral(" 100001 ")}, ""},
        {"List of Supplies Posted", std::nullopt, "Posted Supplies.RPT", {QStringLiteral(" 100001 ")}, ""},
    };
    // Each index gives both the caption and the link for the same report.
    for (int i = 0; i < WardReportCount; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(WardReportCaption(i), QString::fromLatin1(c.caption));
        const WardReportLink link = WardReportLinkFor(i, facts);
        // std::nullopt means no procedure is run before the report; the two "Posted" links keep
        // the patient number with its blanks, while the other links trim it and send the date as a
        // QDate or as "MM/dd/yyyy" text.
        EXPECT_EQ(link.Prepare, c.call);
        EXPECT_EQ(link.File, QString::fromLatin1(c.file));
        EXPECT_EQ(link.Values, c.values);
        EXPECT_EQ(link.Caption, QString::fromLatin1(c.title));
    }
}
