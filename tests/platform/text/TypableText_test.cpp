// What a text box takes from the user, character by character, and what
// each kind of box holds of a text.
#include "platform/text/TypableText.h"

#include <QChar>
#include <QStringList>
#include <gtest/gtest.h>

using namespace platform::text;

// Every code point, against the rule as Unicode's own tables state it: a
// control character only when it is a tab or a line break, no surrogate
// code point, no noncharacter, everything else.
TEST(TypableText, EveryCodePointIsTakenUnlessAControlASurrogateOrANoncharacter)
{
    // Failures are capped at 20 entries so that a broken rule gives a short message.
    QStringList wrong;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const bool control = QChar::category(c) == QChar::Other_Control;
        const bool expected = (!control || c == u'\t' || c == u'\n' || c == u'\r') && !QChar::isSurrogate(c)
                              && !QChar::isNonCharacter(c);
        if (TakesCharacter(c) != expected && wrong.size() < 20)
            wrong << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    EXPECT_EQ(wrong.join(u' ').toStdString(), "");
    // The value just past the last Unicode code point must be refused too.
    EXPECT_FALSE(TakesCharacter(0x110000));
}

TEST(TypableText, LeavesOutWhatABoxDoesNotTakeAndKeepsTheRestInOrder)
{
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    // These are lone surrogate code units, used below to build broken and reversed pairs.
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
    struct Case {
        const char* name;
        QString given;
        QString kept;
    };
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
        // IsTypable is true exactly when TypableText removes nothing.
        EXPECT_EQ(IsTypable(c.given), c.given == c.kept);
    }
}

// Every code point between two letters, in each kind of box: one no box
// takes is left out; a tab or a line break is what the kind makes of it; any
// other character stays, the text in normalisation form C. What a box holds
// it holds again unchanged.
TEST(TypableText, EachKindOfBoxHoldsEveryCharacterAsItsRuleSays)
{
    QStringList wrong;
    const auto check = [&](const char* kind, const QString& given, const QString& held, const QString& expected) {
        // A held text must equal the expected text and must also come back unchanged from the same
        // kind of box. The first letter of kind picks the function, and the message shows the
        // middle code point.
        if ((held != expected || (kind[0] == 'o' ? OneLineText(held) : MultiLineText(held)) != held) && wrong.size() < 20)
            wrong << QStringLiteral("%1 U+%2").arg(QString::fromLatin1(kind)).arg(given.toUcs4().value(1), 4, 16, QLatin1Char('0'));
    };
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const QString given = QStringLiteral("a") + QString::fromUcs4(&c, 1) + QStringLiteral("b");
        QString oneLine, lines;
        if (!TakesCharacter(c)) {
            oneLine = lines = QStringLiteral("ab");
        } else if (c == u'\t' || c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029) {
            oneLine = QStringLiteral("a b");
            // A box of lines keeps tab, line feed and U+2028 as given, and turns a carriage return
            // or U+2029 into a line feed.
            lines = c == u'\r' || c == 0x2029 ? QStringLiteral("a\nb") : given;
        } else {
            // Normalising the whole "a?b" matters: a combining mark after "a" composes with it, so
            // the expected text can be shorter than the given one.
            oneLine = lines = given.normalized(QString::NormalizationForm_C);
        }
        check("one-line", given, OneLineText(given), oneLine);
        check("multi-line", given, MultiLineText(given), lines);
    }
    EXPECT_EQ(wrong.join(u' ').toStdString(), "");
}

TEST(TypableText, AOneLineBoxHoldsOneLineAndABoxOfLinesEndsEachLineWithALineFeed)
{
    const QString nbsp(QChar(0xA0)), lineSep(QChar(0x2028)), paraSep(QChar(0x2029));
    struct Case {
        const char* name;
        QString given;
        QString oneLine;
        QString lines;
    };
    // In the one-line box a run of breaks and tabs collapses to one blank, so "Ana\t\tMar\r\n\r\n"
    // + U+2028 + "\tía" becomes "Ana Mar ía". Characters no box takes are removed before that, so
    // "A\t ESC \tB" gives "A B".
    const Case cases[] = {
        {"the complaint's text",
         QStringLiteral("A") + nbsp + u'B' + lineSep + u'C' + paraSep + QStringLiteral("D\rE"),
         QStringLiteral("A") + nbsp + QStringLiteral("B C D E"), QStringLiteral("A") + nbsp + u'B' + lineSep + QStringLiteral("C\nD\nE")},
        {"a run of breaks and tabs is one blank", QStringLiteral("Ana\t\tMar\r\n\r\n") + lineSep + QStringLiteral("\tía"),
         QStringLiteral("Ana Mar ía"), QStringLiteral("Ana\t\tMar\n\n") + lineSep + QStringLiteral("\tía")},
        {"blanks beside a break stay", QStringLiteral("Ana \n María "), QStringLiteral("Ana   María "),
         QStringLiteral("Ana \n María ")},
        {"breaks at either end", QStringLiteral("\r\nBarangay 5\n"), QStringLiteral(" Barangay 5 "),
         QStringLiteral("\nBarangay 5\n")},
        {"a carriage return alone", QStringLiteral("A\rB\r"), QStringLiteral("A B "), QStringLiteral("A\nB\n")},
        {"what no box takes goes before the rule",
         QStringLiteral("A\t") + QChar(0x1B) + QStringLiteral("\tB") + QChar(0xFDD0) + QStringLiteral("\n") + QChar(0x85)
             + QStringLiteral("C"),
         QStringLiteral("A B C"), QStringLiteral("A\t\tB\nC")},
        {"a decomposed name", QString::fromUtf16(u"E\u0301cija, Jose\u0301 Man\u0303o"),
         QString::fromUtf16(u"\u00C9cija, Jos\u00E9 Ma\u00F1o"), QString::fromUtf16(u"\u00C9cija, Jos\u00E9 Ma\u00F1o")},
        {"marks in another order", QString::fromUtf16(u"a\u0302\u0323"), QString::fromUtf16(u"\u1EAD"),
         QString::fromUtf16(u"\u1EAD")},
        {"nothing", QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case checks both kinds of box on the same input.
        EXPECT_EQ(OneLineText(c.given), c.oneLine);
        EXPECT_EQ(MultiLineText(c.given), c.lines);
    }
}
