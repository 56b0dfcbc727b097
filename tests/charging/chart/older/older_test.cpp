// The older posting window's rules without a database: the slip picture,
// how its boxes read as numbers and the batch total; the quantity and price
// dialog's arrows and refusals.
#include "charging/chart/older/BatchPosting.h"
#include "charging/chart/older/frmValidate.h"
#include "platform/ui/DialogScript.h"
#include "shared/ProgramValues.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace charging::chart;
using his::db::Money;
using platform::ui::DialogScript;
using platform::ui::MsgBoxIcon;
using platform::ui::MsgBoxResult;

// The parse result is dereferenced unchecked, so only texts that parse may be passed.
Money money(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

TEST(OlderPostingRules, SlipPictureHasOneLeadingZeroBelowEightDigits)
{
    // Numbers under eight digits get one 0 after the C (123 gives C0123P); eight digits get none
    // (12345678 gives C12345678P).
    const std::pair<long long, const char*> table[] = {
        {123, "C0123P"}, {1234, "C01234P"}, {1001, "C01001P"}, {9999999, "C09999999P"}, {12345678, "C12345678P"}};
    for (const auto& [n, text] : table)
        EXPECT_EQ(PictureSlipText(n), QString::fromLatin1(text)) << n;
}

TEST(OlderPostingRules, BoxesReadTheNumberAtTheirStart)
{
    // money is what LeadingMoney reads from the start of the text; price tells whether IsPriceText
    // accepts the text as a price.
    struct Case { const char* text; const char* money; bool price; };
    // " 12 pcs" reads 12 despite the space and the word but is no price; "0.105" reads 0.10;
    // "1,250.5" reads 1250.50 with the comma dropped; a lone point or empty text reads 0.
    const Case table[] = {
        {"1,500.00", "1500.00", true}, {"150", "150.00", true},   {" 12 pcs", "12.00", false},
        {"abc", "0.00", false},        {".", "0.00", false},      {"", "0.00", false},
        {"0.105", "0.10", false},      {"1,250.5", "1250.50", true}};
    for (const auto& c : table) {
        EXPECT_EQ(LeadingMoney(QString::fromLatin1(c.text)), money(c.money)) << c.text;
        EXPECT_EQ(IsPriceText(QString::fromLatin1(c.text)), c.price) << c.text;
    }
}

TEST(OlderPostingRules, BatchTotalIsExactForAmountsOverAThousand)
{
    // The total is 1250 + 3 × 1500 + 0.10 = 5750.10, and it must match exactly.
    const QVector<BatchLine> lines{
        {QStringLiteral("1001"), QStringLiteral("HOT PACK"), his::db::Quantity::fromWhole(1), money("1250.00")},
        {QStringLiteral("1002"), QStringLiteral("TENS"), his::db::Quantity::fromWhole(3), money("1500.00")},
        {QStringLiteral("1003"), QStringLiteral("GAUZE"), his::db::Quantity::fromWhole(1), money("0.10")}};
    EXPECT_EQ(BatchTotal(lines), money("5750.10"));
    // PlainNumber drops the trailing zeros and the grouping: 5750.10 prints as 5750.1, 1500.00 as
    // 1500, and an empty Money as 0.
    EXPECT_EQ(PlainNumber(BatchTotal(lines)), QStringLiteral("5750.1"));
    EXPECT_EQ(PlainNumber(Money()), QStringLiteral("0"));
    EXPECT_EQ(PlainNumber(money("1500.00")), QStringLiteral("1500"));
}

class ValidateDialog : public ::testing::Test {
protected:
    // Reset at both ends, because cmdOption_Click writes the chosen price and quantity into the
    // shared values.
    void SetUp() override { shared::ResetValues(); }
    void TearDown() override { shared::ResetValues(); }

    // As the posting window fills and shows it.
    std::unique_ptr<frmValidate> open(const char* price)
    {
        auto d = std::make_unique<frmValidate>();
        d->txtQTY->setText(QStringLiteral("1"));
        // txtTemp gets the same price as txtUPrice, as the posting window fills both.
        d->txtUPrice->setText(QString::fromLatin1(price));
        d->txtTemp->setText(QString::fromLatin1(price));
        d->txtChargeAmount->setText(QStringLiteral("0.00"));
        // Shown so that isVisible can tell whether OK closed it.
        d->show();
        return d;
    }
    DialogScript script;
};

TEST_F(ValidateDialog, ArrowsNeverGoBelowOneAndHaveNoUpperLimit)
{
    struct Case { const char* before; bool up; const char* after; };
    // Down from empty gives 1, and from 1 it stays 1, yet 0 stays 0 rather than rising; up from 99
    // reaches 100, and up from empty gives 1.
    const Case table[] = {{"", false, "1"}, {"1", false, "1"}, {"0", false, "0"}, {"5", false, "4"},
                          {"99", true, "100"}, {"", true, "1"}};
    auto d = open("150.00");
    for (const auto& c : table) {
        d->txtQTY->setText(QString::fromLatin1(c.before));
        c.up ? d->UpDown1_UpClick() : d->UpDown1_DownClick();
        EXPECT_EQ(d->txtQTY->text(), QString::fromLatin1(c.after)) << c.before << (c.up ? " up" : " down");
    }
}

TEST_F(ValidateDialog, PriceIsLockedAboveZeroAndOpenWithOkOffAtZero)
{
    auto priced = open("150.00");
    // At a price above zero the price frame is locked and OK is on.
    EXPECT_FALSE(priced->fraUnitPrice->isEnabled());
    EXPECT_TRUE(priced->cmdOption->isEnabled());

    auto free = open("0.00");
    // At zero the frame opens, and OK stays off until a price above zero is typed.
    EXPECT_TRUE(free->fraUnitPrice->isEnabled());
    EXPECT_FALSE(free->cmdOption->isEnabled());
    EXPECT_FALSE(free->Option1[0]->isEnabled());
    free->txtUPrice->setText(QStringLiteral("1,500.00"));
    EXPECT_TRUE(free->cmdOption->isEnabled());
    // 1,500.00 counts as 1500: above the 0 offered, so nothing is asked.
    free->cmdOption_Click();
    EXPECT_TRUE(free->HasEntry());
    EXPECT_EQ(free->UnitPrice(), QStringLiteral("1,500.00"));
    EXPECT_EQ(shared::Values().strUnitPrice, QStringLiteral("1,500.00"));
    EXPECT_EQ(shared::Values().strQuantity, QStringLiteral("1"));
    // No message box was shown at all.
    EXPECT_TRUE(script.texts().isEmpty());

    auto zeroAllowed = open("0.00");
    // Classification "0" turns OK on even though the price is still 0.
    zeroAllowed->setClassification(QStringLiteral("0"));
    EXPECT_TRUE(zeroAllowed->cmdOption->isEnabled());
}

TEST_F(ValidateDialog, ALoweredPriceAsksAndOnlyYesConfirms)
{
    // Each answer is tried on a fresh dialog with the same lowered price.
    for (const MsgBoxResult answer : {MsgBoxResult::Yes, MsgBoxResult::No}) {
        auto d = open("1,500.00");
        // Unlocks the price so that a typed price below the offered 1,500.00 can be tried.
        d->setFixedRate(false);
        d->txtUPrice->setText(QStringLiteral("1,250.00"));
        script.answer(answer);
        d->cmdOption_Click();
        ASSERT_NE(script.last(), nullptr);
        EXPECT_EQ(script.lastText(), QStringLiteral("You entered an amount lesser than the original charge (1,500.00). "
                                                    "Do you wish to proceed?"));
        EXPECT_EQ(script.last()->title, QStringLiteral("MESSAGE"));
        EXPECT_EQ(script.last()->icon, MsgBoxIcon::Critical);
        // Only Yes records the entry and closes the dialog; No keeps it open with no entry.
        EXPECT_EQ(d->HasEntry(), answer == MsgBoxResult::Yes);
        EXPECT_EQ(d->isVisible(), answer != MsgBoxResult::Yes);
        // Cleared so that the next pass's last() sees only its own message.
        script.clearShown();
    }
    // An equal price asks nothing.
    auto same = open("1,500.00");
    same->cmdOption_Click();
    EXPECT_TRUE(same->HasEntry());
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_F(ValidateDialog, AQuantityThatIsNotANumberAboveZeroIsRefused)
{
    // Empty, zero, a lone point and "0." all fail to read as a number above zero and get the same
    // message.
    for (const char* qty : {"", "0", ".", "0."}) {
        auto d = open("150.00");
        d->txtQTY->setText(QString::fromLatin1(qty));
        script.answer(MsgBoxResult::OK);
        d->cmdOption_Click();
        EXPECT_EQ(script.lastText(), QStringLiteral("Blank Quantity not accepted!")) << qty;
        EXPECT_FALSE(d->HasEntry()) << qty;
        EXPECT_TRUE(d->isVisible()) << qty;
        script.clearShown();
    }
    auto d = open("150.00");
    // "1." reads as 1 and is accepted without a message.
    d->txtQTY->setText(QStringLiteral("1."));
    d->cmdOption_Click();
    EXPECT_TRUE(d->HasEntry());
}

TEST_F(ValidateDialog, APriceThatIsNotAnAmountIsReplacedAndNotConfirmed)
{
    auto d = open("0.00");
    d->txtUPrice->setText(QStringLiteral("12abc"));
    EXPECT_TRUE(d->cmdOption->isEnabled());  // it reads 12
    script.answer(MsgBoxResult::OK);
    d->cmdOption_Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("Cannot Accept Non-numeric values."));
    EXPECT_EQ(script.last()->icon, MsgBoxIcon::Information);
    // The refused text is replaced by 0, which turns OK off again, as at a zero price.
    EXPECT_EQ(d->txtUPrice->text(), QStringLiteral("0"));
    EXPECT_FALSE(d->HasEntry());
    EXPECT_FALSE(d->cmdOption->isEnabled());
}

TEST_F(ValidateDialog, QuantityTakesTwoTypedDigitsOrPoints)
{
    auto d = open("150.00");
    d->txtQTY->clear();
    d->txtQTY->setFocus();
    // "a" and "-" are dropped as they are typed; "1" and "." fill the two allowed characters, so
    // "5" is refused.
    QTest::keyClicks(d->txtQTY, QStringLiteral("a1-.5"));
    EXPECT_EQ(d->txtQTY->text(), QStringLiteral("1."));
    // After the backspace one place is free again: "2" goes in and "3" is refused.
    QTest::keyClick(d->txtQTY, Qt::Key_Backspace);
    QTest::keyClicks(d->txtQTY, QStringLiteral("23"));
    EXPECT_EQ(d->txtQTY->text(), QStringLiteral("12"));
}

TEST_F(ValidateDialog, CloseGivesNoEntry)
{
    auto d = open("150.00");
    // Set on first, so that the close is seen to clear it.
    d->setHasEntry(true);
    d->cmdClose_Click();
    EXPECT_FALSE(d->HasEntry());
    EXPECT_FALSE(d->isVisible());
}

} // namespace
