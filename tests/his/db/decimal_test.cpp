/*
 * Checks the two fixed-point number types and their helpers. Money counts hundredths and Quantity
 * counts thousandths, as the cases show: "0.10" is 10 and "2" is 2000. Text is read with ASCII
 * digits only, an optional sign, blanks around it trimmed, and commas only in groups of three.
 * Reading database variants, multiplying and range checks are tested beside parsing and
 * formatting. Parsing and range are kept apart: a value may parse yet lie outside its column, and
 * RangeRefusal turns that into the message a user sees.
 */
#include "his/db/Decimal.h"
#include "his/db/PatientKeys.h"

#include <gtest/gtest.h>

// Failures print texts as texts.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using his::db::Money;
using his::db::Quantity;

// Only the digits the keyboard filter lets through are numbers: other
// scripts' digits were once read as code point minus '0' ("１５０" became
// 7,242,678.00).
TEST(Money, ParsesAndRefuses)
{
    // One input, whether it must parse, and the hundredths it must give when it does. A refused
    // case carries 0, which is never compared.
    struct Case {
        const char16_t* text;
        bool ok;
        long long cents;
    };
    const Case cases[] = {
        {u"0.10", true, 10},       {u"1500", true, 150000},     {u"1,500", true, 150000},
        {u"1,500.50", true, 150050}, {u"12,345,678.9", true, 1234567890}, {u"-0.05", true, -5},
        {u" 7.5 ", true, 750},     {u".25", true, 25},          {u"1,50", false, 0},
        {u"15,00", false, 0},      {u",500", false, 0},         {u"1.234", false, 0},
        {u"abc", false, 0},        {u"", false, 0},             {u"1e3", false, 0},
        {u"--1", false, 0},        {u"1 000", false, 0},
        {u"+150", true, 15000},    {u" 150\t", true, 15000},    {u"1,500,", false, 0},
        {u"+", false, 0},          {u"-", false, 0},            {u"+-150", false, 0},
        {u"   ", false, 0},
        {u"\uFF11\uFF15\uFF10", false, 0},   // full-width 150
        {u"\u0661\u0665\u0660", false, 0},   // Arabic-Indic 150
        {u"\u06F1\u06F5\u06F0", false, 0},   // Persian 150
        {u"1\u0665" u"0", false, 0},         // one Arabic-Indic digit among ASCII ones
        {u"150.\uFF15", false, 0},           // a full-width decimal
        {u"\uFF0B150", false, 0},            // full-width plus sign
        {u"\u2212" u"150", false, 0},        // minus sign, not hyphen
        {u"1\u066C" u"500", false, 0},       // Arabic thousands separator
        {u"1\u066B" u"5", false, 0},         // Arabic decimal separator
        {u"1\u00A0" u"500", false, 0},       // a no-break space inside
    };
    // A wrong success or refusal fails the first expectation. Units are compared only when both
    // the case and the result say it parsed, so one bad case is reported once.
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const auto m = Money::parse(text);
        EXPECT_EQ(m.has_value(), c.ok) << text.toStdString();
        if (m && c.ok)
            EXPECT_EQ(m->units(), c.cents) << text.toStdString();
    }
}

TEST(Money, FormatsPlainAndGrouped)
{
    // A value in hundredths, its plain text, and its text with commas every three whole digits.
    // Both keep two decimals and put a minus before the digits, so -5 gives "-0.05" and -99999
    // gives "-999.99".
    struct Case {
        long long cents;
        const char* plain;
        const char* grouped;
    };
    const Case cases[] = {
        {0, "0.00", "0.00"},          {10, "0.10", "0.10"},           {-5, "-0.05", "-0.05"},
        {123456, "1234.56", "1,234.56"}, {100000000, "1000000.00", "1,000,000.00"}, {-99999, "-999.99", "-999.99"},
    };
    for (const Case& c : cases) {
        const Money m = Money::fromUnits(c.cents);
        EXPECT_EQ(m.toString(), QString::fromLatin1(c.plain));
        EXPECT_EQ(m.toGroupedString(), QString::fromLatin1(c.grouped));
    }
}

TEST(Money, ReadsDatabaseValuesExactly)
{
    // A double is read to the nearest hundredth, so 0.1 gives 10. A text with a third decimal is
    // rounded, so "2.505" gives 251. A whole number counts whole units, so 7 gives 700. A null
    // reads as zero.
    EXPECT_EQ(Money::fromVariant(QVariant(0.1)).units(), 10);
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("1234.50"))).units(), 123450);
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("2.505"))).units(), 251);  // engine printed three decimals
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(7))).units(), 700);
    EXPECT_EQ(Money::fromVariant(QVariant()).units(), 0);
    // Quantity reads the same way in thousandths: 0.5 gives 500.
    EXPECT_EQ(Quantity::fromVariant(QVariant(0.5)).units(), 500);
}

TEST(Money, MultipliesPriceByQuantityToTheCent)
{
    // 333.33 times 3.000 is 999.99 exactly. 10.01 times 0.500 is 5.005, rounded to 5.01, and the
    // negative price gives -5.01, so a half rounds away from zero on both sides.
    EXPECT_EQ(his::db::multiply(Money::fromUnits(33333), Quantity::fromUnits(3000)).units(), 99999);
    EXPECT_EQ(his::db::multiply(Money::fromUnits(1001), Quantity::fromUnits(500)).units(), 501);  // 5.005 → 5.01
    EXPECT_EQ(his::db::multiply(Money::fromUnits(-1001), Quantity::fromUnits(500)).units(), -501);
}

TEST(Quantity, ReadsOnlyAsciiDigits)
{
    // Quantity::parse keeps the same ASCII-only rule. "2" and "2.5" count thousandths, giving 2000
    // and 2500.
    EXPECT_EQ(Quantity::parse(QStringLiteral("2"))->units(), 2000);
    EXPECT_EQ(Quantity::parse(QStringLiteral("2.5"))->units(), 2500);
    EXPECT_FALSE(Quantity::parse(QString::fromUtf16(u"\uFF12")).has_value());        // full-width 2
    EXPECT_FALSE(Quantity::parse(QString::fromUtf16(u"\u0662")).has_value());        // Arabic-Indic 2
    EXPECT_FALSE(Quantity::parse(QString::fromUtf16(u"\u06F2.\u06F5")).has_value()); // Persian 2.5
    // Keys follow the same rule: a full-width admission number is not one.
    EXPECT_TRUE(his::db::IsAllDigits(QStringLiteral("20260001")));
    // IsAllDigits accepts only ASCII 0 to 9 as well, so a key typed in full-width digits is
    // refused.
    EXPECT_FALSE(his::db::IsAllDigits(QString::fromUtf16(u"\uFF12\uFF10\uFF12\uFF16")));
    // Database values with other digits are not read as numbers either.
    EXPECT_EQ(Money::fromVariant(QVariant(QString::fromUtf16(u"\u0661\u0665\u0660"))).units(), 0);
}

// One range for each: what NUMERIC(14,2) and NUMERIC(12,3) hold.
TEST(Money, HasTheRangeOfItsColumn)
{
    // Each text must parse. inRange then tells whether it fits the column, and RangeRefusal gives
    // an empty text exactly when it fits.
    struct Case {
        const char* text;
        bool inRange;
    };
    // Money holds twelve whole digits, so 999,999,999,999.99 fits with either sign. One more whole
    // unit does not fit, and fifteen digits still parse but are out of range.
    const Case money[] = {
        {"999,999,999,999.99", true}, {"-999999999999.99", true},  {"1000000000000", false},
        {"-1000000000000.00", false}, {"999999999999999", false}, {"0", true},
    };
    for (const Case& c : money) {
        const auto m = Money::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(m.has_value()) << c.text;
        EXPECT_EQ(m->inRange(), c.inRange) << c.text;
        EXPECT_EQ(his::db::RangeRefusal(*m, QStringLiteral("Professional Fee")).isEmpty(), c.inRange) << c.text;
    }
    // Quantity holds nine whole digits and three decimals: 999,999,999.999 fits and 1000000000
    // does not, with either sign.
    const Case quantities[] = {
        {"999,999,999.999", true}, {"1000000000", false}, {"-999999999.999", true}, {"-1000000000", false},
    };
    for (const Case& c : quantities) {
        const auto q = Quantity::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(q.has_value()) << c.text;
        EXPECT_EQ(q->inRange(), c.inRange) << c.text;
    }
    // The refusal puts the field name in quotes and prints the value and both limits with
    // grouping. With an empty name, the quantity message starts "A quantity" instead.
    EXPECT_EQ(his::db::RangeRefusal(*Money::parse(QStringLiteral("1000000000000")), QStringLiteral("Amount")),
              QStringLiteral("The amount for \"Amount\" is out of range: 1,000,000,000,000.00. The database holds "
                             "amounts from -999,999,999,999.99 to 999,999,999,999.99."));
    EXPECT_EQ(his::db::RangeRefusal(*Quantity::parse(QStringLiteral("1000000000")), QString()),
              QStringLiteral("A quantity is out of range: 1,000,000,000.000. The database holds quantities from "
                             "-999,999,999.999 to 999,999,999.999."));
    // A product beyond what a Money counts is never read back as a small one.
    const Money huge = his::db::multiply(*Money::parse(QStringLiteral("999999999999999")),
                                         *Quantity::parse(QStringLiteral("999999999999999")));
    EXPECT_FALSE(huge.inRange());
    EXPECT_GT(huge, Money::max());
    // Even the largest in-range price times a whole quantity of 2 must leave the range.
    EXPECT_FALSE(his::db::multiply(Money::max(), Quantity::fromWhole(2)).inRange());
}
