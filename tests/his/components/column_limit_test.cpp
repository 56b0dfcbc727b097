// A text box limited to its column: the width comes from the schema.
#include "his/components/ColumnLimit.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using his::components::LimitToColumn;

// Each case gives a schema-qualified table and column, with the table names in mixed case, and the
// maxLength that LimitToColumn must set on a fresh box.
TEST(ColumnLimit, ABoxTakesWhatItsColumnHolds)
{
    struct Case {
        const char* table;
        const char* column;
        int maxLength;
    };
    const Case cases[] = {
        {"billing.tbBillCharges", "DoctorName", 120},
        {"CLINICAL_AREA.TBPTLOGBOOK", "therapist", 160},
        {"clinical_area.tbPT_UserLogin", "Remarks", 32767},  // TEXT: no width
    };
    for (const Case& c : cases) {
        QLineEdit box;
        LimitToColumn(box, QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        EXPECT_EQ(box.maxLength(), c.maxLength) << c.column;
    }
    QLineEdit box;
    LimitToColumn(box, QStringLiteral("billing.tbBillCharges"), QStringLiteral("DoctorName"));
    // Typing 125 characters stops at 120, so the limit holds for keyboard input and not only for
    // setText.
    QTest::keyClicks(&box, QString(125, u'D'));
    EXPECT_EQ(box.text().size(), 120) << "typing stops at the width";
    // "Doctor" is only a prefix of an existing column, and it throws instead of matching.
    EXPECT_THROW(LimitToColumn(box, QStringLiteral("billing.tbBillCharges"), QStringLiteral("Doctor")), std::invalid_argument);
}
