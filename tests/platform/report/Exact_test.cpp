// Exact decimals of the report engine: what it reads from the databases and
// how totals print.
#include "platform/report/Exact.h"

#include <gtest/gtest.h>

using platform::report::Exact;

// Units are ten-thousandths: 1500 gives 15000000 and -12.5 gives -125000. A fifth decimal of 5
// rounds away from zero (0.00005 gives 1, -0.00005 gives -1), while 0.00004 gives 0. Commas are
// taken only in groups of three, so 1,23 and 12,3456 are refused; surrounding spaces and a leading
// plus are accepted.
TEST(Exact, ParsesDecimalTextOrRefusesIt)
{
    struct Case {
        const char* text;
        std::optional<int64_t> units;
    };
    const Case cases[] = {
        {"1500", 15000000},
        {"-12.5", -125000},
        {"1,234.50", 12345000},
        {"1,234,567.8", 12345678000},
        {" 0.125 ", 1250},
        {"0.00005", 1},      // past four decimals: half away from zero
        {"-0.00005", -1},
        {"0.00004", 0},
        {"+3", 30000},
        {"1,23", std::nullopt},   // grouping only in threes
        {"12,3456", std::nullopt},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto e = Exact::parse(QString::fromLatin1(c.text));
        // ASSERT rather than EXPECT, so that a missing value is never dereferenced below.
        ASSERT_EQ(e.has_value(), c.units.has_value()) << c.text;
        if (e) {
            EXPECT_EQ(e->units(), *c.units) << c.text;
        }
    }
}

TEST(Exact, ReadsDatabaseValuesOfEveryEngine)
{
    // SQLite gives a NUMERIC with a fraction as a double, PostgreSQL as text,
    // whole amounts as integers.
    EXPECT_EQ(Exact::fromVariant(QVariant(0.1))->units(), 1000);
    EXPECT_EQ(Exact::fromVariant(QVariant(QStringLiteral("150.00")))->units(), 1500000);
    EXPECT_EQ(Exact::fromVariant(QVariant(qlonglong(-7)))->units(), -70000);
    // Exponent text is read too: 1e-05 is 0.00001, which rounds to 0 units.
    EXPECT_EQ(Exact::fromVariant(QVariant(QStringLiteral("1e-05")))->units(), 0);
    EXPECT_FALSE(Exact::fromVariant(QVariant()).has_value());
    EXPECT_FALSE(Exact::fromVariant(QVariant(QStringLiteral("PT01"))).has_value());
}

TEST(Exact, SumsOfManySmallAmountsStayExact)
{
    // A double total of a hundred thousand 0.10 amounts drifts; the exact
    // one does not.
    Exact total;
    double drifting = 0;
    for (int i = 0; i < 100000; ++i) {
        // Each 0.1 adds exactly 1000 units, and 100000 times 1000 is 10000 times kUnit, while the
        // double sum beside it drifts away from 10000.
        total += *Exact::fromVariant(QVariant(0.1));
        drifting += 0.1;
    }
    EXPECT_EQ(total.units(), 10000 * Exact::kUnit);
    EXPECT_NE(drifting, 10000.0);
    EXPECT_EQ(total.format(QStringLiteral("#,##0.00")), QStringLiteral("10,000.00"));
}

TEST(Exact, FormatsWithNumberPatterns)
{
    struct Case {
        const char* value;
        const char* pattern;
        const char* expected;
    };
    // A pattern after a semicolon formats negatives; a value that rounds to zero prints no sign;
    // 999.995 rounds up and carries into a new comma group; # digits are optional (.### drops
    // trailing zeros, #.00 drops the leading zero); text around the digits is kept as it stands.
    const Case cases[] = {
        {"1234.5", "#,##0.00", "1,234.50"},
        {"1234.5", "0.00", "1234.50"},
        {"-1234.5", "#,##0.00", "-1,234.50"},
        {"-1234.5", "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {"1234.5", "#,##0.00;(#,##0.00)", "1,234.50"},
        {"0.005", "0.00", "0.01"},
        {"-0.005", "0.00", "-0.01"},
        {"-0.004", "0.00", "0.00"},          // rounds to zero: no sign
        {"1234567", "#,##0", "1,234,567"},
        {"2.5", "0", "3"},
        {"1.5", "#,##0.###", "1.5"},
        {"3", "#,##0.###", "3"},
        {"0.5", "#.00", ".50"},
        {"1234.5", "PHP #,##0.00", "PHP 1,234.50"},
        {"12", "0.00 %", "12.00 %"},
        {"999.995", "#,##0.00", "1,000.00"},
    };
    // Every value here parses, so the result of parse is dereferenced without a check.
    for (const Case& c : cases)
        EXPECT_EQ(Exact::parse(QString::fromLatin1(c.value))->format(QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
            << c.value << " " << c.pattern;
}

// Patterns made of digit placeholders count as number patterns, while date and time patterns do
// not.
TEST(Exact, TellsNumberPatternsFromDatePatterns)
{
    EXPECT_TRUE(Exact::isNumberPattern(QStringLiteral("#,##0.00")));
    EXPECT_TRUE(Exact::isNumberPattern(QStringLiteral("0")));
    EXPECT_FALSE(Exact::isNumberPattern(QStringLiteral("MM/dd/yyyy")));
    EXPECT_FALSE(Exact::isNumberPattern(QStringLiteral("hh:mm")));
}
