// The clinical summary's text routines: padding of fixed-pitch columns,
// Null fields, and text written at the caret in a chosen font and colour.
#include "shared/text/ClinicalText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace shared;

namespace {

// Every case passes 1 as the third argument. If the trimmed text is shorter than the width, it is
// left-aligned and blank-padded: "  Qty " trims to 3 characters and becomes "Qty  " at width 5.
// Otherwise the text comes back exactly as passed: " Dosage " trims to 6, which is not under 6, so
// its blanks stay; forty characters at width 35 stay forty.
TEST(PadRight, LeftAlignsTrimmedTextOrGivesLongTextBackWhole)
{
    const QString forty(40, u'x');
    struct Case {
        QString text;
        int width;
        QString expected;
    } cases[] = {
        {QStringLiteral("Qty"), 5, QStringLiteral("Qty  ")},
        {QStringLiteral("  Qty "), 5, QStringLiteral("Qty  ")},
        {QStringLiteral(""), 3, QStringLiteral("   ")},
        {QStringLiteral("Dosage"), 6, QStringLiteral("Dosage")},       // exactly the width: as passed
        {QStringLiteral(" Dosage "), 6, QStringLiteral(" Dosage ")},   // fits once trimmed, not shorter: as passed
        {forty, 35, forty},                                            // a long value widens its column
        {QStringLiteral("Rx Date"), 12, QStringLiteral("Rx Date     ")},
        {QStringLiteral("\tTab"), 6, QStringLiteral("\tTab  ")},       // only blanks are trimmed
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadRight(c.text, c.width, 1), c.expected) << c.text.toStdString() << " / " << c.width;
}

TEST(NullToSpace, NullGivesOneBlankAndTheArgumentFollows)
{
    QVariant null;
    EXPECT_EQ(NullToSpace(null), QStringLiteral(" "));
    EXPECT_EQ(null.toString(), QStringLiteral(" "));

    // A QString-typed variant holding no value counts as Null too.
    QVariant empty = QVariant(QMetaType(QMetaType::QString));  // a Null text field
    EXPECT_EQ(NullToSpace(empty), QStringLiteral(" "));

    QVariant number = 12;
    EXPECT_EQ(NullToSpace(number), QStringLiteral("12"));
    EXPECT_EQ(number.toString(), QStringLiteral("12"));

    QVariant text = QStringLiteral("ASPIRIN");
    EXPECT_EQ(NullToSpace(text), QStringLiteral("ASPIRIN"));
}

// The integer is read as 0x00BBGGRR, with red in the low byte: 0x00804020 gives red 0x20, green
// 0x40, blue 0x80. 16711680 is 0xFF0000, which is pure blue.
TEST(AppendClinicalText, WindowsColourValuesAreBlueGreenRed)
{
    EXPECT_EQ(ColourFromWindowsValue(16711680), QColor(0, 0, 255));
    EXPECT_EQ(ColourFromWindowsValue(255), QColor(255, 0, 0));
    EXPECT_EQ(ColourFromWindowsValue(0), QColor(0, 0, 0));
    EXPECT_EQ(ColourFromWindowsValue(0x00804020), QColor(0x20, 0x40, 0x80));
}

// QTextCursor::charFormat reports the character before the cursor, so the cursor is put one place
// after the wanted character.
QTextCharFormat formatAt(QTextEdit& box, int position)
{
    QTextCursor c(box.document());
    c.setPosition(position + 1);  // the format of the character before the cursor
    return c.charFormat();
}

TEST(AppendClinicalText, WritesEachPieceInItsOwnSettingsOneAfterAnother)
{
    QTextEdit box;
    AppendClinicalText(box, QStringLiteral("CLINICAL SUMMARY"), 14, QStringLiteral("Monotype Corsiva"), 16711680, true,
                       false);
    AppendClinicalText(box, QStringLiteral("\nRx Date"), 10, QStringLiteral("Courier New"), 0, false, false);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("CLINICAL SUMMARY\nRx Date"));

    const QTextCharFormat title = formatAt(box, 0);
    EXPECT_EQ(title.fontFamilies().toStringList().value(0), QStringLiteral("Monotype Corsiva"));
    EXPECT_EQ(title.fontPointSize(), 14);
    EXPECT_TRUE(title.fontItalic());
    EXPECT_EQ(title.foreground().color(), QColor(0, 0, 255));

    // "CLINICAL SUMMARY\nR" has 18 characters, so position 17 is the R that starts the second
    // piece.
    const QTextCharFormat column = formatAt(box, int(QStringLiteral("CLINICAL SUMMARY\nR").size()) - 1);
    EXPECT_EQ(column.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    EXPECT_EQ(column.fontPointSize(), 10);
    EXPECT_FALSE(column.fontItalic());
    EXPECT_EQ(column.foreground().color(), QColor(0, 0, 0));
    EXPECT_EQ(box.textCursor().position(), box.toPlainText().size());
}

// With "B" selected, false writes "xy" after the selection and true writes it before; the selected
// B stays in both cases.
TEST(AppendClinicalText, ReplacesTheSelectionAfterOrBeforeTheSelectedText)
{
    for (const bool before : {false, true}) {
        QTextEdit box;
        box.setPlainText(QStringLiteral("ABC"));
        QTextCursor c = box.textCursor();
        c.setPosition(1);
        c.setPosition(2, QTextCursor::KeepAnchor);  // "B" selected
        box.setTextCursor(c);
        AppendClinicalText(box, QStringLiteral("xy"), 8, QStringLiteral("Arial"), 255, false, before);
        EXPECT_EQ(box.toPlainText(), before ? QStringLiteral("AxyBC") : QStringLiteral("ABxyC"));
    }
}

// Empty text inserts nothing but sets the caret's character format, so text typed next takes
// Courier New, 8 point, red and italic. Position 6 is the D just after the six characters of
// "Name: ".
TEST(AppendClinicalText, EmptyTextOnlyChangesTheSettingsAtTheCaret)
{
    QTextEdit box;
    AppendClinicalText(box, QStringLiteral("Name: "), 10, QStringLiteral("Arial"), 0, false, false);
    AppendClinicalText(box, QString(), 8, QStringLiteral("Courier New"), 255, true, false);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("Name: "));
    const QTextCharFormat atCaret = box.currentCharFormat();
    EXPECT_EQ(atCaret.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    EXPECT_EQ(atCaret.foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(atCaret.fontItalic());
    // What is typed next comes in those settings.
    box.insertPlainText(QStringLiteral("DELA CRUZ"));
    const QTextCharFormat typed = formatAt(box, 6);
    EXPECT_EQ(typed.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(typed.fontPointSize(), 8);
}

} // namespace
