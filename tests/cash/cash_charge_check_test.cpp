// The check before a cash communication's charges are saved.
#include "cash/communications/CashChargeSave.h"

#include <gtest/gtest.h>

namespace {

using cash::CashChargeRow;

// Each case runs the check on a grid of rows and compares the refusal, or its absence, with the
// table.
TEST(CashChargeCheck, RefusesAGridWithoutACodedRowOrWithAnUnreadableNumber)
{
    // A row whose code, quantity and amount are all empty counts as blank.
    const CashChargeRow blank{QString(), QString(), QString()};
    // A coded row whose comma-grouped amount, 1,500.00, must read as valid.
    const CashChargeRow coded{QStringLiteral("1001"), QStringLiteral("2"), QStringLiteral("1,500.00")};
    const struct {
        const char* what;
        QVector<CashChargeRow> rows;
        // A case with no refusal text must pass the check; the others must be refused with exactly
        // that text.
        const char* refusal;  // nullptr: may be saved
    } table[] = {
        {"no row at all", {}, "Can't Save Blank transactions !"},
        {"one blank row", {blank}, "Can't Save Blank transactions !"},
        {"two blank rows", {blank, blank}, "Can't Save Blank transactions !"},
        {"a blank row before a coded one", {blank, coded}, nullptr},
        {"an unreadable quantity", {{QStringLiteral("1001"), QStringLiteral("two"), QStringLiteral("150.00")}},
         "The quantity of 1001 cannot be read: \"two\"."},
        {"an unreadable amount", {coded, {QStringLiteral("1002"), QStringLiteral("1"), QStringLiteral("1,50.00")}},
         "The amount of 1002 cannot be read: \"1,50.00\"."},
    };
    // A blank row before a coded one is accepted because only the coded row counts. A misplaced
    // group comma, as in 1,50.00, makes the amount unreadable, and the refusal names the row's
    // code and the text as typed.
    for (const auto& c : table) {
        cash::CashChargeInput in;
        in.Rows = c.rows;
        const auto refusal = cash::CheckCashCharges(in);
        if (!c.refusal) {
            EXPECT_FALSE(refusal.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(refusal.has_value()) << c.what;
        EXPECT_EQ(refusal->Text, QString::fromUtf8(c.refusal)) << c.what;
        // Every refusal carries the title Message, which the windows show it under.
        EXPECT_EQ(refusal->Title, QStringLiteral("Message")) << c.what;
    }
}

} // namespace
