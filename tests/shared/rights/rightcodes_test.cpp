// The rights text as the user rights editor writes and reads it, an entry
// of its rights list, and the codes every reader names.
#include "shared/rights/RightCodes.h"

#include <gtest/gtest.h>

using namespace shared;

namespace {

QStringList words(const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); }

TEST(RightsText, TheTickedCodesInListOrderEachAfterABar)
{
    const struct {
        const char* codes;  // the ticked entries' codes, top to bottom
        const char* text;
    } cases[] = {
        {"1 3 12", "|1|3|12"},
        {"", ""},
        {"13 2", "|13|2"},  // the list's order, whatever it is
        {"7", "|7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeRightsText(words(c.codes)), QString::fromLatin1(c.text)) << c.codes;
}

TEST(RightsText, ReadBackFromTheFirstBarOn)
{
    const struct {
        const char* text;
        QStringList codes;
    } cases[] = {
        {"|2|7", {"2", "7"}},
        {"2|7", {"7"}},  // what stands before the first bar is not a code
        {"|1|3|12", {"1", "3", "12"}},
        {"", {}},
        {"7", {}},  // one character holds no code
        {"|", {}},
        {"||4", {"", "4"}},  // an empty element matches no entry
    };
    for (const auto& c : cases)
        EXPECT_EQ(RightsTextCodes(QString::fromLatin1(c.text)), c.codes) << c.text;
}

TEST(RightsList, AnEntryCarriesItsCodeOutOfSightAndGivesItBack)
{
    const QString seven = RightsListEntry(QStringLiteral("Result Entry"), QStringLiteral("7"));
    EXPECT_TRUE(seven.startsWith(QStringLiteral("Result Entry") + QString(120, u' ')));
    // The last two characters are a blank and the digit.
    EXPECT_EQ(seven.right(2), QStringLiteral(" 7"));
    EXPECT_EQ(RightsEntryCode(seven), QStringLiteral("7"));
    EXPECT_EQ(RightsEntryCode(RightsListEntry(QStringLiteral("Soft Goods"), QStringLiteral("13"))), QStringLiteral("13"));
    EXPECT_EQ(RightsEntryCode(RightsListEntry(QString(), QStringLiteral("5"))), QStringLiteral("5"));
    // What the list shows of it is the description alone.
    for (const QString& description : {QStringLiteral("Result Entry"), QStringLiteral("Build Interpretation / Cancel Billed Charges"),
                                       QStringLiteral("A  right  with  blanks"), QString()})
        EXPECT_EQ(RightsEntryDescription(RightsListEntry(description, QStringLiteral("11"))), description);
}

TEST(RightCodes, EachRightIsTheCodeItsReadersCompare)
{
    EXPECT_EQ(RightCode(Right::Charging), QStringLiteral("3"));
    EXPECT_EQ(RightCode(Right::Results), QStringLiteral("7"));
    EXPECT_EQ(RightCode(Right::Reports), QStringLiteral("8"));
    EXPECT_EQ(RightCode(Right::ReprintChargeSlip), QStringLiteral("9"));
    EXPECT_EQ(RightCode(Right::ListOfCharges), QStringLiteral("10"));
    EXPECT_EQ(RightCode(Right::CancelBilledCharges), RightCode(Right::BuildInterpretation));
    EXPECT_TRUE(HoldsRight(words("3 8 9 10"), Right::Reports));
    EXPECT_TRUE(HoldsRight({QStringLiteral(" 8 ")}, Right::Reports));
    EXPECT_FALSE(HoldsRight({QStringLiteral("08")}, Right::Reports));
    EXPECT_FALSE(HoldsRight(words("1 2 18 80"), Right::Reports));
    EXPECT_FALSE(HoldsRight({}, Right::Reports));
}

} // namespace
