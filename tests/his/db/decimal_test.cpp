#include "his/db/Decimal.h"

#include <gtest/gtest.h>

using his::db::Money;
using his::db::Quantity;

TEST(Money, ParsesAndRefuses)
{
    struct Case {
        const char* text;
        bool ok;
        long long cents;
    };
    const Case cases[] = {
        {"0.10", true, 10},       {"1500", true, 150000},     {"1,500", true, 150000},
        {"1,500.50", true, 150050}, {"12,345,678.9", true, 1234567890}, {"-0.05", true, -5},
        {" 7.5 ", true, 750},     {".25", true, 25},          {"1,50", false, 0},
        {"15,00", false, 0},      {",500", false, 0},         {"1.234", false, 0},
        {"abc", false, 0},        {"", false, 0},             {"1e3", false, 0},
        {"--1", false, 0},        {"1 000", false, 0},
    };
    for (const Case& c : cases) {
        const auto m = Money::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(m.has_value(), c.ok) << c.text;
        if (m && c.ok)
            EXPECT_EQ(m->units(), c.cents) << c.text;
    }
}

TEST(Money, FormatsPlainAndGrouped)
{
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
    EXPECT_EQ(Money::fromVariant(QVariant(0.1)).units(), 10);
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("1234.50"))).units(), 123450);
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("2.505"))).units(), 251);  // engine printed three decimals
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(7))).units(), 700);
    EXPECT_EQ(Money::fromVariant(QVariant()).units(), 0);
    EXPECT_EQ(Quantity::fromVariant(QVariant(0.5)).units(), 500);
}

TEST(Money, MultipliesPriceByQuantityToTheCent)
{
    EXPECT_EQ(his::db::multiply(Money::fromUnits(33333), Quantity::fromUnits(3000)).units(), 99999);
    EXPECT_EQ(his::db::multiply(Money::fromUnits(1001), Quantity::fromUnits(500)).units(), 501);  // 5.005 → 5.01
    EXPECT_EQ(his::db::multiply(Money::fromUnits(-1001), Quantity::fromUnits(500)).units(), -501);
}
