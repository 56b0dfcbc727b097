// What a text box takes from the user, character by character.
#include "platform/ui/TypableText.h"

#include <QChar>
#include <QStringList>
#include <gtest/gtest.h>

using namespace platform::ui;

// Every code point, against the rule as Unicode's own tables state it: a
// control character only when it is a tab or a line break, no surrogate
// code point, no noncharacter, everything else.
TEST(TypableText, EveryCodePointIsTakenUnlessAControlASurrogateOrANoncharacter)
{
    // Failing code points are kept as text such as "U+0007", at most 20 of them, so one wrong rule
    // cannot flood the failure message.
    QStringList wrong;
    // The loop ends when c reaches 0x110000, which char32_t holds, so the counter never wraps.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const bool control = QChar::category(c) == QChar::Other_Control;
        // Of the Other_Control code points, only tab, LF and CR are expected to be taken; U+0007,
        // for example, is a control and none of the three, so TakesCharacter must refuse it.
        const bool expected = (!control || c == u'\t' || c == u'\n' || c == u'\r') && !QChar::isSurrogate(c)
                              && !QChar::isNonCharacter(c);
        if (TakesCharacter(c) != expected && wrong.size() < 20)
            wrong << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    // The list is compared with an empty string rather than counted, so a failure prints the code
    // points that were judged wrongly.
    EXPECT_EQ(wrong.join(u' ').toStdString(), "");
    // 0x110000 is one past the last Unicode code point.
    EXPECT_FALSE(TakesCharacter(0x110000));
}

TEST(TypableText, LeavesOutWhatABoxDoesNotTakeAndKeepsTheRestInOrder)
{
    // U+1F600 is one code point held as two UTF-16 units; high and low are those two halves, used
    // below as lone or swapped units.
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
    struct Case {
        const char* name;
        QString given;
        QString kept;
    };
    // In the escape case only the ESC unit is dropped, and the printable "[31m" that follows it
    // stays; with nothing typable the result is an empty string.
    const Case cases[] = {
        {"a plain text", QStringLiteral("No heat on left arm."), QStringLiteral("No heat on left arm.")},
        {"a NUL", QStringLiteral("No heat on left arm.") + QChar(0) + QStringLiteral(" Patient is diabetic."),
         QStringLiteral("No heat on left arm. Patient is diabetic.")},
        {"tab and line breaks stay", QStringLiteral("A\tB\r\nC\nD"), QStringLiteral("A\tB\r\nC\nD")},
        {"C0, escape sequence, DEL and C1",
         QStringLiteral("A") + QChar(1) + u'B' + QChar(7) + u'C' + QChar(0x1B) + QStringLiteral("[31mD") + QChar(0x7F)
             + u'E' + QChar(0x85) + QChar(0x9F) + u'F',
         QStringLiteral("AB") + u'C' + QStringLiteral("[31mDEF")},
        {"a pair is one character", QStringLiteral("A") + emoji + u'B', QStringLiteral("A") + emoji + u'B'},
        {"half a pair at either end", high + QStringLiteral("AB") + low, QStringLiteral("AB")},
        {"a pair the wrong way round", QStringLiteral("A") + low + high + u'B', QStringLiteral("AB")},
        {"noncharacters", QChar(0xFFFE) + QStringLiteral("A") + QChar(0xFDD0) + QChar(0xFFFF) + u'B',
         QStringLiteral("AB")},
        {"letters, marks and format characters",
         QString::fromUtf16(u"Ñ e\u0301 \u200D \u200F \uE000 \u4E2D"),
         QString::fromUtf16(u"Ñ e\u0301 \u200D \u200F \uE000 \u4E2D")},
        {"nothing typable", QChar(0) + QString(QChar(0x1B)), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TypableText(c.given), c.kept);
        // IsTypable must be true exactly when TypableText leaves the text unchanged.
        EXPECT_EQ(IsTypable(c.given), c.given == c.kept);
    }
}
