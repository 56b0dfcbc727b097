// The key filters that entry boxes put on typed characters.
#include "platform/ui/KeyFilter.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(KeyFilter, AllUppersAndIsNumberOnKeyCodes)
{
    struct Case {
        int key;
        int upper;
        int number;
    };
    const Case cases[] = {
        {'a', 'A', 0},   {'z', 'Z', 0},  {'Q', 'Q', 0},   {'0', '0', '0'}, {'9', '9', '9'},
        {'.', '.', 0},   {'-', '-', 0},  {' ', ' ', 0},   {8, 8, 8},       {13, 13, 0},
        {0xF1, 0xD1, 0}, // n with tilde
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(AllUppers(c.key), c.upper);
        EXPECT_EQ(AllUppers(QChar(c.key)), QChar(c.upper));
        EXPECT_EQ(IsNumber(c.key), c.number);
    }
}

TEST(KeyFilter, UpperCaseFilterTypesCapitals)
{
    QLineEdit edit;
    UpperCaseFilter::install(&edit);
    QTest::keyClicks(&edit, QStringLiteral("dela cruz-2"));
    EXPECT_EQ(edit.text(), QStringLiteral("DELA CRUZ-2"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("DELA CRUZ-"));
}

TEST(KeyFilter, ARuleReturningZeroDropsTheKey)
{
    QLineEdit edit;
    edit.setMaxLength(3);
    KeyAsciiFilter::install(&edit, IsNumber);
    QTest::keyClicks(&edit, QStringLiteral("a1.b2 34"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
}
