// The receivable slip number and the row checks of a late-charge save.
#include "receivables/BilledPatientChoice.h"
#include "receivables/ReceivablePosting.h"

#include <gtest/gtest.h>

namespace {

using charging::panel::ChargeGridRow;

// Builds a grid row from text. The quantity goes through Quantity::parse and the amount through
// Money::parse, so an empty amount string reaches Money::parse as typed.
ChargeGridRow row(const char* dept, const char* code, const char* particular, const char* qty, const char* amount)
{
    ChargeGridRow r;
    r.Department = QString::fromLatin1(dept);
    r.Code = QString::fromLatin1(code);
    r.Particular = QString::fromLatin1(particular);
    r.Quantity = his::db::Quantity::parse(QString::fromLatin1(qty));
    r.Amount = his::db::Money::parse(QString::fromLatin1(amount));
    return r;
}

// Below eight digits the number gets one leading zero; at eight or more it is written as it is. So
// 1 gives C01P, 1234567 gives C01234567P, 12345678 gives C12345678P, and 123456789 keeps all nine
// digits as C123456789P.
TEST(ReceivableSlip, TheCounterIsWrittenInThePictureOfEightPlaces)
{
    const struct {
        long long counter;
        const char* slip;
    } cases[] = {
        {1, "C01P"},           {123, "C0123P"},         {1234, "C01234P"},
        {1234567, "C01234567P"}, {12345678, "C12345678P"}, {123456789, "C123456789P"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(receivables::ReceivableSlipText(c.counter), QString::fromLatin1(c.slip)) << c.counter;
}

TEST(ReceivableChecks, RefusalsComeInTheirOrder)
{
    charging::chart::PostingInput base;
    base.StockRevenueCS = QStringLiteral("CS");
    base.StockRevenuePH = QStringLiteral("PH");
    // A null title marks a save that must be accepted. A title with a null text means a refusal
    // whose text is only checked to contain "cannot be posted". Every case starts from a copy of
    // base, with its stock revenue codes already set.
    const struct {
        const char* name;
        QVector<ChargeGridRow> rows;
        const char* text;  // nullptr: accepted
        const char* title;
    } cases[] = {
        {"no rows", {}, "Can't Save Blank Charges!.", "Message"},
        {"one empty row", {ChargeGridRow{}}, "Can't Save Blank Charges!.", "Message"},
        {"second of three at 0",
         {row("PT", "1001", "HOT PACK", "1", "150.00"), row("PT", "1002", "ULTRASOUND", "1", "0.00"),
          row("MD", "295", "FEE", "1", "500.00")},
         "Please enter the quantity for the exam ULTRASOUND.", "Assessment"},
        {"an amount never entered",
         {row("PT", "1001", "HOT PACK", "1", "150.00"), row("PT", "1002", "ULTRASOUND", "1", "")},
         "Please enter the quantity for the exam ULTRASOUND.", "Assessment"},
        {"a department that cannot be posted",
         {row("XR", "9", "CHEST X-RAY", "1", "300.00")}, nullptr, "Message"},
        {"procedures and a supply", {row("PT", "1001", "HOT PACK", "2", "150.00"), row("CS", "SUP001", "BANDAGE", "1", "85.75")},
         nullptr, nullptr},
    };
    for (const auto& c : cases) {
        auto in = base;
        in.Rows = c.rows;
        // CheckReceivable returns at most one refusal, so each case names the single message
        // expected. For example, in the three-row case the zero amount in the middle row gives the
        // refusal naming ULTRASOUND, under the title Assessment.
        const auto refusal = receivables::CheckReceivable(in);
        if (!c.title) {
            EXPECT_FALSE(refusal) << c.name;
            continue;
        }
        ASSERT_TRUE(refusal) << c.name;
        if (c.text)
            EXPECT_EQ(refusal->Text, QString::fromLatin1(c.text)) << c.name;
        else
            EXPECT_TRUE(refusal->Text.contains(QStringLiteral("cannot be posted"))) << c.name;
        EXPECT_EQ(refusal->Title, QString::fromLatin1(c.title)) << c.name;
    }
}

// Each name part is trimmed before joining, so spaces around the last, first and middle names
// vanish, and a comma and space follow the last name.
TEST(ReceivablePatient, TheHeaderNamesLastCommaFirstMiddle)
{
    charging::chart::BilledPatientRow r;
    r.LastName = QStringLiteral(" DELA CRUZ ");
    r.FirstName = QStringLiteral("JUAN ");
    r.MiddleName = QStringLiteral(" P");
    EXPECT_EQ(receivables::ReceivablePatientName(r), QStringLiteral("DELA CRUZ, JUAN P"));
}

} // namespace
