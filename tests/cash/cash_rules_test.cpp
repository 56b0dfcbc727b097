// The cash windows' rules, as tables of cases.
#include "cash/AssessmentSave.h"
#include "cash/CashRules.h"

#include <gtest/gtest.h>

namespace {

using cash::AssessmentHandler;

// Save and SavePrint put the number after "PT" as it stands, while Older pads it with zeros to six
// digits (57 gives PT000057). A number already longer than six digits, such as 1234567, keeps all
// its digits.
TEST(CashRules, AssessmentNumbers)
{
    EXPECT_EQ(cash::AssessmentNumberText(57, AssessmentHandler::Save), QStringLiteral("PT57"));
    EXPECT_EQ(cash::AssessmentNumberText(57, AssessmentHandler::SavePrint), QStringLiteral("PT57"));
    EXPECT_EQ(cash::AssessmentNumberText(57, AssessmentHandler::Older), QStringLiteral("PT000057"));
    EXPECT_EQ(cash::AssessmentNumberText(1234567, AssessmentHandler::Older), QStringLiteral("PT1234567"));
}

TEST(CashRules, PickList)
{
    EXPECT_EQ(cash::ListKindOf(QStringLiteral("I")), QStringLiteral("1"));
    EXPECT_EQ(cash::ListKindOf(QStringLiteral("O")), QStringLiteral("2"));
    EXPECT_EQ(cash::ListKindOf(QStringLiteral("W")), QStringLiteral("3"));
    struct Case {
        const char* idNum;
        const char* client;
        std::optional<bool> okeyPT;
        bool refused;
    } const cases[] = {
        {"100013", "ABC", true, true},   {"100013", "ABC", false, false}, {"100013", "ABC", std::nullopt, false},
        {"100013", "DOV", true, false},  {"200001B", "ABC", true, false}, {"W0000001", "ABC", true, false},
        {" 100013 ", "ABC", true, true},
    };
    for (const Case& c : cases) {
        const auto r = cash::CashBasisRefusal(QString::fromLatin1(c.idNum), QString::fromLatin1(c.client), c.okeyPT);
        EXPECT_EQ(r.has_value(), c.refused) << c.idNum << " at " << c.client;
        // A refusal carries this exact text and title, compared character for character.
        if (r) {
            EXPECT_EQ(r->Text, QStringLiteral("Patient is not Under Cash Basis. Use Post Charges Option."));
            EXPECT_EQ(r->Title, QStringLiteral("Message Alert"));
        }
    }
    struct Room {
        const char* idNum;
        std::optional<QString> admission;
        const char* expected;
    } const rooms[] = {
        {"100001", QStringLiteral("C"), "C"}, {"100001", std::nullopt, ""},  {"200001B", QStringLiteral("C"), "A"},
        {"", std::nullopt, "A"},              {"W0000001", QStringLiteral("C"), "A"}, {" W1234567 ", std::nullopt, "A"},
    };
    for (const Room& r : rooms)
        EXPECT_EQ(cash::RoomClassOfPick(QString::fromLatin1(r.idNum), r.admission),
                  QString::fromLatin1(r.expected))
            << r.idNum;
}

TEST(CashRules, AgeAndBirthDate)
{
    // A fixed today keeps the ages independent of the day the test runs.
    const QDate today(2026, 12, 14);
    // These expectations hold only if age is the day count divided by 365, rounded down. For n =
    // 10, two leap days put the birth date at 2016-12-16, a calendar age of 9, yet 10 is expected.
    // One day fewer gives 3649 / 365 = 9.
    for (int n : {1, 10, 45}) {
        EXPECT_EQ(cash::AgeInYears(today.addDays(-365 * n), today), n);
        EXPECT_EQ(cash::AgeInYears(today.addDays(-365 * n + 1), today), n - 1);
    }
    // A mask holding only its separators and blanks yields no date at all.
    EXPECT_FALSE(cash::BirthDateOf(QStringLiteral("  /  /    ")).has_value());
    EXPECT_EQ(cash::BirthDateOf(QStringLiteral("02/29/1980")), QDate(1980, 2, 29));
    // A filled mask with an impossible month still yields a value, just an invalid date, so
    // callers must check isValid as well as has_value. A half-filled mask does the same.
    ASSERT_TRUE(cash::BirthDateOf(QStringLiteral("13/01/1980")).has_value());
    EXPECT_FALSE(cash::BirthDateOf(QStringLiteral("13/01/1980"))->isValid());
    EXPECT_FALSE(cash::BirthDateOf(QStringLiteral("02/3 /19  "))->isValid());
}

TEST(CashRules, StatusGuards)
{
    struct Case {
        const char* status;
        bool revokeRefused;
        bool reprintRefused;
    } const cases[] = {
        {"REVOKED", true, true}, {"  REVOKED  ", true, true}, {"OR 1234567", true, false}, {"OR", true, false},
        {"Or 12", false, false}, {"or 12", false, false},     {"", false, false},          {"OPEN", false, false},
        {"revoked", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cash::RevokeRefusal(QString::fromLatin1(c.status)).has_value(), c.revokeRefused) << c.status;
        EXPECT_EQ(cash::ReprintRefusal(QString::fromLatin1(c.status)).has_value(), c.reprintRefused) << c.status;
    }
    // Any OR-numbered status gets this revoke refusal text, word for word.
    EXPECT_EQ(cash::RevokeRefusal(QStringLiteral("OR 1"))->Text,
              QStringLiteral("Can't Revoke this Assessment! It is already been PROCESSED BY the CASHIER.."));
}

} // namespace
